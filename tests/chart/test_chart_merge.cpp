// The three-way merges of a chart, of the settings and of a directory's list of
// charts: each record from the side that changed it, ours where both did.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/merge.h"
#include "chart/model.h"
#include "chart/personal.h"

using namespace chart;
using merge::ChartImage;

namespace {
// Each call builds a new chart without day records, so base, ours and theirs never share one and
// differ only by what a test changes afterwards.
ChartImage year_chart() {
    ChartImage c;
    c.header.year = 1992;
    // The year has to be in place first, since the header is all this call gets to work from.
    set_year_fields(c.header);
    set_text(c.header.title, "Year");
    for (int i = 0; i < STRATEGY_COUNT; ++i) set_text(c.strategies[i], DEFAULT_STRATEGIES[i]);
    return c;
}

// The chart as its file gives it back, as the merge gets each side.
ChartImage as_read(const ChartImage& c) { return merge::decode_image(merge::encode_image(c)); }

// Puts a new record on the day, replacing one already there. The date is worked out for 1992, the
// year that year_chart() sets, and the kilograms come from the pounds so that both units agree.
// With lb 0 the record exists but holds no weight, which is not the same as having no record.
void weigh(ChartImage& c, int day, int lb) {
    auto d = std::make_unique<DayEntry>();
    d->day = static_cast<std::int16_t>(day);
    day_to_date(day, 1992, d->month, d->mday);
    d->weight_lb = static_cast<std::uint16_t>(lb);
    d->weight_kg = static_cast<float>(lb * KG_PER_LB);
    c.days[static_cast<std::size_t>(day)] = std::move(d);
}

// Tells a missing record from one without a weight, so the table can expect an erased day (-1) and
// a cleared weight (0) separately.
int weight_on(const ChartImage& c, int day) {
    const DayEntry* d = c.days[static_cast<std::size_t>(day)].get();
    return d ? d->weight_lb : -1;  // -1: no record
}

// One day of the three sides: its weight, 0 for a record without one, -1 for none.
struct DayCase {
    const char* what;
    // A value of 0 or more is handed to weigh() for that side; -1 leaves the day without a record
    // there.
    int base, ours, theirs;
    int merged;
    int aside;  // the weight of theirs kept aside, -1: nothing kept aside
};
}  // namespace

// All cases run in a single merge, each on a day of its own, so they also show that one day's
// outcome does not spill over to its neighbours. Theirs is kept aside only when it holds a record
// that lost to a different change of ours: days 13, 16 and 19. In "changed here, erased there"
// theirs lost too, but an erasure leaves no record to keep.
TEST(ChartMerge, EachDayComesFromTheSideThatChangedItOursWhereBothDid) {
    // clang-format off
    const DayCase cases[] = {
        {"added here",                    -1, 150,  -1, 150, -1},
        {"added there",                   -1,  -1, 160, 160, -1},
        {"added alike on both",           -1, 150, 150, 150, -1},
        {"added on both, each its own",   -1, 150, 160, 150, 160},
        {"changed here",                 140, 150, 140, 150, -1},
        {"changed there",                140, 140, 160, 160, -1},
        {"changed on both",              140, 150, 160, 150, 160},
        {"erased here",                  140,  -1, 140,  -1, -1},
        {"erased there",                 140, 140,  -1,  -1, -1},
        {"erased here, changed there",   140,  -1, 160,  -1, 160},
        {"changed here, erased there",   140, 150,  -1, 150, -1},
        {"weight cleared here",          140,   0, 140,   0, -1},
    };
    // clang-format on
    ChartImage base = year_chart(), ours = year_chart(), theirs = year_chart();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DayCase& c = cases[i];
        // Case 0 gets day 10 and case 11 gets day 21. The checking loop below must use the same
        // offset to find its days again.
        const int day = static_cast<int>(i) + 10;
        // The test is >= 0 and not > 0, so that the cleared weight of the last case still gets a
        // record.
        if (c.base >= 0) weigh(base, day, c.base);
        if (c.ours >= 0) weigh(ours, day, c.ours);
        if (c.theirs >= 0) weigh(theirs, day, c.theirs);
    }
    merge::ChartMerge m = merge::merge_chart(as_read(base), as_read(ours), as_read(theirs));
    std::vector<int> aside_days;
    // Collected in the order of theirs_aside, so a position in this list is also the index of the
    // record there.
    for (const DayEntry& d : m.theirs_aside) aside_days.push_back(d.day);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DayCase& c = cases[i];
        const int day = static_cast<int>(i) + 10;
        EXPECT_EQ(weight_on(m.merged, day), c.merged) << c.what;
        auto kept = std::find(aside_days.begin(), aside_days.end(), day);
        // Compares both ways: a record missing from the aside list fails, and so does one that
        // should not be in it.
        EXPECT_EQ(kept != aside_days.end(), c.aside >= 0) << c.what;
        if (kept != aside_days.end()) {
            // Reached only when the day was found; otherwise the index would lie past the end of
            // the list.
            EXPECT_EQ(m.theirs_aside[static_cast<std::size_t>(kept - aside_days.begin())].weight_lb, c.aside)
                << c.what;
        }
    }
    EXPECT_TRUE(std::is_sorted(aside_days.begin(), aside_days.end())) << "in day order";
    // Nine of the twelve cases end with a record, the one with the cleared weight among them; the
    // three erased days do not.
    EXPECT_EQ(m.merged.header.day_count, count_records(m.merged.days));
    EXPECT_EQ(m.merged.header.min_lb, 150) << "the statistics follow the merged days (0 is no weight)";
    // Comes from days 11 and 15, where only their side added or changed the weight.
    EXPECT_EQ(m.merged.header.max_lb, 160);
}

// Shows that the header is not taken as a whole from one side: the merged one carries our goal
// weight next to their Personal Option.
TEST(ChartMerge, HeaderFieldsGoalsAndStrategiesMergeOneByOne) {
    ChartImage base = year_chart();
    set_text(base.header.password, "old");
    set_text(base.goals.short_goal, "Run a mile");
    // Both sides start from the base as read back, so the edits below are the only differences the
    // merge can find.
    ChartImage ours = as_read(base), theirs = as_read(base);
    // Here: the goal weight, a goal text, the password text (also changed there).
    ours.header.goal_lb = 160;
    ours.header.goal_kg = static_cast<float>(160 * KG_PER_LB);
    set_text(ours.goals.reward, "New shoes");
    set_text(ours.header.password, "mine");
    // There: a strategy line, protection switched on, the goal display off, the
    // Personal Option defined, the password.
    set_text(theirs.strategies[2], "3. Hill Repeats .................");
    // The flag changed only there, while the password text changed on both sides. Each is decided
    // on its own, so the merged chart has their protection switched on with our text "mine".
    theirs.header.password_on = 1;
    theirs.header.show_goals = 0;
    store_personal_option(theirs.header, "Kayaking", "Kayak", "Strokes");
    set_text(theirs.header.password, "theirs");

    const ChartImage m = merge::merge_chart(as_read(base), as_read(ours), as_read(theirs)).merged;
    const ChartHeader& h = m.header;
    EXPECT_EQ(h.goal_lb, 160);
    EXPECT_FLOAT_EQ(h.goal_kg, static_cast<float>(160 * KG_PER_LB));
    EXPECT_EQ(h.password_on, 1) << "a password switched on elsewhere stays on";
    EXPECT_EQ(text_of(h.password), "mine") << "changed on both: ours";
    EXPECT_EQ(h.show_goals, 0);
    EXPECT_EQ(h.po_defined, 1);
    EXPECT_EQ(text_of(h.po_long), "Kayaking");
    EXPECT_EQ(text_of(h.po_units), "Strokes");
    EXPECT_EQ(text_of(m.strategies[2]), "3. Hill Repeats .................");
    // The default lines are 35 characters long in memory, but only the first 33 are expected after
    // encoding, decoding and merging. A changed strategy line longer than that would not compare
    // equal either.
    EXPECT_EQ(text_of(m.strategies[0]), std::string(DEFAULT_STRATEGIES[0]).substr(0, 33));
    EXPECT_EQ(text_of(m.goals.reward), "New shoes");
    // Changed on neither side, so the text of the base stays.
    EXPECT_EQ(text_of(m.goals.short_goal), "Run a mile");
}

TEST(ChartMerge, APersonalOptionUnitsTextAsLoadedIsNoChange) {
    // A chart file without a Personal Option may hold any units text; loading
    // makes it "Ex Units ". Defined there, it is taken.
    ChartImage base = year_chart();
    set_text(base.header.po_units, "");
    ChartImage ours = as_read(base), theirs = as_read(base);
    // If this counted as a change, both sides would have changed the units and ours would win,
    // leaving the default text beside their newly defined option instead of "Strokes".
    set_text(ours.header.po_units, DEFAULT_PO_UNITS);
    store_personal_option(theirs.header, "Kayaking", "Kayak", "Strokes");
    const ChartHeader h = merge::merge_chart(as_read(base), as_read(ours), as_read(theirs)).merged.header;
    EXPECT_EQ(h.po_defined, 1);
    EXPECT_EQ(text_of(h.po_units), "Strokes");
}

// The comparison works on encoded charts, not on images. A day record that only one of them has
// makes no difference.
TEST(ChartMerge, OneChartIsTheSameYearAndCreationTitle) {
    ChartImage a = year_chart(), b = year_chart();
    weigh(b, 5, 150);
    EXPECT_TRUE(merge::same_chart(merge::encode_image(a), merge::encode_image(b)));
    b.header.year = 1993;
    EXPECT_FALSE(merge::same_chart(merge::encode_image(a), merge::encode_image(b)));
    // Built anew so that the year is 1992 again and the title alone makes the difference.
    b = year_chart();
    set_text(b.header.title, "Other");
    EXPECT_FALSE(merge::same_chart(merge::encode_image(a), merge::encode_image(b)));
}

TEST(ChartMerge, SettingsMergeOptionByOption) {
    // All three start from the same default values, so each assignment below is that side's only
    // change to the option.
    SystemSettings base, ours, theirs;
    ours.date_intl = 1;
    theirs.weight_english = 0;
    theirs.current_chart = 3;
    ours.graph_scale = 1;
    theirs.graph_scale = 2;
    const SystemSettings m = merge::merge_settings(base, ours, theirs);
    EXPECT_EQ(m.date_intl, 1);
    EXPECT_EQ(m.weight_english, 0);
    EXPECT_EQ(m.current_chart, 3);
    EXPECT_EQ(m.graph_scale, 1) << "changed on both: ours";
    // Set on no side, so the default value comes through.
    EXPECT_EQ(m.graph_grid, 1);
}

namespace {
// A chart of a directory list: its title, and its file's content, year and
// creation title given by two letters ("a1": chart a in its first version).
merge::ChartKey key(const std::string& title, const std::string& file = "") {
    merge::ChartKey k;
    k.title = title;
    // Without a file only the title is filled in; has_file, content, year and created_as keep
    // their defaults.
    if (file.empty()) return k;
    k.has_file = true;
    // Versions of one chart differ here but share created_as: "c1" and "c2" hash differently, yet
    // both give "c".
    k.content = std::hash<std::string>{}(file);
    k.year = 1992;
    k.created_as = file.substr(0, 1);
    return k;
}

struct AlignCase {
    const char* what;
    std::vector<merge::ChartKey> before, after;
    // One entry for each chart of before: its index in after, or -1 if it is gone.
    std::vector<int> where;
};
}  // namespace

// The cases need different parts of the key. In "renamed and changed" title and content both
// differ, and only year and creation title still link b1 to b2. In "one of three alike deleted"
// those are equal throughout, and only the content shows that b2 went. The chart without a file
// has lost its title too, so its place in the list is what is left to go by.
TEST(ChartMerge, TheChartsOfADirectoryAreFoundAgainAfterWhatAnotherMachineDid) {
    const AlignCase cases[] = {
        {"nothing changed", {key("A", "a1"), key("B", "b1")}, {key("A", "a1"), key("B", "b1")}, {0, 1}},
        {"created at the end", {key("A", "a1")}, {key("A", "a1"), key("B", "b1")}, {0}},
        {"first deleted",
         {key("A", "a1"), key("B", "b1"), key("C", "c1")},
         {key("B", "b1"), key("C", "c1")},
         {-1, 0, 1}},
        {"middle deleted, the last one changed",
         {key("A", "a1"), key("B", "b1"), key("C", "c1")},
         {key("A", "a1"), key("C", "c2")},
         {0, -1, 1}},
        {"renamed and changed", {key("A", "a1"), key("B", "b1")}, {key("A", "a1"), key("Bee", "b2")}, {0, 1}},
        {"deleted and another created",
         {key("A", "a1"), key("B", "b1")},
         {key("A", "a1"), key("X", "x1")},
         {0, -1}},
        {"one of three alike deleted: the contents tell which",
         {key("Blank", "b1"), key("Blank", "b2"), key("Blank", "b3")},
         {key("Blank", "b1"), key("Blank", "b3")},
         {0, -1, 1}},
        {"the same title, another chart in its place",
         {key("Blank", "a1"), key("Blank", "b1")},
         {key("Blank", "b1")},
         {-1, 0}},
        {"all deleted", {key("A", "a1"), key("B", "b1")}, {}, {-1, -1}},
        {"a chart without a file renamed", {key("A"), key("B", "b1")}, {key("Z"), key("B", "b1")}, {0, 1}},
    };
    // Comparing whole vectors also checks that the result has exactly one entry per earlier chart.
    for (const AlignCase& c : cases) EXPECT_EQ(merge::align_charts(c.before, c.after), c.where) << c.what;
}
