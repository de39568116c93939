// The chart in memory: exercise entries by number, weight statistics, the
// creation values of a new chart and the Personal Option carry-over.
#include <gtest/gtest.h>

#include <cstring>

#include "chart/format.h"
#include "chart/model.h"

using namespace chart;

namespace {
// The tests work on the global chart `current`. It is reset before each test so that nothing left
// by earlier code counts, and afterwards so that records hung here do not reach other tests.
struct ChartModel : ::testing::Test {
    void SetUp() override { reset_chart_state(); }
    void TearDown() override { reset_chart_state(); }
};

// Replaces any record already on that day. Pounds and kilograms are passed separately and not
// converted, so a test must give both; month and day of the month keep their defaults. The
// reference is good only until the record is replaced or released.
DayEntry& hang(int day, std::uint16_t lb, float kg) {
    current.days[day] = std::make_unique<DayEntry>();
    current.days[day]->day = static_cast<std::int16_t>(day);
    current.days[day]->weight_lb = lb;
    current.days[day]->weight_kg = kg;
    return *current.days[day];
}

// Puts the four bytes together with the lowest first: 00 00 C0 3F gives 0x3FC00000, which is 1.5.
// The top byte is widened before the shift because a value of 128 or more, moved up 24 bits, does
// not fit a signed int.
float f32_at(const format::Bytes& b, std::size_t at) {
    std::uint32_t u = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
// The cast brings the sign back: FF FF is 65535 as an int and becomes -1.
int i16_at(const format::Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}
}  // namespace

// Checks the layout through the encoded bytes, so it covers the entry number's way to its fields
// as well as their place in the record.
TEST_F(ChartModel, ExerciseEntriesLandAtTheirRecordOffsets) {
    struct Case {
        int n;
        // The three entries are not laid out alike. Entry 1 has its code behind its other values,
        // entries 2 and 3 begin with it, and the three rates stand together at 84, 88 and 92, away
        // from their entries.
        std::size_t code, time, dist, dist_m, points, rate;
    } cases[] = {
        {1, 26, 12, 14, 18, 22, 84}, {2, 96, 98, 100, 104, 108, 88}, {3, 112, 114, 116, 120, 124, 92}};
    for (const Case& c : cases) {
        DayEntry d;
        // Every field gets a value of its own, so a swapped pair or a wrong entry shows: entry 2
        // has code 42, time 1002 and then 3, 5, 7 and 9.
        ExerciseEntry e{static_cast<std::int16_t>(40 + c.n),
                        static_cast<std::uint16_t>(1000 + c.n),
                        1.5f * c.n,
                        2.5f * c.n,
                        3.5f * c.n,
                        4.5f * c.n};
        write_exercise_entry(d, c.n, e);
        format::Bytes b = format::encode_day(d);
        EXPECT_EQ(i16_at(b, c.code), 40 + c.n);
        EXPECT_EQ(i16_at(b, c.time), 1000 + c.n);
        EXPECT_FLOAT_EQ(f32_at(b, c.dist), 1.5f * c.n);
        EXPECT_FLOAT_EQ(f32_at(b, c.dist_m), 2.5f * c.n);
        EXPECT_FLOAT_EQ(f32_at(b, c.points), 3.5f * c.n);
        EXPECT_FLOAT_EQ(f32_at(b, c.rate), 4.5f * c.n);
        ExerciseEntry back;
        read_exercise_entry(d, c.n, back);
        EXPECT_EQ(back.code, e.code);
        EXPECT_EQ(back.time, e.time);
        EXPECT_EQ(back.rate, e.rate);
        // The other two entries stay empty.
        for (int other = 1; other <= 3; ++other) {
            if (other == c.n) continue;
            ExerciseEntry o;
            read_exercise_entry(d, other, o);
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(o.points, 0.0f);
        }
    }
}

TEST_F(ChartModel, OtherEntryNumbersDoNothing) {
    DayEntry d;
    for (int n : {0, 4, -1}) {
        write_exercise_entry(d, n, ExerciseEntry{5, 60, 1, 1, 1, 1});
        // Filled with nines so that a read which cleared or overwrote the entry would show; an
        // entry left at its defaults could hide that.
        ExerciseEntry out{9, 9, 9, 9, 9, 9};
        read_exercise_entry(d, n, out);
        EXPECT_EQ(out.code, 9);
        EXPECT_EQ(out.rate, 9.0f);
    }
    // Compares the whole encoded record with an untouched one, after all three numbers, so a write
    // into any encoded field would be noticed.
    EXPECT_EQ(format::encode_day(d), format::encode_day(DayEntry{}));
}

TEST_F(ChartModel, StatsOfAChartWithoutWeights) {
    current.header.days_in_year = 366;
    hang(3, 0, 0);
    hang(366, 0, 0);
    // A leftover minimum below any real weight: it would survive if the statistics carried on from
    // the old values instead of starting at 999.
    current.header.min_lb = 1;
    compute_chart_stats();
    EXPECT_EQ(current.header.min_lb, 999);
    EXPECT_EQ(current.header.max_lb, 0);
    EXPECT_EQ(current.header.min_kg, 999.0f);
    EXPECT_EQ(current.header.max_kg, 0.0f);
}

// The record for day 366 can exist in a chart of 365 days; days_in_year decides whether it counts.
// The same records therefore give a minimum of 155 first and 90 once the year has 366 days.
TEST_F(ChartModel, StatsIgnoreEmptyWeightsAndDaysPastTheYear) {
    current.header.days_in_year = 365;
    hang(1, 171, 77.56f);
    hang(2, 0, 0);  // no weight: leaves the minimums alone
    hang(200, 155, 70.3f);
    hang(366, 90, 40.8f);  // outside a 365-day year
    compute_chart_stats();
    EXPECT_EQ(current.header.min_lb, 155);
    EXPECT_EQ(current.header.max_lb, 171);
    EXPECT_FLOAT_EQ(current.header.min_kg, 70.3f);
    EXPECT_FLOAT_EQ(current.header.max_kg, 77.56f);

    current.header.days_in_year = 366;
    compute_chart_stats();
    EXPECT_EQ(current.header.min_lb, 90);
}

TEST_F(ChartModel, NewChartValues) {
    // The chart is given a record and a goal text first, so the checks below show that they are
    // removed and were not just empty from the start.
    current.chart_changed = true;
    hang(10, 150, 68.04f);
    set_text(current.goals.reward, "old reward");
    setup_new_chart("A title that is longer than twenty-seven", 1900);

    const ChartHeader& h = current.header;
    EXPECT_EQ(h.format_version, 1.0f);
    EXPECT_EQ(h.year, 1900);
    // 1900 gets a leap day in these charts, hence 366 days; 1991 at the end of the test gets 365.
    EXPECT_EQ(h.leap_year, 1);
    EXPECT_EQ(h.days_in_year, 366);
    // Cut after 27 characters.
    EXPECT_EQ(text_of(h.title), "A title that is longer than");
    EXPECT_EQ(text_of(h.password), "");
    EXPECT_EQ(h.goal_lb, 0);
    EXPECT_EQ(h.goal_kg, 0.0f);
    EXPECT_EQ(h.day_count, 0);
    // The same values that compute_chart_stats() gives for a chart without weights.
    EXPECT_EQ(h.min_lb, 999);
    EXPECT_EQ(h.max_lb, 0);
    EXPECT_EQ(h.min_kg, 999.0f);
    EXPECT_EQ(h.max_kg, 0.0f);
    EXPECT_EQ(h.show_goals, 1);
    EXPECT_EQ(h.password_on, 0);
    EXPECT_EQ(text_of(current.goals.reward), "");
    EXPECT_EQ(count_records(current.days), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(text_of(current.strategies[i]), DEFAULT_STRATEGIES[i]);
        EXPECT_EQ(text_of(current.strategies[i]).size(), 35u);
    }
    setup_new_chart("x", 1991);
    EXPECT_EQ(current.header.days_in_year, 365);
}

// setup_new_chart() takes the Personal Option from the chart that is in `current` when it is
// called, so anything that resets the header earlier would lose it.
TEST_F(ChartModel, PersonalOptionCarriesOverToANewChart) {
    // Nothing read since the start: the Personal Option fields are empty.
    setup_new_chart("first", 1992);
    EXPECT_EQ(text_of(current.header.po_short), "");
    EXPECT_EQ(current.header.po_defined, 0);

    set_text(current.header.po_short, "Rowing");
    set_text(current.header.po_units, "Strokes");
    set_text(current.header.po_long, "Indoor rowing machine");
    current.header.po_defined = 1;
    // Set as a contrast: password protection belongs to the old chart and must not follow the
    // Personal Option into the new one.
    current.header.password_on = 1;
    setup_new_chart("second", 1993);
    EXPECT_EQ(text_of(current.header.po_short), "Rowing");
    EXPECT_EQ(text_of(current.header.po_units), "Strokes");
    EXPECT_EQ(text_of(current.header.po_long), "Indoor rowing machine");
    EXPECT_EQ(current.header.po_defined, 1);
    EXPECT_EQ(current.header.password_on, 0);
}

TEST_F(ChartModel, ReleaseAndClear) {
    // Records on the first and the last possible day, so a release that stops one short at either
    // end leaves a count above 0.
    hang(1, 0, 0);
    hang(366, 0, 0);
    set_text(current.goals.long_goal_1, "run a marathon");
    set_text(current.goals.plan_3, "x");
    release_days();
    clear_goal_texts();
    EXPECT_EQ(count_records(current.days), 0);
    // Goes through every slot that goal_slots() lists, not only the two filled above.
    for (auto* g : goal_slots(current.goals)) EXPECT_EQ(text_of(*g), "");
}
