// Aerobic points of one exercise entry from its measures, and the calories
// that follow from points.
#pragma once
#include <cstdint>

#include "exercise/catalogue.h"

namespace exercise {

// Points of an entry, never negative. `seconds` is the duration, `dist_english`
// the distance in miles (yards for Swimming), `rate` the holes, steps or round
// trips per minute or the treadmill speed in mph, `elevation` the treadmill
// slope in whole percent. The Personal method returns `stored_points`: the
// user types those in.
float compute_points(int code, PointsMethod method, std::uint16_t seconds, float dist_english, float rate,
                     int elevation, float stored_points);

// Calories of `points`: points x 20, truncated.
std::uint16_t calories_from_points(float points);
}  // namespace exercise
