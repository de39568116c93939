// The generated sample.cht: a sound 1992 chart of the whole year whose stored
// points are the ones the program computes and its exercise dialog stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "chart/calendar.h"
#include "chart/format.h"
#include "exercise/points.h"
#include "platform/dos.h"

using namespace chart;

// The file is decoded once. Header and goal fields are checked straight away, while the loop
// gathers kinds, weights and notes from the records and the last lines judge those totals.
TEST(SampleChart, IsASound1992ChartWithComputedPoints) {
    auto bytes = plat::read_file(std::string(FITLEDGER_BUILD_DIR) + "/progfiles/sample.cht",
                                 chart::format::CHART_MAX_BYTES);
    // Fatal, because the decode below dereferences bytes.
    ASSERT_TRUE(bytes) << "build the sample_chart target first";
    ChartHeader h;
    GoalTexts g;
    StrategyLines s{};
    std::vector<DayEntry> records;
    format::ReadReport r = format::decode_chart(*bytes, h, g, s, records);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.skipped, 0);

    EXPECT_EQ(text_of(h.title), "*** From SAMPLE.CHT ***");
    EXPECT_EQ(h.year, 1992);
    EXPECT_EQ(h.show_goals, 1);
    EXPECT_GT(h.goal_lb, 0);
    EXPECT_EQ(text_of(h.po_units), "Ex Units ");
    EXPECT_FALSE(text_of(g.long_goal_1).empty());
    EXPECT_FALSE(text_of(g.reward).empty());
    EXPECT_EQ(text_of(s[0]), std::string(DEFAULT_STRATEGIES[0], 33));

    // Every day has a record, so whatever day the chart opens on shows data.
    ASSERT_EQ(records.size(), 366u);
    EXPECT_EQ(static_cast<std::size_t>(h.day_count), records.size());
    std::set<int> kinds;
    int previous = 0, first_weight = 0, last_weight = 0, notes = 0;
    for (const DayEntry& d : records) {
        // previous starts at 0 and the comparison is strict, so day 0, a repeated day or a step
        // backwards fails here.
        EXPECT_GT(d.day, previous) << "records in day order";
        previous = d.day;
        EXPECT_EQ(chart::date_to_day(d.month, d.mday, 1992), d.day);
        // A weight of 0 counts as none entered; skipping it keeps first_weight and last_weight on
        // real weighings.
        if (d.weight_lb) {
            if (!first_weight) first_weight = d.weight_lb;
            last_weight = d.weight_lb;
            EXPECT_NEAR(d.weight_kg, d.weight_lb * 0.4536, 0.01);
        }
        notes += d.note[0] != 0;
        for (int n = 1; n <= 3; ++n) {
            ExerciseEntry e;
            read_exercise_entry(d, n, e);
            if (!e.code) continue;
            kinds.insert(e.code);
            // Kinds measured by speed and elevation keep the elevation in dist, so it is handed
            // over as its own argument; other kinds pass 0.
            int elevation = exercise::measures(e.code) == exercise::Measures::SpeedElevation
                                ? static_cast<int>(e.dist)
                                : 0;
            // As the detail dialog stores them: computed, offered with one decimal, accepted.
            float computed = exercise::compute_points(e.code, exercise::points_method(e.code), e.time, e.dist,
                                                      e.rate, elevation, 0);
            char offered[16];
            // Printing and parsing again rounds the points to one decimal, so a computed 11.04
            // becomes 11.0 and the stored float can be compared for exact equality.
            std::snprintf(offered, sizeof offered, "%5.1f", static_cast<double>(computed));
            EXPECT_EQ(e.points, std::strtof(offered, nullptr)) << "day " << d.day << " entry " << n;
            EXPECT_GT(e.points, 0.0f) << "day " << d.day << " entry " << n;
        }
    }
    EXPECT_GT(first_weight, last_weight) << "weights trend down";
    EXPECT_LE(last_weight - h.goal_lb, 5) << "and end near the goal";
    EXPECT_GT(notes, 10);
    // The set ignores repeats, so a code listed here needs just one entry somewhere in the year.
    for (int code : {1, 3, 4, 5, 14, 35, 36}) EXPECT_TRUE(kinds.count(code)) << "kind " << code;
}
