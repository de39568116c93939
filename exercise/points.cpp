// Aerobic points of one exercise entry from its measures, and the calories
// that follow from points.
#include "exercise/points.h"

#include <array>
#include <cmath>

namespace exercise {
namespace {
// Points per minute of the PerMinute kinds, by code; single-precision
// constants as the charts were always computed with. Unlisted codes earn 0.
// clang-format off
constexpr std::array<float, KIND_COUNT + 1> make_per_minute() {
    std::array<float, KIND_COUNT + 1> t{};
    t[7] = 0.4f;    t[8] = 0.025f;  t[9] = 0.1679f; t[10] = 0.025f; t[11] = 0.1f;
    t[12] = 0.1f;   t[13] = 0.1f;   t[15] = 0.15f;  t[16] = 0.15f;  t[17] = 0.075f;
    t[18] = 0.025f; t[19] = 0.15f;  t[20] = 0.25f;  t[21] = 0.15f;  t[22] = 0.075f;
    t[23] = 0.233f; t[24] = 0.2f;   t[26] = 0.15f;  t[27] = 0.15f;  t[29] = 0.15f;
    t[31] = 0.2605f; t[32] = 0.067f; t[33] = 0.067f; t[34] = 0.025f; t[37] = 0.067f;
    t[38] = 0.067f; t[39] = 0.1f;   t[40] = 0.4f;   t[41] = 0.3f;   t[42] = 0.29f;
    t[43] = 0.5f;   t[45] = 0.3f;
    return t;
}
// clang-format on
constexpr std::array<float, KIND_COUNT + 1> PER_MINUTE = make_per_minute();

// Treadmill factor by elevation percent 0..20.
// clang-format off
constexpr std::array<float, 21> ELEVATION_FACTOR{
    1.0f,  1.03f, 1.04f, 1.07f, 1.09f, 1.1f, 1.16f, 1.21f, 1.29f, 1.35f, 1.4f,
    1.52f, 1.65f, 1.76f, 1.88f, 2.0f,  2.2f, 2.4f,  2.6f,  2.8f,  3.0f};
// clang-format on

double round_to_float(double x) { return static_cast<float>(x); }

// Walking, jogging, running: pace (minutes per mile) against 10, length against 1 mile.
double road_points(double t, double d) {
    const double v = 60 * d / t;
    const bool slow = t / d >= 10;
    if (d <= 1) return slow ? d * (v - 2) : d * (v * 2 / 3);
    return slow ? d * (v - 1) - 1 : d * (1 + v * 2 / 3) - 1;
}

double distance_points(int code, double t, double d) {
    if (d <= 0 || t <= 0) return 0;
    switch (code) {
        case WALKING_FLATS:
        case JOGGING:
        case RUNNING: return road_points(t, d);
        case SWIMMING:  // yards
            return d >= 600 ? d * (d / t / 4800 + 0.005) - 3 : d * (d / t / 4800);
        case CYCLING_ROAD: return d * d * 6 / t - 1.5;
        case CYCLING_STATIONARY:  // stationary earns half
            return (d * d * 6 / t - 1.5) / 2;
        default: return 0;
    }
}

double rate_points(int code, double t, double a) {
    if (a <= 0 || t <= 0) return 0;
    switch (code) {
        case SKIPPING_ROPE: return t < 10 ? t * (0.005 * a - 0.1) : t * (0.005 * a + 0.1) - 2;
        case STAIR_CLIMBING:
            // The formula has a pole at 19 trips a minute; faster rates come out
            // negative and give 0, so 19 itself gives 0 too.
            return a == 19 ? 0 : t * (a - 3) / (19 - a);
        case STATIONARY_RUNNING: return t < 10 ? t * (a - 40) / 100 : t * (a - 20) / 100 - 2;
        default: return 0;
    }
}

// The treadmill keeps distance and speed as floats between the steps.
double treadmill_points(double t, double s, int e) {
    if (s <= 0 || t <= 0 || e < 0 || e > 20) return 0;
    const double d = round_to_float(s * t / 60);
    const double v = round_to_float(d * 60 / t);
    const double f = ELEVATION_FACTOR[e];
    const bool long_run = d > 1.0, fast = s >= 6.0;
    if (!long_run) return fast ? f * (v * 2 / 3) * d : f * (v - 2) * d;
    return fast ? ((v * 2 / 3 + 1) * d - 1) * f : ((v - 1) * d - 1) * f;
}
}  // namespace

float compute_points(int code, PointsMethod method, std::uint16_t seconds, float dist_english, float rate,
                     int elevation, float stored_points) {
    const double t = seconds / 60.0;
    const double whole_rate = std::trunc(static_cast<double>(rate));
    double p = 0;
    switch (method) {
        case PointsMethod::Distance: p = distance_points(code, t, dist_english); break;
        case PointsMethod::PerMinute: p = valid_code(code) ? PER_MINUTE[code] * t : 0; break;
        case PointsMethod::Rate: p = rate_points(code, t, whole_rate); break;
        case PointsMethod::Holes: p = whole_rate / 6; break;
        case PointsMethod::Treadmill: p = treadmill_points(t, rate, elevation); break;
        case PointsMethod::Personal: p = stored_points; break;
    }
    if (!(p > 0)) return 0;  // negative (or NaN from a damaged entry)
    return static_cast<float>(p);
}

std::uint16_t calories_from_points(float points) {
    // The product is a single-precision value like the points themselves, so
    // 0.7 points (stored as 0.69999999) give 14 calories, not 13.
    const float product = static_cast<float>(static_cast<double>(points) * 20);
    if (!(product > 0)) return 0;
    if (product >= 65535.0f) return 65535;
    return static_cast<std::uint16_t>(product);
}
}  // namespace exercise
