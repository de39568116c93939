// Tests of the exercise catalogue: picker order, kinds and their measures,
// notes, unit texts and the Personal Option carried by the chart header.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exercise/catalogue.h"

namespace {
using namespace exercise;

// Checks the lookups that take an exercise code (1 to KIND_COUNT) or a zero-based list position,
// and the two pieces of global state behind them: the unit texts, changed by select_unit_texts,
// and the Personal Option's names, which are loaded from a chart header. Since tests change that
// state, the fixture resets the catalogue and the chart state both before and after a test, so
// none inherits names or units from another. Loops stream the code or position into the failure
// message to show which row broke.
struct Catalogue : ::testing::Test {
    void SetUp() override {
        reset_catalogue();
        chart::reset_chart_state();
    }
    void TearDown() override {
        reset_catalogue();
        chart::reset_chart_state();
    }
};

// clang-format off
TEST_F(Catalogue, PickerOrderIsThePublishedListAndInvertsListPosition) {
    // The index is the list position and the value the exercise code. Position 0 holds 44, the
    // Personal Option, and position 27 holds 3, Running, so list_position(3) must be 27.
    const int order[KIND_COUNT] = {44, 38, 18, 24, 32, 10, 29, 45, 7,  8,  9,  41, 5,  6,  12,
                                   13, 14, 15, 16, 17, 2,  19, 20, 42, 21, 22, 23, 3,  11, 25,
                                   26, 27, 28, 30, 31, 4,  33, 34, 35, 36, 37, 1,  43, 39, 40};
    for (int p = 0; p < KIND_COUNT; ++p) {
        EXPECT_EQ(list_code(p), order[p]) << "position " << p;
        EXPECT_EQ(list_position(order[p]), p) << "code " << order[p];
    }
    // Going by code shows that no code is missing: if a duplicate had pushed one out of the list,
    // its position would be -1 and list_code(-1) gives 0, not the code.
    for (int code = 1; code <= KIND_COUNT; ++code) EXPECT_EQ(list_code(list_position(code)), code);
}
// clang-format on

TEST_F(Catalogue, CodeZeroAndStrangersFindNothing) {
    // 0 is the code of an empty entry, while -1 and 46 lie just outside the range 1 to 45.
    for (int code : {0, -1, 46, 1000}) {
        EXPECT_EQ(exercise_name(code), "") << code;
        EXPECT_EQ(exercise_short_name(code), "") << code;
        // Not found has to be -1, because 0 is a real position, that of the Personal Option.
        EXPECT_EQ(list_position(code), -1) << code;
        EXPECT_EQ(exercise_note(code).line1, "") << code;
        EXPECT_FALSE(has_distance(code)) << code;
    }
    // Positions outside 0 to KIND_COUNT - 1 give code 0, which the name lookups above answer with
    // an empty string.
    EXPECT_EQ(list_code(-1), 0);
    EXPECT_EQ(list_code(KIND_COUNT), 0);
}

TEST_F(Catalogue, NamesAreFixedWidth) {
    for (int code = 1; code <= KIND_COUNT; ++code) {
        // Shorter names are padded with blanks to 23 and 9 characters, so screen columns can rely
        // on the width.
        EXPECT_EQ(exercise_name(code).size(), 23u) << code;
        EXPECT_EQ(exercise_short_name(code).size(), 9u) << code;
    }
    EXPECT_EQ(exercise_name(1), "Walking  (flats)       ");
    EXPECT_EQ(exercise_short_name(1), "Walk Flat");
    EXPECT_EQ(exercise_name(10), "Badminton     (doubles)");
    EXPECT_EQ(exercise_short_name(33), "Tennis 1 ");
    EXPECT_EQ(exercise_name(list_code(0)), "   <Personal Option>   ");
    EXPECT_EQ(exercise_short_name(44), "P. Option");
}

TEST_F(Catalogue, MethodsAndMeasuresByCode) {
    const std::set<int> distance{1, 2, 3, 4, 5, 6}, rate{25, 28, 30}, treadmill{35, 36};
    // A distance field does not imply scoring by distance: 23, 41, 42, 43 and 45 have one but are
    // scored per minute.
    const std::set<int> with_distance{1, 2, 3, 4, 5, 6, 23, 41, 42, 43, 45};
    // The rate slot also serves golf (14) for its holes and the treadmill kinds (35, 36) for their
    // speed.
    const std::set<int> with_rate{14, 25, 28, 30, 35, 36};
    for (int code = 1; code <= KIND_COUNT; ++code) {
        // Per minute is the default that the sets below replace. The sets share no code, so the
        // order of the ifs does not matter.
        PointsMethod want = PointsMethod::PerMinute;
        if (distance.count(code)) want = PointsMethod::Distance;
        if (rate.count(code)) want = PointsMethod::Rate;
        if (treadmill.count(code)) want = PointsMethod::Treadmill;
        if (code == 14) want = PointsMethod::Holes;
        if (code == 44) want = PointsMethod::Personal;
        EXPECT_EQ(points_method(code), want) << code;
        EXPECT_EQ(has_distance(code), with_distance.count(code) == 1) << code;
        EXPECT_EQ(has_rate(code), with_rate.count(code) == 1) << code;
    }
    EXPECT_EQ(measures(4), Measures::Yards);
    EXPECT_EQ(measures(44), Measures::OwnUnits);
}

TEST_F(Catalogue, NotesKeepTheirBlanks) {
    struct Case {
        int code;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {4, "Calculations based on crawl stroke.", ""},
        {30, "Count steps when left foot lands.", "  Raise feet at least 8\" off the floor."},
        {24, " ** And any other exercise program", "      set to music."},
        {43, "    SERIOUS WALKING, NO RESTING!", "    Otherwise enter as flat walking."},
        {42, "LEGS:  2 to 4 at 8 to 11 Km/Hr", ""},
        {1, "", ""},
        {44, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exercise_note(c.code).line1, c.line1) << c.code;
        EXPECT_EQ(exercise_note(c.code).line2, c.line2) << c.code;
    }
    // Counts the codes with a non-empty first line, so a note added or lost outside the cases
    // above is noticed too.
    int with_note = 0;
    for (int code = 1; code <= KIND_COUNT; ++code) with_note += !exercise_note(code).line1.empty();
    EXPECT_EQ(with_note, 16);
}

TEST_F(Catalogue, UnitTextsFollowTheLastDistanceKind) {
    EXPECT_STREQ(units.english, "mi");
    EXPECT_STREQ(units.metric, "km");
    struct Step {
        int code;
        const char* english;
        const char* metric;
    };
    // clang-format off
    const Step steps[] = {
        {4, "yd", "m"},  {14, "yd", "m"}, {7, "yd", "m"},   {44, "yd", "m"}, {35, "mi", "km"},
        {4, "yd", "m"},  {1, "mi", "km"}, {14, "mi", "km"}, {4, "yd", "m"},  {45, "mi", "km"},
    };
    // clang-format on
    for (const Step& s : steps) {
        // The texts are state, so the order of the steps matters. Code 4 sets yd/m, then 14, 7 and
        // 44 leave it alone; 35 switches to mi/km although has_distance is false for it. Later 14
        // comes after 1 and leaves mi/km standing.
        select_unit_texts(s.code);
        EXPECT_STREQ(units.english, s.english) << "after code " << s.code;
        EXPECT_STREQ(units.metric, s.metric) << "after code " << s.code;
    }
}

TEST_F(Catalogue, PersonalOptionFollowsTheOpenedChart) {
    chart::ChartHeader defined;
    defined.po_defined = 1;
    chart::set_text(defined.po_long, "Sit-ups and push-ups");
    chart::set_text(defined.po_short, "Sit-ups");
    chart::set_text(defined.po_units, "sets");
    apply_personal_option(defined);
    EXPECT_EQ(exercise_name(list_code(0)), "Sit-ups and push-ups   ");
    EXPECT_EQ(exercise_short_name(44), "Sit-ups  ");
    EXPECT_EQ(chart::text_of(defined.po_units), "sets");

    // Applying a header that defines no option must undo the previous one: the default names
    // return, and the header's own units text is overwritten, "junk" becoming "Ex Units ".
    chart::ChartHeader plain;
    chart::set_text(plain.po_units, "junk");
    apply_personal_option(plain);
    EXPECT_EQ(exercise_name(44), "   <Personal Option>   ");
    EXPECT_EQ(exercise_short_name(44), "P. Option");
    EXPECT_EQ(chart::text_of(plain.po_units), "Ex Units ");
}

TEST_F(Catalogue, StoringThePersonalOptionFillsTheHeaderWithinItsWidths) {
    chart::ChartHeader h;
    // Each text is one that must be cut: the widths are 23, 9 and 9 characters, so "Laps done!"
    // loses its last character.
    store_personal_option(h, "A very long description of 30", "Shortened name", "Laps done!");
    EXPECT_EQ(h.po_defined, 1);
    EXPECT_EQ(chart::text_of(h.po_long), "A very long description");
    EXPECT_EQ(chart::text_of(h.po_short), "Shortened");
    EXPECT_EQ(chart::text_of(h.po_units), "Laps done");
    // Storing also renames the kind in the catalogue at once, without a separate apply call.
    EXPECT_EQ(exercise_name(44), "A very long description");
    EXPECT_EQ(exercise_short_name(44), "Shortened");

    // The header alone brings the names back after another chart was open.
    chart::reset_chart_state();
    chart::apply_personal_option(h);
    EXPECT_EQ(exercise_name(44), "A very long description");
}
}  // namespace
