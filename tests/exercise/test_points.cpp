// Tests of the aerobic points computation and the calories of points.
#include <gtest/gtest.h>

#include <cmath>

#include "exercise/points.h"

namespace {
using namespace exercise;

// Table-driven checks of compute_points and calories_from_points. A row gives an exercise code,
// its inputs and the expected points; check() takes the scoring method from the catalogue, so a
// wrong method there fails here too. The rows sit on both sides of the places where a formula
// changes branch, and include missing, negative and out-of-range input, which must give 0. Cases
// that need a mismatched method or typed points call compute_points directly.
struct Case {
    const char* what;
    int code;
    unsigned seconds;
    float dist, rate;
    int elevation;
    double points;
};

void check(const Case& c) {
    // Seconds are 16-bit, so a row may not exceed 65535. The last argument is the typed points, 0
    // here because the formulas do not need them.
    const float p = compute_points(c.code, points_method(c.code), static_cast<std::uint16_t>(c.seconds),
                                   c.dist, c.rate, c.elevation, 0.0f);
    // The tolerance is tight enough to tell 4.0 from 4.006678, the two sides of the 10:00 mile. An
    // infinite or NaN result fails as well.
    EXPECT_NEAR(p, c.points, 1e-4) << c.what;
    EXPECT_GE(p, 0.0f) << c.what;
}

// The expected values fit two branches that meet at 6 mph. Below it, points are miles times (mph -
// 2): 1 mile in 15:00 is 4 mph and gives 2. Above it they are 40 times miles squared over minutes:
// 0.5 miles in 4:00 gives 2.5. Beyond 1 mile the excess distance is added, so 3 miles in 24:00
// gives 15 + 2 = 17. One mile in 60:00 would come to -1 and is raised to 0.
TEST(Points, RoadFormulasEachBranch) {
    const Case cases[] = {
        {"running 2 mi 16:00 (long, fast)", 3, 960, 2.0f, 0, 0, 11.0},
        {"running 3 mi 24:00", 3, 1440, 3.0f, 0, 0, 17.0},
        {"running 1 mi 10:00 (slow branch)", 3, 600, 1.0f, 0, 0, 4.0},
        {"running 1 mi 9:59 (fast branch)", 3, 599, 1.0f, 0, 0, 4.006678},
        {"running 0.5 mi 4:00 (short, fast)", 3, 240, 0.5f, 0, 0, 2.5},
        {"walking 1 mi 15:00 (short, slow)", 1, 900, 1.0f, 0, 0, 2.0},
        {"walking 1 mi 30:00 (2 mph)", 1, 1800, 1.0f, 0, 0, 0.0},
        {"walking 1 mi 60:00 (negative)", 1, 3600, 1.0f, 0, 0, 0.0},
        {"walking 1.5 mi 15:00", 1, 900, 1.5f, 0, 0, 6.5},
        {"walking 2 mi 30:00 (long, slow)", 1, 1800, 2.0f, 0, 0, 5.0},
        {"walking 0.9 mi 10:48 (just short)", 1, 648, 0.9f, 0, 0, 2.7},
        {"jogging 1.1 mi 12:06 (just long)", 2, 726, 1.1f, 0, 0, 3.9},
        {"walking 30 mi 10:00:00 (above 32767 s)", 1, 36000, 30.0f, 0, 0, 59.0},
        {"running 5 km as miles in 30:00", 3, 1800, 3.10685f, 0, 0, 14.976872},
        {"no distance", 3, 600, 0.0f, 0, 0, 0.0},
        {"no time", 3, 0, 1.0f, 0, 0, 0.0},
    };
    for (const Case& c : cases) check(c);
}

// From 600 yards on, swimming adds 0.005 per yard and takes off 3. At 600 both amounts are 3, so
// the branches meet there without a jump. Stationary cycling scores half of road cycling for the
// same ride.
TEST(Points, SwimmingAndCycling) {
    const Case cases[] = {
        {"swim 600 yd 15:00", 4, 900, 600.0f, 0, 0, 5.0},
        {"swim 400 yd 10:00 (below 600)", 4, 600, 400.0f, 0, 0, 3.333333},
        {"swim 1000 yd 20:00 (above 600)", 4, 1200, 1000.0f, 0, 0, 12.416667},
        {"swim 599 yd 30:00", 4, 1800, 599.0f, 0, 0, 599.0 * (599.0 / 30 / 4800)},
        {"swim 700 yd 60:00", 4, 3600, 700.0f, 0, 0, 700.0 * (700.0 / 60 / 4800 + 0.005) - 3},
        {"road cycling 10 mi 40:00", 5, 2400, 10.0f, 0, 0, 13.5},
        {"stationary cycling 10 mi 40:00", 6, 2400, 10.0f, 0, 0, 6.75},
        {"road cycling too slow", 5, 3600, 1.0f, 0, 0, 0.0},
    };
    for (const Case& c : cases) check(c);
}

// The distances given here must not count: 5 miles of skiing in 30:00 still score 30 times 0.3.
// Long durations are not capped either, as the 240 points show; the limit of 200 belongs to the
// entry dialog.
TEST(Points, PerMinuteKindsIgnoreTheirDistance) {
    const Case cases[] = {
        {"aerobic dancing 30:00", 24, 1800, 0, 0, 0, 6.0},
        {"cross country skiing 30:00, 5 mi", 41, 1800, 5.0f, 0, 0, 9.0},
        {"circuit weights 10:00", 9, 600, 0, 0, 0, 1.679},
        {"wrestling 10:00:00", 40, 36000, 0, 0, 0, 240.0},
        {"blade skating 20:00", 45, 1200, 9.0f, 0, 0, 6.0},
    };
    for (const Case& c : cases) check(c);
}

TEST(Points, EveryPerMinuteKindHasItsOwnConstant) {
    // Ten minutes of each kind: ten times its points per minute.
    const struct {
        // The 32 rows are all the codes left once the 6 distance, 3 rate and 2 treadmill kinds,
        // golf and the Personal Option are taken from 45.
        int code;
        double per_minute;
        // clang-format off
    } kinds[] = {
        {7, 0.4},     {8, 0.025},  {9, 0.1679},  {10, 0.025}, {11, 0.1},   {12, 0.1},
        {13, 0.1},    {15, 0.15},  {16, 0.15},   {17, 0.075}, {18, 0.025}, {19, 0.15},
        {20, 0.25},   {21, 0.15},  {22, 0.075},  {23, 0.233}, {24, 0.2},   {26, 0.15},
        {27, 0.15},   {29, 0.15},  {31, 0.2605}, {32, 0.067}, {33, 0.067}, {34, 0.025},
        {37, 0.067},  {38, 0.067}, {39, 0.1},    {40, 0.4},   {41, 0.3},   {42, 0.29},
        {43, 0.5},    {45, 0.3},
    };
    // clang-format on
    for (const auto& k : kinds) {
        EXPECT_EQ(points_method(k.code), PointsMethod::PerMinute) << "code " << k.code;
        // 600 seconds are ten minutes, so code 31 with 0.2605 per minute must give 2.605.
        EXPECT_NEAR(compute_points(k.code, PointsMethod::PerMinute, 600, 0, 0, 0, 0), 10 * k.per_minute, 1e-4)
            << "code " << k.code;
    }
}

// Rates are cut to whole numbers first, so 120.9 scores like 120. The stairs formula grows steeply
// towards 19 round trips a minute, from 7.78 at 10 to 150 at 18; at 19 it has no value and beyond
// that it is not usable, so both give 0.
TEST(Points, RateKindsAroundTenMinutes) {
    const Case cases[] = {
        {"rope 120/min 10:00", 25, 600, 0, 120.0f, 0, 5.0},
        {"rope 120/min 5:00", 25, 300, 0, 120.0f, 0, 2.5},
        {"rope 120/min 9:59", 25, 599, 0, 120.0f, 0, 4.991667},
        {"rope rate truncated", 25, 600, 0, 120.9f, 0, 5.0},
        {"stationary running 80/min 10:00", 30, 600, 0, 80.0f, 0, 4.0},
        {"stationary running 80/min 5:00", 30, 300, 0, 80.0f, 0, 2.0},
        {"stationary running 80/min 9:59", 30, 599, 0, 80.0f, 0, 3.993333},
        {"stationary running 30/min 5:00", 30, 300, 0, 30.0f, 0, 0.0},
        {"stairs 10/min 10:00", 28, 600, 0, 10.0f, 0, 7.777778},
        {"stairs 18/min 10:00", 28, 600, 0, 18.0f, 0, 150.0},
        {"stairs 19/min 10:00 (pole)", 28, 600, 0, 19.0f, 0, 0.0},
        {"stairs 20/min 10:00", 28, 600, 0, 20.0f, 0, 0.0},
        {"stairs below 1/min", 28, 600, 0, 0.5f, 0, 0.0},
        {"rope no time", 25, 0, 0, 120.0f, 0, 0.0},
    };
    for (const Case& c : cases) check(c);
}

// The holes arrive in the rate argument at a sixth of a point each: 18 give 3.0. Unlike the other
// formulas, this one still scores when the time is 0.
TEST(Points, GolfCountsHolesOnly) {
    const Case cases[] = {
        {"18 holes 4:00:00", 14, 14400, 0, 18.0f, 0, 3.0},
        {"18 holes no time", 14, 0, 0, 18.0f, 0, 3.0},
        {"9 holes", 14, 3600, 0, 9.0f, 0, 1.5},
    };
    for (const Case& c : cases) check(c);
}

// Distance follows from speed and time, 6.0 mph for 10:00 being 1.0 mile, and is scored like a
// road distance. Elevation then raises the result: 4.0 mph for 30:00 is 2 miles, worth 5.0 on the
// flat and 7.0 at 10%. Elevations from 0 to 20 are accepted; -1 and 21 give 0.
TEST(Points, TreadmillAtItsBoundaries) {
    const Case cases[] = {
        {"4.0 mph 30:00 10%", 35, 1800, 0, 4.0f, 10, 7.0},
        {"6.0 mph 10:00 0% (1.0 mi, fast)", 36, 600, 0, 6.0f, 0, 4.0},
        {"5.9 mph 10:00 0% (short, slow)", 36, 600, 0, 5.9f, 0, 3.835},
        {"6.5 mph 10:00 0% (long, fast)", 36, 600, 0, 6.5f, 0, 4.777778},
        {"3.0 mph 22:00 0% (long, slow)", 35, 1320, 0, 3.0f, 0, 1.2},
        {"3.0 mph 10:00 5%", 35, 600, 0, 3.0f, 5, 0.55},
        {"6.0 mph 30:00 20%", 36, 1800, 0, 6.0f, 20, 42.0},
        {"3.5 mph 20:00 0%", 35, 1200, 0, 3.5f, 0, 1.916667},
        {"elevation -1", 35, 1800, 0, 4.0f, -1, 0.0},
        {"elevation 21", 35, 1800, 0, 4.0f, 21, 0.0},
        {"no speed", 35, 1800, 0, 0.0f, 5, 0.0},
        {"1.5 mph (negative)", 35, 1800, 0, 1.5f, 0, 0.0},
    };
    for (const Case& c : cases) check(c);
}

TEST(Points, PersonalOptionKeepsTheTypedPoints) {
    // Time and distance do not affect the result; the typed points come back unchanged unless they
    // are negative, as in the next line.
    EXPECT_FLOAT_EQ(compute_points(44, PointsMethod::Personal, 600, 12.0f, 0, 0, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(compute_points(44, PointsMethod::Personal, 0, 0, 0, 0, -3.0f), 0.0f);
}

// Code and method have to agree. Golf's 18 holes score 3.0 under Holes but 0 under Rate, and codes
// outside 1 to 45 give 0 instead of reading past a table.
TEST(Points, MethodWithoutAFormulaForTheCodeGivesNothing) {
    EXPECT_EQ(compute_points(7, PointsMethod::Distance, 600, 1.0f, 0, 0, 0), 0.0f);
    EXPECT_EQ(compute_points(14, PointsMethod::Rate, 600, 0, 18.0f, 0, 0), 0.0f);
    EXPECT_EQ(compute_points(0, PointsMethod::PerMinute, 600, 0, 0, 0, 0), 0.0f);
    EXPECT_EQ(compute_points(46, PointsMethod::PerMinute, 600, 0, 0, 0, 0), 0.0f);
}

TEST(Points, Calories) {
    struct C {
        float points;
        unsigned calories;
    };
    // A point is worth 20 calories, and fractions are dropped: 7.777778 points are 155.56 and give
    // 155. As a float 0.7 is slightly less than 0.7, so cutting the exact product would give 13
    // where 14 is expected. 5000 points would be 100000, beyond 16 bits, and stop at 65535 instead
    // of wrapping round.
    const C cases[] = {
        {6.75f, 135},
        {11.0f, 220},
        {200.0f, 4000},
        {0.04f, 0},
        {0.0f, 0},
        {-1.0f, 0},
        {7.777778f, 155},
        // Typed one-decimal points stored a hair below their value still give whole calories.
        {0.7f, 14},
        {6.7f, 134},
        {199.9f, 3998},
        {5000.0f, 65535},
    };
    for (const C& c : cases) EXPECT_EQ(calories_from_points(c.points), c.calories) << c.points;
}
}  // namespace
