// The fourteen-day reviews: row texts of the four kinds, the gathering of the
// year, and the review run over the list viewer and the daily entry screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/model.h"
#include "daily/entry_screen.h"
#include "exercise/catalogue.h"
#include "exercise/field_texts.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "review/reviews.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/list_rows.h"
#include "ui/menu.h"
#include "ui/messages.h"

using chart::DayEntry;
using chart::ExerciseEntry;
using plat::Step;
using review::ReviewKind;
using testing_support::HeadlessTest;

namespace {
// In a leap year 335 days come before 1 December, so the 19th is day 354; in a common year it
// would be 353.
constexpr int DEC_19 = 354;  // in 1992
// The list's first character stands at screen row 5, column 4, and its 14 rows reach down to row
// 18. list_row and bar_row count from 0 inside this area.
constexpr int LIST_TOP = 5, LIST_LEFT = 4, LIST_ROWS = 14;

// Holds a fresh chart and looks at results in two ways. row and rows_of read the row texts
// straight after a gathering and need no keys; list_row and bar_row read the screen and are called
// from check steps while review_show waits for a key.
class Reviews : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
        daily::entry.scratch_day = std::make_unique<DayEntry>();
        // The chart comes before the date, because the day number of 19 December depends on the
        // chart's year.
        chart_year(1992);
        chart::set_current_date(12, 19);
    }
    static void chart_year(int year) {
        chart::setup_new_chart("Test Chart", year);
        // With the flag cleared after the setup, a later true comes from what the test itself
        // changed.
        chart::current.chart_changed = false;
    }
    // Returns the day's record, made on the first call; a second call gives the same record with
    // what it already holds. The date is worked out from the chart's year, so chart_year has to
    // come first.
    static DayEntry& record_on(int day) {
        auto& slot = chart::current.days[static_cast<std::size_t>(day)];
        if (!slot) slot = std::make_unique<DayEntry>();
        slot->day = static_cast<std::int16_t>(day);
        chart::day_to_date(day, chart::current.header.year, slot->month, slot->mday);
        // A count taken from the array stays right when the day already had a record, where adding
        // 1 would not.
        chart::current.header.day_count =
            static_cast<std::int16_t>(chart::count_records(chart::current.days));
        return *slot;
    }
    static std::string row(int slot) {
        // A slot without a row holds a null pointer, and std::string must not be built from one.
        // The word <empty> makes a missing row show up as a plain difference in the failed check.
        const char* t = ui::list_rows.slots[static_cast<std::size_t>(slot)];
        return t ? std::string(t) : std::string("<empty>");
    }
    // The review's rows of day `day` after a gathering of `kind`.
    static std::vector<std::string> rows_of(ReviewKind kind, int day) {
        EXPECT_TRUE(review::review_gather(review::reviews.day_to_row.data(), kind));
        // A day's rows run from its own entry in day_to_row up to the entry of the next day; the
        // last day has no next one and ends at the row count. If day 1 has three rows, its entry
        // is 0 and that of day 2 is 3, so rows 0, 1 and 2 are taken.
        const int first = review::reviews.day_to_row[static_cast<std::size_t>(day)];
        const int next = day < chart::MAX_DAY ? review::reviews.day_to_row[static_cast<std::size_t>(day + 1)]
                                              : review::reviews.review_row_count;
        std::vector<std::string> out;
        for (int r = first; r < next; ++r) out.push_back(row(r));
        // The texts are already copied into out, so the rows can go. Freeing them here lets a test
        // call rows_of several times in a row.
        review::review_free_rows();
        return out;
    }
    static std::string list_row(int window_row) {
        return plat::screen_text(LIST_TOP + window_row, LIST_LEFT, review::ROW_WIDTH);
    }
    // Window row of the highlight bar, -1 when none.
    static int bar_row() {
        // The bar is known by its colour alone, so the first cell of each list row is compared
        // with the highlighted form of the menu colour.
        for (int r = 0; r < LIST_ROWS; ++r)
            if (plat::attr_at(LIST_TOP + r, LIST_LEFT) == ui::highlight_attr(ui::colours.menu)) return r;
        return -1;
    }
};

// The values are exercise code, seconds, distance in miles, the same in kilometres, points and
// rate. 1440 seconds print as 00:24:00, and 15.0 points as 300 calories, 20 for each point.
const ExerciseEntry RUN{3, 1440, 3.0f, 4.828f, 15.0f, 0};
// 8400 seconds are 02:20:00. Golf has no distance, and its last value, 9, is printed as holes in
// the place of the calories.
const ExerciseEntry GOLF{14, 8400, 0, 0, 4.5f, 9.0f};

struct RowCase {
    const char* what;
    ReviewKind kind;
    std::function<void(DayEntry&)> fill;  // null: the day has no record
    std::vector<std::string> rows;
    // A case that leaves these out is in pounds and miles with the month first. They are filled by
    // position, so a case that wants the day first has to give both units before it.
    int weight_english = 1, distance_english = 1, date_intl = 0;
};

const std::string NOTE = "Worked on my breathing";
const std::string NOTE_39 = "Ran the ridge trail in the fog, 5 miles";

// Neither value is derived from the other, so a case can choose kilograms that test the rounding:
// 68.04 must print as 68.0.
void weigh(DayEntry& d, int lb, float kg) {
    d.weight_lb = static_cast<std::uint16_t>(lb);
    d.weight_kg = kg;
}

const std::vector<RowCase>& row_cases() {
    static const std::vector<RowCase> cases = {
        {"no record, kind 1",
         ReviewKind::DailyActivities,
         nullptr,
         {"12/19                                                                  "}},
        {"no record, kind 3",
         ReviewKind::AerobicDetails,
         nullptr,
         {"12/19                                                                  "}},
        {"pounds, activity, note",
         ReviewKind::DailyActivities,
         [](DayEntry& d) {
             weigh(d, 171, 77.57f);
             d.activity = 3;
             chart::set_text(d.note, NOTE);
         },
         {"12/19     171    Active        Worked on my breathing                  "}},
        {"kilograms, no note",
         ReviewKind::DailyActivities,
         [](DayEntry& d) {
             weigh(d, 150, 68.04f);
             d.activity = 5;
         },
         {"12/19    68.0    Super Star                                            "},
         0},
        {"no weight (kilos held but no pounds), no activity, 39-character note",
         ReviewKind::DailyActivities,
         [](DayEntry& d) {
             // With pounds chosen, 70 kg held beside 0 pounds must leave the weight place blank
             // and not be converted. The note begins at index 31, so its 39 characters leave one
             // space at the end of the 71-character row.
             d.weight_kg = 70.0f;
             chart::set_text(d.note, NOTE_39);
         },
         {"12/19                          Ran the ridge trail in the fog, 5 miles "}},
        {"no exercise",
         ReviewKind::AerobicOverview,
         [](DayEntry& d) {
             weigh(d, 165, 74.84f);
             chart::set_text(d.note, NOTE);
         },
         {"12/19     165                  Worked on my breathing                  "}},
        {"a weight under 100 lb, zero-filled to three digits",
         review::ReviewKind::AerobicOverview,
         [](DayEntry& d) { weigh(d, 95, 43.09f); },
         {"12/19     095                                                          "}},
        {"one exercise, in the second entry",
         ReviewKind::AerobicOverview,
         [](DayEntry& d) {
             weigh(d, 165, 74.84f);
             // The first entry is unused, yet the overview must name the exercise, so looking at
             // the first entry alone is not enough.
             chart::write_exercise_entry(d, 2, GOLF);
         },
         {"12/19     165    Golf                                                  "}},
        {"two exercises",
         ReviewKind::AerobicOverview,
         [](DayEntry& d) {
             weigh(d, 165, 74.84f);
             chart::write_exercise_entry(d, 1, RUN);
             chart::write_exercise_entry(d, 3, GOLF);
             chart::set_text(d.note, NOTE);
         },
         {"12/19     165  * multiple *    Worked on my breathing                  "}},
        {"distance in miles, calories",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) { chart::write_exercise_entry(d, 1, RUN); },
         {"12/19  Running                 15.0  00:24:00       3.0   300 Calories "}},
        {"distance in kilometres",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) { chart::write_exercise_entry(d, 1, RUN); },
         {"12/19  Running                 15.0  00:24:00       4.8   300 Calories "},
         1,
         0},
        {"yards shown as metres",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             // 1000 yards are 914.4 metres. The record carries both, and the metric setting picks
             // the second as it stands.
             chart::write_exercise_entry(d, 1, {4, 1200, 1000.0f, 914.4f, 7.5f, 0});
         },
         {"12/19  Swimming                 7.5  00:20:00     914.4   150 Calories "},
         1,
         0},
        {"holes",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) { chart::write_exercise_entry(d, 1, GOLF); },
         {"12/19  Golf                     4.5  02:20:00              9 Holes     "}},
        {"steps a minute",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             chart::write_exercise_entry(d, 1, {25, 600, 0, 0, 3.0f, 90.0f});
         },
         {"12/19  Skipping Rope            3.0  00:10:00             90 Steps/Min "}},
        {"round trips, an hour and more",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             // 3909 is 3600 + 5 * 60 + 9, which prints as 01:05:09.
             chart::write_exercise_entry(d, 1, {28, 3909, 0, 0, 12.0f, 8.0f});
         },
         {"12/19  Stair Climbing          12.0  01:05:09              8 Trips/Min "}},
        {"treadmill grade and speed, metric ignored",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             // For this exercise the first distance value is the grade and the last value the
             // speed, printed as 5% Elv and 7 Miles/Hr. The metric setting must not pick the other
             // distance value, which is 0 here.
             chart::write_exercise_entry(d, 1, {36, 1800, 5.0f, 0, 9.5f, 7.0f});
         },
         {"12/19  Treadmill Running        9.5  00:30:00    5% Elv    7 Miles/Hr  "},
         1,
         0},
        {"own units whatever the distance system",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             // The 99.0 in the metric place is a marker: the row must show 12.0 although
             // kilometres are set, so a wrong choice would be seen at once.
             chart::write_exercise_entry(d, 1, {44, 2700, 12.0f, 99.0f, 2.5f, 0});
         },
         {"12/19     <Personal Option>     2.5  00:45:00      12.0    50 Calories "},
         1,
         0},
        {"nothing measured",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             chart::write_exercise_entry(d, 1, {24, 0, 0, 0, 0, 0});
         },
         {"12/19  Aerobic Dancing                                                 "}},
        {"first and third entries",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) {
             chart::write_exercise_entry(d, 1, RUN);
             // The second entry stays unused and makes no row, so the third follows the first
             // directly, with spaces in the place of the date.
             chart::write_exercise_entry(d, 3, GOLF);
         },
         {"12/19  Running                 15.0  00:24:00       3.0   300 Calories ",
          "       Golf                     4.5  02:20:00              9 Holes     "}},
        {"only the second entry",
         ReviewKind::AerobicDetails,
         [](DayEntry& d) { chart::write_exercise_entry(d, 2, GOLF); },
         {"12/19                                                                  ",
          "       Golf                     4.5  02:20:00              9 Holes     "}},
        {"strategy marks, day first",
         ReviewKind::StrategyChecks,
         [](DayEntry& d) {
             weigh(d, 171, 77.57f);
             // Bits 0, 2 and 7 are set, so places 1, 3 and 8 carry the mark, character 0xFB. In
             // the expected text a dot or a space follows each mark; a hex digit there would
             // become part of the escape.
             d.strategies = 0x85;
             chart::set_text(d.note, NOTE_39);
         },
         {"19/12     171       \xfb.\xfb....\xfb    Ran the ridge trail in the fog, 5 miles"},
         1,
         1,
         1},
    };
    return cases;
}

TEST_F(Reviews, RowTextsOfEveryKindAndUnit) {
    for (const RowCase& c : row_cases()) {
        // Each case starts without a record, or the exercises and the note of the case before
        // would show up in its rows. A null fill leaves the day that way.
        chart::current.days[DEC_19].reset();
        if (c.fill) c.fill(record_on(DEC_19));
        chart::settings.weight_english = static_cast<std::uint8_t>(c.weight_english);
        chart::settings.distance_english = static_cast<std::uint8_t>(c.distance_english);
        chart::settings.date_intl = static_cast<std::uint8_t>(c.date_intl);
        EXPECT_EQ(rows_of(c.kind, DEC_19), c.rows) << c.what;
    }
    EXPECT_EQ(ui::rows_in_use(), 0);
}

TEST_F(Reviews, ActivityLevelNamesFillElevenPlaces) {
    const char* names[] = {"           ", "Comatose   ", "Slacker    ", "Active     ",
                           "In Training", "Super Star ", "           "};
    // Levels 0 and 6 lie outside the five names and must give eleven spaces, so that the note
    // after them keeps its column.
    for (int level = 0; level <= 6; ++level) {
        record_on(DEC_19).activity = static_cast<std::int16_t>(level);
        EXPECT_EQ(rows_of(ReviewKind::DailyActivities, DEC_19).at(0).substr(17, 11), names[level]) << level;
    }
}

TEST_F(Reviews, ExerciseCodeOutsideTheCatalogueIsClearedAndShownAsNotInUse) {
    DayEntry& d = record_on(DEC_19);
    // 46 and 99 are not in the catalogue. The gathering makes rows for them and also sets them to
    // 0 in the chart's own record, so the two calls of rows_of differ: three rows first, two
    // afterwards.
    chart::write_exercise_entry(d, 1, {46, 600, 0, 0, 3.0f, 0});
    chart::write_exercise_entry(d, 2, {99, 600, 0, 0, 3.0f, 0});
    chart::write_exercise_entry(d, 3, GOLF);
    EXPECT_EQ(
        rows_of(ReviewKind::AerobicDetails, DEC_19),
        (std::vector<std::string>{
            "12/19                                                                  ", std::string(71, ' '),
            "       Golf                     4.5  02:20:00              9 Holes     "}));
    EXPECT_EQ(d.ex1_code, 0);
    EXPECT_EQ(d.ex2_code, 0);
    EXPECT_EQ(d.ex3_code, 14);
    // One row carries the date for the unused first entry and one carries Golf.
    EXPECT_EQ(rows_of(ReviewKind::AerobicDetails, DEC_19).size(), 2u)
        << "the next gathering makes no row for it";
}

TEST_F(Reviews, LargestChartEveryRowPresentAndInOrder) {
    for (int day = 1; day <= 366; ++day) {
        DayEntry& d = record_on(day);
        chart::write_exercise_entry(d, 1, RUN);
        chart::write_exercise_entry(d, 2, GOLF);
        chart::write_exercise_entry(d, 3, {25, 600, 0, 0, 3.0f, 90.0f});
    }
    ASSERT_TRUE(review::review_gather(review::reviews.day_to_row.data(), ReviewKind::AerobicDetails));
    ASSERT_EQ(review::reviews.review_row_count, 1098);
    EXPECT_EQ(ui::rows_in_use(), 1098);
    for (int day = 1; day <= 366; ++day) {
        const int first = review::reviews.day_to_row[static_cast<std::size_t>(day)];
        // Three rows for each earlier day put day 2 at row 3 and day 366 at row 1095, which with
        // its own three rows makes the 1098 counted above.
        ASSERT_EQ(first, 3 * (day - 1)) << day;
        int month = 0, mday = 0;
        chart::day_to_date(day, 1992, month, mday);
        char date[8];
        std::snprintf(date, sizeof date, "%2d/%2d", month, mday);
        EXPECT_EQ(row(first).substr(0, 14), std::string(date) + "  Running") << day;
        EXPECT_EQ(row(first + 1).substr(0, 11), "       Golf") << day;
        EXPECT_EQ(row(first + 2).substr(0, 20), "       Skipping Rope") << day;
    }
    review::review_free_rows();
    EXPECT_EQ(ui::rows_in_use(), 0);
    EXPECT_EQ(review::reviews.review_row_count, 0);
    EXPECT_EQ(headless().beeps(), 0);

    // A row someone else left behind is warned of with three bells.
    ui::alloc_row(ui::LIST_SLOTS - 1);
    review::review_free_rows();
    EXPECT_EQ(headless().beeps(), 3);
    // review_free_rows warns of this row but leaves it in use, so the test has to free it itself.
    ui::free_row(ui::LIST_SLOTS - 1);
}

TEST_F(Reviews, FrameTitlesAndHeadingsOfTheFourKinds) {
    // heading_col counts from the inside of the frame, which begins at screen column 3: ENERGY at
    // 18 stands at screen column 21.
    struct Case {
        ReviewKind kind;
        const char* title;
        int heading_col;
        const char* heading;
        const char* border;
    } cases[] = {
        {ReviewKind::DailyActivities, " Average Physical Activity Level ", 18, "ENERGY",
         " F1: Help   ESC: Cancel "},
        {ReviewKind::AerobicOverview, " Aerobic Exercise Overview ", 18, "AEROBICS",
         " F1: Help   ESC: Cancel "},
        {ReviewKind::AerobicDetails, " Aerobic Exercise Review ", 12,
         "AEROBICS           POINTS   TIME   DISTANCE*RATE*REPS*OTHER", " F1: Help   ESC: Cancel "},
        {ReviewKind::StrategyChecks, " Tactics, Stretching, Other Routines, and ... ", 21, "12345678",
         " F1: Help   F10: Displays Strategies   ESC: Cancel "},
    };
    chart::set_current_date(6, 15);
    // Frame inside from screen row 3, column 3.
    for (const Case& c : cases) {
        for (int english : {1, 0}) {
            chart::settings.weight_english = static_cast<std::uint8_t>(english);
            keys({Step::check([&] {
                      const std::string top = plat::screen_text(2, 0, 80);
                      EXPECT_NE(top.find(c.title), std::string::npos) << dump();
                      EXPECT_EQ(plat::screen_text(4, 5, 4), "1992");
                      EXPECT_EQ(plat::screen_text(4, 3 + c.heading_col,
                                                  static_cast<int>(std::string(c.heading).size())),
                                c.heading);
                      const std::string weight = english ? "LBS" : "KILOS";
                      const bool has_weight = c.kind != ReviewKind::AerobicDetails;
                      // Comparing two truth values lets one check cover both outcomes: the weight
                      // heading must be there in three kinds and missing in the exercise details.
                      // KILOS begins one column further left than LBS.
                      EXPECT_EQ(
                          plat::screen_text(4, english ? 14 : 13, static_cast<int>(weight.size())) == weight,
                          has_weight);
                      EXPECT_EQ(plat::screen_text(4, 43, 14) == "PROGRESS NOTES", has_weight);
                      EXPECT_EQ(plat::screen_text(20, 11, 58),
                                "Move cursor bar with Arrows, Home, End, PageUp and PageDn.");
                      EXPECT_NE(plat::screen_text(21, 0, 80).find(c.border), std::string::npos);
                      EXPECT_EQ(plat::screen_text(testing_support::STATUS_ROW, 0, 58),
                                " RETURN: zooms on highlighted day for details and editing.");
                      EXPECT_EQ(plat::attr_at(4, 5), ui::colours.bar);
                      EXPECT_EQ(plat::attr_at(2, 2), ui::colours.bright_bar);
                      EXPECT_EQ(list_row(0).substr(0, 5), " 6/15") << "opens with the current day on top";
                      EXPECT_EQ(bar_row(), 0);
                  }),
                  key::ESC});
            review::review_show(c.kind);
            EXPECT_EQ(ui::rows_in_use(), 0);
            EXPECT_EQ(plat::kit_open_windows(), 0);
        }
    }
}

TEST_F(Reviews, StrategiesWindowOnF10InKindFourOnly) {
    chart::set_text(chart::current.strategies[7], "Lights out by eleven");
    keys({key::F10, Step::check([] {
              EXPECT_NE(plat::screen_text(6, 0, 80).find(" Personal Strategies "), std::string::npos)
                  << dump();
              // Strategy 1 stands on screen row 8, so strategies[7], the eighth, is on row 7 + 8 =
              // 15.
              EXPECT_EQ(plat::screen_text(7 + 8, 36, 20), "Lights out by eleven");
              EXPECT_TRUE(testing_support::screen_has("Press Any Key to Continue"));
          }),
          "x", Step::check([] { EXPECT_FALSE(testing_support::screen_has("Personal Strategies")); }),
          key::ESC});
    review::review_show(ReviewKind::StrategyChecks);
    // In another kind the key must do nothing, and the ESC after it must still reach the list and
    // end the review.
    keys({key::F10, Step::check([] { EXPECT_FALSE(testing_support::screen_has("Personal Strategies")); }),
          key::ESC});
    review::review_show(ReviewKind::DailyActivities);
}

TEST_F(Reviews, EndsOfTheYearInLeapAndCommonYears) {
    for (int year : {1992, 1993}) {
        chart_year(year);
        const int last = year == 1992 ? 366 : 365;
        chart::set_current_day(last);  // 31 December
        keys({Step::check([] {
                  // A full window needs 14 rows, so the list can begin no later than 31 - 13 = 18
                  // December, even when the current day is the last of the year.
                  EXPECT_EQ(list_row(0).substr(0, 5), "12/18") << "clamped: 18 to 31 December\n" << dump();
                  EXPECT_EQ(list_row(13).substr(0, 5), "12/31");
                  EXPECT_EQ(bar_row(), 0) << "the bar stays on the first window row";
              }),
              key::END, key::DOWN, key::PGDN, Step::check([] {
                  // The same check serves both years. In 1993 there is no day 366, and END, DOWN
                  // and PGDN together must not bring up a row after 12/31.
                  EXPECT_EQ(list_row(13).substr(0, 5), "12/31") << "the 366th row is not shown\n" << dump();
                  EXPECT_EQ(list_row(12).substr(0, 5), "12/30");
                  EXPECT_EQ(bar_row(), 13);
              }),
              key::HOME, Step::check([] {
                  EXPECT_EQ(list_row(0).substr(0, 5), " 1/ 1");
                  EXPECT_EQ(bar_row(), 0);
              }),
              key::ESC});
        review::review_show(ReviewKind::DailyActivities);
        EXPECT_EQ(ui::rows_in_use(), 0) << year;
    }
}

TEST_F(Reviews, ChartWithoutRecordsShowsOnlyDates) {
    chart::set_current_date(1, 1);
    keys({Step::check([] {
              for (int r = 0; r < LIST_ROWS; ++r) {
                  char date[8];
                  // The % 100 keeps the number to two digits, so the five characters and the
                  // closing null fit into the eight bytes.
                  std::snprintf(date, sizeof date, " 1/%2d", (r + 1) % 100);
                  EXPECT_EQ(list_row(r), std::string(date) + std::string(66, ' ')) << r;
              }
          }),
          key::ESC});
    review::review_show(ReviewKind::AerobicOverview);
    EXPECT_EQ(ui::rows_in_use(), 0);
}

// A rich three weeks around 15 June, far from the ends of the year where the
// list is clamped: weights every day, a second entry on odd days of the year.
constexpr int JUN_15 = 167;

// Fills part of the chart so that a day can be opened from the list, changed in the daily entry
// screen and looked for in the list on return.
class ReviewFlow : public Reviews {
  protected:
    void SetUp() override {
        Reviews::SetUp();
        exercise::reset_field_texts();
        chart::set_current_day(JUN_15);
        // Days 158 to 176 are 6 to 24 June. 15 June is day 167, an odd number, so the details show
        // it in two rows, Running and Golf; 16 June has one row and 17 June two again.
        for (int day = JUN_15 - 9; day <= JUN_15 + 9; ++day) {
            DayEntry& d = record_on(day);
            // 167 % 3 is 2, so 15 June weighs 162, and neighbouring days differ. The kilograms
            // stay 0, as these tests show pounds.
            weigh(d, 160 + day % 3, 0);
            chart::write_exercise_entry(d, 1, RUN);
            if (day % 2) chart::write_exercise_entry(d, 2, GOLF);
        }
    }
};

TEST_F(ReviewFlow, AddedExerciseShowsAtOnceAndTheBarStaysOnTheDay) {
    const std::string jun15 = " 6/15  Running                 15.0  00:24:00       3.0   300 Calories ";
    const std::string golf = "       Golf                     4.5  02:20:00              9 Holes     ";
    const std::string swim = "       Swimming                 7.7  00:20:00     800.0   154 Calories ";
    keys({Step::check([&] {
              EXPECT_EQ(list_row(0), jun15) << dump();
              EXPECT_EQ(list_row(1), golf);
              EXPECT_EQ(list_row(2).substr(0, 5), " 6/16");
          }),
          key::DOWN, key::RET,  // the second row of 15 June opens that day
          Step::check([] { EXPECT_TRUE(testing_support::screen_has("Monday June 15, 1992")) << dump(); }),
          // Third entry: Swimming, 800 yards in 20 minutes, points as offered.
          daily_menu::AEROBIC_ITEM, key::RET, aerobic_menu::THIRD_ENTRY_ITEM, key::RET, "sw", key::RET, "800",
          key::RET, "002000", key::RET, key::RET, key::RET, key::ESC, key::ESC, Step::check([&] {
              const int bar = bar_row();
              // The day was opened from its second row at the top of the window, but comes back
              // with the bar on its first row, at window row 14 / 2 = 7.
              ASSERT_EQ(bar, LIST_ROWS / 2) << "the day opened comes back in the middle\n" << dump();
              EXPECT_EQ(list_row(bar), jun15);
              EXPECT_EQ(list_row(bar + 1), golf);
              // 7.7 points at 20 calories each make 154. This row did not exist when the day was
              // opened, so the rows must have been gathered again on return.
              EXPECT_EQ(list_row(bar + 2), swim) << dump();
              EXPECT_EQ(list_row(bar + 3).substr(0, 5), " 6/16");
          }),
          key::ESC});
    review::review_show(ReviewKind::AerobicDetails);
    EXPECT_EQ(chart::current.days[JUN_15]->ex3_code, 4);
    EXPECT_TRUE(chart::current.chart_changed);
    EXPECT_EQ(ui::rows_in_use(), 0);
    EXPECT_EQ(review::reviews.review_row_count, 0);
    EXPECT_EQ(plat::kit_open_windows(), 0);
}

TEST_F(ReviewFlow, ChangedWeightAndAnotherDayShowOnReturn) {
    // Kind 1: the changed day's row is rebuilt; the screen's last day is shown
    // in the middle with the bar on it.
    keys({key::RET, daily_menu::WEIGHT_ITEM, key::RET, "158", key::RET, daily_menu::YESTERDAY_ITEM, key::RET,
          daily_menu::WEIGHT_ITEM, key::RET, "157", key::RET, key::ESC, Step::check([] {
              const int bar = bar_row();
              ASSERT_EQ(bar, LIST_ROWS / 2) << dump();
              // The list follows the day last open in the entry screen, 14 June, and not the one
              // it was entered from. Both weights were changed, so rebuilding one row would not be
              // enough.
              EXPECT_EQ(list_row(bar).substr(0, 13), " 6/14     157");
              EXPECT_EQ(list_row(bar + 1).substr(0, 13), " 6/15     158");
          }),
          key::ESC});
    review::review_show(ReviewKind::DailyActivities);
    EXPECT_EQ(chart::current.days[JUN_15]->weight_lb, 158);
    EXPECT_EQ(chart::cal.current_day, JUN_15 - 1);
}

TEST_F(ReviewFlow, DayFirstDatesOpenTheDayShown) {
    chart::settings.date_intl = 1;
    // The 25th cannot be a month, so a mix-up of day and month in the text 25/ 6 cannot pass by
    // chance.
    chart::set_current_date(6, 25);
    keys({Step::check([] { EXPECT_EQ(list_row(0).substr(0, 5), "25/ 6") << dump(); }), key::RET,
          Step::check([] { EXPECT_TRUE(testing_support::screen_has("Thursday 25 June 1992")) << dump(); }),
          key::ESC, key::ESC});
    review::review_show(ReviewKind::AerobicOverview);
    EXPECT_EQ(chart::cal.current_month, 6);
    EXPECT_EQ(chart::cal.current_mday, 25);
}

TEST_F(ReviewFlow, ErasingADayInKindThreeDropsItsRows) {
    keys({key::DOWN, key::DOWN, key::RET, daily_menu::ERASE_ITEM, key::RET, confirm_menu::YES_ITEM, key::RET,
          key::ESC, Step::check([] {
              const int bar = bar_row();
              ASSERT_EQ(bar, LIST_ROWS / 2) << dump();
              // A day without a record keeps one row with its date. 17 June moves up to the next
              // row, so no row of the erased day is left between them.
              EXPECT_EQ(list_row(bar), " 6/16" + std::string(66, ' '));
              EXPECT_EQ(list_row(bar + 1).substr(0, 14), " 6/17  Running");
          }),
          key::ESC});
    review::review_show(ReviewKind::AerobicDetails);
    EXPECT_EQ(chart::current.days[JUN_15 + 1], nullptr);
}

TEST_F(Reviews, ListRowsEmptyOnEveryWayOut) {
    // A row that cannot be allocated: the message, then back to the caller.
    ui::refuse_rows_after(100);
    keys({Step::check([] {
              EXPECT_TRUE(testing_support::screen_has("Not enough memory to create Chart Entry Day."))
                  << dump();
          }),
          "x"});
    // A year needs at least 366 rows, so the refusal after 100 stops the gathering partway. The
    // rows made until then must be given back, which the next check proves.
    review::review_show(ReviewKind::DailyActivities);
    EXPECT_EQ(ui::rows_in_use(), 0);
    EXPECT_EQ(plat::kit_open_windows(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);
    ui::refuse_rows_after(-1);

    // The list window refused (frame and progress open): the message, the review
    // runs blind until ESC.
    plat::kit_refuse_after(2);
    keys({Step::check([] {
              EXPECT_TRUE(testing_support::screen_has("*Not enough system memory to continue!")) << dump();
          }),
          "x", key::ESC});
    review::review_show(ReviewKind::StrategyChecks);
    // -1 ends the refusal; left on, it would reach into the part below, which needs its windows.
    plat::kit_refuse_after(-1);
    EXPECT_EQ(ui::rows_in_use(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);

    // Kind 3 gathering again after a change, with no memory for its rows: the
    // day screen goes on, and leaving it ends the review.
    chart::set_current_date(6, 15);
    record_on(JUN_15).weight_lb = 150;
    // The refusal is switched on by a check step after RET has opened the day. The first gathering
    // thus succeeds and a later one fails; switched on before the run, it would stop the review
    // before a day could be opened.
    keys({key::RET, Step::check([] { ui::refuse_rows_after(10); }), daily_menu::WEIGHT_ITEM, key::RET, "151",
          key::RET, key::ESC, "x"});
    review::review_show(ReviewKind::AerobicDetails);
    ui::refuse_rows_after(-1);
    EXPECT_EQ(ui::rows_in_use(), 0);
    // The new weight must be kept although the rows could not be gathered again.
    EXPECT_EQ(chart::current.days[JUN_15]->weight_lb, 151);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_EQ(plat::kit_open_windows(), 0);
}
}  // namespace
