// The exercise entry dialogs driven by scripted keys over a day record in memory:
// the detail dialog's fields, conversions, points and storing, the aerobic menu,
// the picker and the Personal Option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model.h"
#include "exercise/catalogue.h"
#include "exercise/entry_dialogs.h"
#include "exercise/field_texts.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/messages.h"

using chart::DayEntry;
using chart::ExerciseEntry;
using exercise::PointsMethod;
using plat::Step;
using testing_support::HeadlessTest;
using testing_support::STATUS_ROW;

namespace {
// Drives the dialogs from start to end without a user. A test queues keys and Step::check
// callbacks first, then calls the dialog, which consumes the queue; a callback looks at the screen
// as it stands between two keys, and the return value and the day record are checked afterwards.
// Entries are numbered from 1 and live in the fixture's day record. Besides that record the
// dialogs share field texts, unit texts, chart settings and the current chart, so within a test
// the order of dialog calls matters.
constexpr int RUNNING = 3, GOLF = 14, BOXING = 7, TREADMILL_WALK = 35, PERSONAL = 44;

// Screen positions of the detail dialog (frame at row 2, column 33).
constexpr int DETAIL_TOP = 3, DETAIL_LEFT = 34;
// The aerobic window (borderless at row 12, column 32): entry n's two rows.
int name_row(int entry) { return 12 + 3 * entry - 2; }
// Entries are three rows apart: entry 1 has its name on row 13 and its figures on row 14, entry 3
// on rows 19 and 20.
int figures_row(int entry) { return name_row(entry) + 1; }
constexpr int AEROBIC_LEFT = 32;

// A row of the aerobic window from column `from` to 45, with texts at their columns.
struct At {
    // Counted from the window's left edge, not from `from`, and must not be less than `from`.
    int col;
    const char* text;
};
// Builds the exact expected row: blanks from column `from` to 45, overlaid with the texts.
// Comparing whole rows this way also catches leftovers of earlier drawing between the texts.
std::string window_line(int from, std::initializer_list<At> texts) {
    std::string line(46 - from, ' ');
    for (const At& t : texts) line.replace(t.col - from, std::string(t.text).size(), t.text);
    // A text may run past column 45, which makes the string grow. "Duration  " at column 37 needs
    // ten cells but has nine, so its last blank is dropped here.
    line.resize(46 - from);  // cut at the window's edge
    return line;
}

// `text` blank-padded to `n` columns.
std::string window_text(const char* text, int n) {
    // resize pads a short text and would also cut one longer than n.
    std::string t(text);
    t.resize(static_cast<std::size_t>(n), ' ');
    return t;
}

ExerciseEntry entry_of(const DayEntry& d, int n) {
    ExerciseEntry e;
    chart::read_exercise_entry(d, n, e);
    return e;
}

// Compares the whole stored entry, including values the dialog does not show. The expectations are
// non-fatal, so one call reports each differing field, labelled with `what`.
void expect_same(const ExerciseEntry& a, const ExerciseEntry& b, const char* what) {
    EXPECT_EQ(a.code, b.code) << what;
    EXPECT_EQ(a.time, b.time) << what;
    EXPECT_FLOAT_EQ(a.dist, b.dist) << what;
    EXPECT_FLOAT_EQ(a.dist_m, b.dist_m) << what;
    EXPECT_FLOAT_EQ(a.points, b.points) << what;
    EXPECT_FLOAT_EQ(a.rate, b.rate) << what;
}

// Fixture with a day record of its own for each test, as GoogleTest builds a new fixture object
// per test. The helpers call the detail dialog and write or read entries of that record.
class ExerciseDialogs : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Connects the field kit to the Entry Error and Entry Help boxes that several tests look
        // for on the screen.
        plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
        // Miles and yards are the starting point; tests of metric charts set this to 0 themselves.
        chart::settings.distance_english = 1;
    }
    // Works out the dialog's arguments from the code. The Personal Option needs its own condition
    // because has_distance(44) is false although its dialog has an amount field, stored in dist.
    // The result is 1 when the entry was stored and 0 when the dialog was left.
    int detail(int entry, int code) {
        const PointsMethod m = exercise::points_method(code);
        return exercise::exercise_detail(day, entry, code,
                                         exercise::has_distance(code) || m == PointsMethod::Personal,
                                         exercise::has_rate(code), m);
    }
    void store(int n, ExerciseEntry e) { chart::write_exercise_entry(day, n, e); }
    // The detail dialog's text at window row r, column c.
    static std::string detail_text(int r, int c, int n) {
        return plat::screen_text(DETAIL_TOP + r, DETAIL_LEFT + c, n);
    }
    DayEntry day{};
};

// Values in field order: code, seconds, miles, kilometres, points, rate. They belong together: 3
// miles are 4.8279 km, and 3 miles in 24:00 score 17.0 points.
const ExerciseEntry RUN_3_MILES{RUNNING, 24 * 60, 3.0f, 4.8279f, 17.0f, 0.0f};
}  // namespace

TEST_F(ExerciseDialogs, RunningInAMetricChartStoresBothUnitsAndTheOfferedPoints) {
    // Must be set before the dialog opens, since it decides the distance prompt and which unit is
    // typed.
    chart::settings.distance_english = 0;
    keys({Step::check([&] {
              EXPECT_EQ(detail_text(1, 5, 31), "Distance (kilometers)     _____") << dump();
              EXPECT_EQ(plat::screen_row(2).find(" Running "), 50u) << "title centred" << dump();
          }),
          "5.0", key::RET, "003000", key::RET,
          Step::check([&] { EXPECT_EQ(detail_text(3, 31, 5), "15.0_") << "14.98 offered as 15.0"; }),
          key::RET, Step::check([&] {
              // The calories follow the points in the field, not the unrounded result: 15.0 points
              // give 300, while 14.98 would give 299.
              EXPECT_EQ(detail_text(4, 32, 4), " 300") << dump();
              EXPECT_NE(plat::screen_row(18).find("Press ENTER to Accept, any other key to Edit"),
                        std::string::npos)
                  << dump();
          }),
          key::RET});
    EXPECT_EQ(detail(1, RUNNING), 1);
    const ExerciseEntry e = entry_of(day, 1);
    EXPECT_EQ(e.code, RUNNING);
    // The duration is typed as six digits, hours, minutes and seconds: "003000" is 30 minutes, or
    // 1800 seconds.
    EXPECT_EQ(e.time, 1800);
    // dist holds miles whatever unit was typed, so the 5.0 km become about 3.107 miles here and
    // stay as typed in dist_m.
    EXPECT_NEAR(e.dist, 3.107, 0.001);
    EXPECT_FLOAT_EQ(e.dist_m, 5.0f);
    EXPECT_FLOAT_EQ(e.points, 15.0f);
    EXPECT_STREQ(exercise::units.english, "mi");
}

TEST_F(ExerciseDialogs, SwimmingDerivesTheOtherUnit) {
    struct Case {
        int english;
        const char* prompt;
        // dist is in yards and dist_m in metres for this kind.
        float dist, dist_m, points;
    } cases[] = {
        {1, "Distance (yards)          ", 1000.0f, 914.4f, 12.4f},   // 12.42 offered as "12.4"
        {0, "Distance (meters)         ", 1093.6f, 1000.0f, 14.9f},  // 14.93
    };
    for (const Case& c : cases) {
        // The same typed "1000" means yards in the first pass and metres in the second.
        chart::settings.distance_english = static_cast<std::uint8_t>(c.english);
        keys({Step::check([&] { EXPECT_EQ(detail_text(1, 5, 26), c.prompt) << dump(); }), "1000", key::RET,
              "002000", key::RET, key::RET, key::RET});
        EXPECT_EQ(detail(2, 4), 1);
        const ExerciseEntry e = entry_of(day, 2);
        EXPECT_NEAR(e.dist, c.dist, 0.01) << c.prompt;
        EXPECT_NEAR(e.dist_m, c.dist_m, 0.01) << c.prompt;
        // Scoring goes by yards: 1000 yards in 20:00 give 12.42, and 1000 metres, taken as 1093.6
        // yards, give 14.93. The stored points are the one-decimal text the field offered.
        EXPECT_FLOAT_EQ(e.points, c.points) << c.prompt;
        EXPECT_STREQ(exercise::units.metric, "m");
    }
}

TEST_F(ExerciseDialogs, TreadmillKeepsItsElevationInDist) {
    chart::settings.distance_english = 0;
    // A Running entry is stored first so that the checks can tell replaced values from those left
    // over.
    store(1, RUN_3_MILES);
    keys({Step::check([&] {
              // The speed stays in mph although the chart is metric.
              EXPECT_EQ(detail_text(1, 5, 12), "Speed (mph) ");
              EXPECT_EQ(detail_text(1, 25, 9), "Elev (%) ") << dump();
          }),
          "4.0", key::RET, "10", key::RET, "003000", key::RET, key::RET, key::RET});
    EXPECT_EQ(detail(1, TREADMILL_WALK), 1);
    const ExerciseEntry e = entry_of(day, 1);
    EXPECT_FLOAT_EQ(e.rate, 4.0f);
    // This kind uses dist for the elevation in percent, so dist cannot be read as a distance
    // without looking at the code.
    EXPECT_FLOAT_EQ(e.dist, 10.0f) << "elevation";
    // dist_m still holds the 4.8279 km of the run and says nothing about the treadmill entry.
    EXPECT_FLOAT_EQ(e.dist_m, RUN_3_MILES.dist_m) << "kept from the kind before";
    EXPECT_FLOAT_EQ(e.points, 7.0f);
}

// What a new kind keeps of the entry's stored values.
TEST_F(ExerciseDialogs, ANewKindKeepsWhatItsDialogDoesNotShow) {
    // Golf stores its 18 holes in rate and has no distance.
    const ExerciseEntry golf_18{GOLF, 3600, 0.0f, 0.0f, 3.0f, 18.0f};
    // Each case overwrites a stored entry with another kind. Golf writes rate and leaves the
    // distances; Running writes the distances and leaves rate at 18; Boxing, which has no measure
    // field, sets all three to 0.
    struct Case {
        const char* what;
        ExerciseEntry before;
        int code;
        std::vector<Step> steps;
        ExerciseEntry after;
    } cases[] = {
        {"Running to Golf keeps both distances",
         RUN_3_MILES,
         GOLF,
         {"18", key::RET, "020000", key::RET, key::RET, key::RET},
         {GOLF, 7200, 3.0f, RUN_3_MILES.dist_m, 3.0f, 18.0f}},
        {"Golf to Running keeps the holes in rate",
         golf_18,
         RUNNING,
         {"2.0", key::RET, "001600", key::RET, key::RET, key::RET},
         {RUNNING, 960, 2.0f, 3.2186f, 11.0f, 18.0f}},
        {"Running to Boxing clears every measure",
         RUN_3_MILES,
         BOXING,
         {"001000", key::RET, key::RET, key::RET},
         {BOXING, 600, 0.0f, 0.0f, 4.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty record, so nothing of the previous case can pass for a
        // kept value.
        day = DayEntry{};
        store(1, c.before);
        for (const Step& s : c.steps) headless().add(s);
        EXPECT_EQ(detail(1, c.code), 1) << c.what;
        expect_same(entry_of(day, 1), c.after, c.what);
        // An empty queue shows that the dialog asked for just the scripted keys; a missing field
        // would leave some over.
        EXPECT_EQ(headless().keys_left(), 0u) << c.what;
    }
}

TEST_F(ExerciseDialogs, EscapeAnywhereInTheDialogLeavesTheStoredEntry) {
    // The cases leave at each stage in turn, the last one after a return from the accept box to
    // the fields.
    struct Case {
        const char* where;
        std::vector<Step> steps;
    } cases[] = {
        {"distance field", {"5.0", key::ESC}},
        {"duration field", {"5.0", key::RET, "0030", key::ESC}},
        {"points field", {"5.0", key::RET, "003000", key::RET, "99", key::ESC}},
        {"accept box", {"5.0", key::RET, "003000", key::RET, key::RET, key::ESC}},
        {"second pass", {"5.0", key::RET, "003000", key::RET, key::RET, "e", "4.0", key::ESC}},
    };
    for (const Case& c : cases) {
        day = DayEntry{};
        store(2, RUN_3_MILES);
        for (const Step& s : c.steps) headless().add(s);
        // Entry 2 holds Running while the dialog is opened for code 1, so a write made before
        // acceptance would show in the code as well as in the figures.
        EXPECT_EQ(detail(2, 1), 0) << c.where;
        expect_same(entry_of(day, 2), RUN_3_MILES, c.where);
        EXPECT_EQ(plat::kit_open_windows(), 0) << c.where << ": the dialog is closed";
    }
}

TEST_F(ExerciseDialogs, AnotherKeyAtTheAcceptBoxEditsAgainFromWhatWasTyped) {
    keys({"3.0", key::RET, "002400", key::RET, key::RET, "x", Step::check([&] {
              // The prompt has to be gone once the fields are active again. The "x" itself is used
              // up by the accept box and does not reach the distance field.
              EXPECT_EQ(plat::screen_row(18).find("Press ENTER"), std::string::npos) << dump();
              EXPECT_EQ(detail_text(1, 31, 5), "3.0__");
              EXPECT_EQ(detail_text(2, 28, 8), "00:24:00");
          }),
          "2.0", key::RET, "0016", key::RET, key::RET, key::RET});
    EXPECT_EQ(detail(1, RUNNING), 1);
    const ExerciseEntry e = entry_of(day, 1);
    EXPECT_FLOAT_EQ(e.dist, 2.0f);
    // Four typed digits are enough: "0016" replaces hours and minutes of 00:24:00, and the seconds
    // stay 00, which makes 960 seconds.
    EXPECT_EQ(e.time, 960);
    // 2 miles in 16:00 score 11.0; the first pass had offered the points for 3 miles in 24:00.
    EXPECT_FLOAT_EQ(e.points, 11.0f) << "computed again for the new values";
}

TEST_F(ExerciseDialogs, OutOfLimitValuesBringTheEntryErrorBox) {
    // Makes a check step for the error box. The text pointer is captured by value because the step
    // runs later, inside the dialog, when this call has long returned; string literals live long
    // enough for that.
    auto error_shown = [](const char* text) {
        return Step::check([=] {
            EXPECT_NE(plat::screen_row(8).find(" Entry Error "), std::string::npos) << dump();
            EXPECT_NE(plat::screen_row(10).find(text), std::string::npos) << dump();
        });
    };
    // Stair Climbing at 18 round trips for 20 minutes computes 300 points.
    keys({"18", key::RET, "002000", key::RET, key::RET, error_shown("0 - 200 Points"), ANY_KEY, "200",
          key::RET, key::RET});
    // The computed 300 passes through the points field like typed input, so ENTER on it is
    // refused. After the box closes the field takes 200, the highest value allowed.
    EXPECT_EQ(detail(1, 28), 1);
    EXPECT_FLOAT_EQ(entry_of(day, 1).points, 200.0f);

    // A duration beyond the 16-bit seconds (18:12:15) is refused, not stored as 0.
    keys({"20", key::RET, "200000", key::RET, error_shown("Hrs : Mins : Secs   ex. 01:09:00"), ANY_KEY,
          "010000", key::RET, key::RET, key::RET});
    EXPECT_EQ(detail(2, 28), 1);
    // 20:00:00 would be 72000 seconds, above the 65535 that fit. The field stays active after the
    // error, and the "010000" typed next is what gets stored.
    EXPECT_EQ(entry_of(day, 2).time, 3600);
}

TEST_F(ExerciseDialogs, FieldTextsCarryOverBetweenDialogsAndNeverComeFromTheEntry) {
    // The stored 7.5 miles and 10:00 differ from what is typed below, so the source of a displayed
    // text can be told.
    store(2, ExerciseEntry{RUNNING, 600, 7.5f, 12.07f, 0.0f, 0.0f});
    keys({Step::check([&] { EXPECT_EQ(detail_text(1, 31, 5), "_____") << "fresh run: empty\n"
                                                                      << dump(); }),
          "3.0", key::RET, Step::check([&] { EXPECT_EQ(detail_text(2, 28, 8), "00:00:00") << dump(); }),
          "002400", key::RET, key::ESC});
    // Escape at the points field stores nothing, yet the texts typed so far remain for the next
    // dialog.
    EXPECT_EQ(detail(1, RUNNING), 0);
    keys({Step::check([&] { EXPECT_EQ(detail_text(1, 31, 5), "3.0__") << "not the stored 7.5\n"
                                                                      << dump(); }),
          key::RET,
          Step::check([&] { EXPECT_EQ(detail_text(2, 28, 8), "00:24:00") << "not the stored 10:00"; }),
          key::ESC});
    // Another entry and another kind (code 1), but the same shared distance and duration texts.
    EXPECT_EQ(detail(2, 1), 0);
    // Neither dialog was accepted, and the typed miles are still there.
    EXPECT_EQ(exercise::field_texts.miles, "3.0");
}

// Title, the lines under the fields and the F1 help follow the kind.
TEST_F(ExerciseDialogs, DialogTextsFollowTheKind) {
    // Kinds without a note, here Running and the Personal Option, show two general lines. A note
    // replaces both of them, so Swimming, whose note has one line, leaves row 7 blank.
    struct Case {
        int code;
        const char* title;
        const char* line6;
        const char* line7;
        const char* help;
    } cases[] = {
        {RUNNING, " Running ", "   Time active participation only.",
         "   Do not count breaks, time-outs, etc.", "Computation may require Time/Distance/Frequency/Reps."},
        {GOLF, " Golf ", "Walking only, no motorized carts!", "  Carry or tow your own golf bag.",
         "Computation requires holes played."},
        {4, " Swimming ", "Calculations based on crawl stroke.", "",
         "Computation may require Time/Distance/Frequency/Reps."},
        {PERSONAL, " <Personal Option> ", "   Time active participation only.",
         "   Do not count breaks, time-outs, etc.", "Personal Option:  Enter all relevant values."},
    };
    for (const Case& c : cases) {
        keys({Step::check([&] {
                  // The title is the padded catalogue name cut to its text, with one blank on
                  // either side.
                  EXPECT_NE(plat::screen_row(2).find(c.title), std::string::npos) << dump();
                  // Compared over 39 columns, so text standing behind a short line would fail the
                  // test too.
                  EXPECT_EQ(detail_text(6, 2, 39), window_text(c.line6, 39)) << c.title;
                  EXPECT_EQ(detail_text(7, 2, 39), window_text(c.line7, 39)) << c.title;
              }),
              key::F1, Step::check([&] {
                  EXPECT_NE(plat::screen_row(8).find(" Entry Help "), std::string::npos) << dump();
                  EXPECT_NE(plat::screen_row(10).find(c.help), std::string::npos) << dump();
              }),
              ANY_KEY, key::ESC});
        // The key after the help closes that box, and Escape then leaves the dialog, so the result
        // is 0.
        EXPECT_EQ(detail(1, c.code), 0) << c.title;
    }
}

TEST_F(ExerciseDialogs, DialogWithoutAWindowStoresNothing) {
    plat::kit_refuse_windows(true);
    keys({ANY_KEY});  // the memory message's key
    EXPECT_EQ(detail(1, RUNNING), 0);
    // The refusal is a switch in the kit that stays on until it is turned off.
    plat::kit_refuse_windows(false);
    EXPECT_EQ(entry_of(day, 1).code, 0);
}

TEST_F(ExerciseDialogs, EntryLinesByKind) {
    // In the expected lines the calories are 20 per point, so 17.0 points show as 340. The default
    // entry shows the captions of an empty slot, and Boxing without time and points shows its name
    // over a blank figures row.
    struct Case {
        ExerciseEntry e;
        std::string name_line;     // columns 2..45
        std::string figures_line;  // columns 3..45
    } cases[] = {
        {{},
         window_line(2, {{2, "......................."}, {37, "Calories "}}),
         window_line(3, {{3, "Points     Distance  (metric) "}, {37, "Duration  "}})},
        {{RUNNING, 1440, 3.0f, 4.8279f, 17.0f, 0.0f},
         window_line(2, {{2, "Running"}, {36, " 340 Cals"}}),
         window_line(3, {{3, " 17.0 Pts"}, {15, "   3.0 mi"}, {25, "(4.8 km)"}, {37, "00:24:00"}})},
        {{4, 1200, 1000.0f, 914.4f, 12.4f, 0.0f},
         window_line(2, {{2, "Swimming"}, {36, " 248 Cals"}}),
         window_line(3, {{3, " 12.4 Pts"}, {15, "1000.0 yd"}, {25, "(914.4 m)"}, {37, "00:20:00"}})},
        {{GOLF, 7200, 3.0f, 4.8279f, 3.0f, 18.0f},
         window_line(2, {{2, "Golf"}, {36, "  60 Cals"}}),
         window_line(3, {{3, "  3.0 Pts"}, {15, "    18 Holes        "}, {37, "02:00:00"}})},
        {{TREADMILL_WALK, 1800, 10.0f, 0.0f, 7.0f, 4.0f},
         window_line(2, {{2, "Treadmill Walking"}, {36, " 140 Cals"}}),
         window_line(3, {{3, "  7.0 Pts"}, {15, "     4 mph  10% Elv "}, {37, "00:30:00"}})},
        {{25, 600, 0.0f, 0.0f, 5.0f, 120.0f},
         window_line(2, {{2, "Skipping Rope"}, {36, " 100 Cals"}}),
         window_line(3, {{3, "  5.0 Pts"}, {15, "   120 Steps/Minute "}, {37, "00:10:00"}})},
        {{BOXING, 0, 0.0f, 0.0f, 0.0f, 0.0f}, window_line(2, {{2, "Boxing"}}), window_line(3, {})},
    };
    // Stands in for the aerobic window, at the same place and 46 columns wide, as window_line
    // assumes.
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Plain, 12, 32, 46, 10, ui::colours.label, ui::colours.label);
    for (const Case& c : cases) {
        // The cases share entry 3 and one window, so each drawing must also wipe what the case
        // before left there. The last one checks this best, as its figures row has to be entirely
        // blank.
        store(3, c.e);
        exercise::show_entry_lines(w, day, 3);
        EXPECT_EQ(plat::screen_text(name_row(3), AEROBIC_LEFT + 2, 44), c.name_line);
        EXPECT_EQ(plat::screen_text(figures_row(3), AEROBIC_LEFT + 3, 43), c.figures_line);
    }
    EXPECT_EQ(plat::attr_at(name_row(3), AEROBIC_LEFT + 2), ui::colours.value);
    // Drawing writes the shared duration text. The value comes from the Skipping Rope case with
    // 600 seconds; Boxing, which has no time, left it alone.
    EXPECT_EQ(exercise::field_texts.duration, "00 10 00") << "the last duration shown";
    plat::wn_close(w);
}

// ---- The aerobic menu and the picker ----

TEST_F(ExerciseDialogs, PersonalOptionEntryShowsItsCaloriesOnTheMenuLine) {
    // One run through all levels: the menu opens the picker, the picker the detail dialog, and
    // acceptance leads back to the redrawn menu. There is no formula for this kind, so the points
    // field offers the stored value and 4.0 is typed by hand.
    keys({aerobic_menu::FIRST_ENTRY_ITEM, key::RET,  // Add/Edit 1st Entry
          key::RET,                                  // the picker's first row: the Personal Option
          Step::check([&] { EXPECT_EQ(detail_text(1, 5, 9), "Ex Units ") << dump(); }), "12", key::RET,
          "004500", key::RET,
          Step::check([&] { EXPECT_EQ(detail_text(3, 31, 5), "0.0__") << "stored points kept"; }), "4.0",
          key::RET, key::RET, Step::check([&] {
              EXPECT_EQ(plat::screen_text(name_row(1), AEROBIC_LEFT + 2, 44),
                        window_line(2, {{2, "   <Personal Option>"}, {36, "  80 Cals"}}))
                  << dump();
              // The amount appears with the option's own unit text, and there is no converted
              // value in brackets.
              EXPECT_EQ(plat::screen_text(figures_row(1), AEROBIC_LEFT + 3, 43),
                        window_line(3, {{3, "  4.0 Pts"}, {15, "  12.0 Ex Units   "}, {37, "00:45:00"}}));
          }),
          key::ESC});
    // The menu returns 1 if the day record changed during the visit.
    EXPECT_EQ(exercise::aerobic_menu(day), 1);
    const ExerciseEntry e = entry_of(day, 1);
    EXPECT_EQ(e.code, PERSONAL);
    EXPECT_FLOAT_EQ(e.dist, 12.0f);
    EXPECT_FLOAT_EQ(e.points, 4.0f);

    // On a new visit the line has to be drawn from the record alone: 4.0 points make 80 calories
    // again.
    keys({Step::check([&] {
              EXPECT_EQ(plat::screen_text(name_row(1), AEROBIC_LEFT + 36, 9), "  80 Cals") << dump();
          }),
          key::ESC});
    EXPECT_EQ(exercise::aerobic_menu(day), 0) << "a later visit changes nothing";
}

TEST_F(ExerciseDialogs, PickerEscapeLeavesTheEntryAndTheMenuGoesOn) {
    store(1, RUN_3_MILES);
    keys({aerobic_menu::FIRST_ENTRY_ITEM, key::RET, key::ESC, Step::check([&] {
              EXPECT_EQ(plat::screen_row(4).find("Add / Edit"), std::string::npos) << dump();
              EXPECT_EQ(plat::screen_text(3, 8, 16), "- AEROBIC MENU -");
              // The status line must be the menu's again, as the picker shows a text of its own
              // there.
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 59),
                        "Enter your workout. Program calculates your aerobic points.");
          }),
          key::ESC});
    EXPECT_EQ(exercise::aerobic_menu(day), 0);
    expect_same(entry_of(day, 1), RUN_3_MILES, "after the cancelled picker");
    EXPECT_EQ(plat::kit_open_windows(), 0);
}

TEST_F(ExerciseDialogs, DeletingEntryTwoLeavesOneAndThree) {
    const ExerciseEntry golf{GOLF, 7200, 0.0f, 0.0f, 3.0f, 18.0f};
    const ExerciseEntry boxing{BOXING, 600, 0.0f, 0.0f, 4.0f, 0.0f};
    store(1, RUN_3_MILES);
    // All three slots are filled with different kinds, so a shift of entries would show.
    store(2, golf);
    store(3, boxing);
    // The delete item comes right below the entry's Add/Edit item, hence the DOWN.
    keys({aerobic_menu::SECOND_ENTRY_ITEM, key::DOWN, key::RET,  // Delete 2nd Entry
          Step::check([&] {
              EXPECT_EQ(plat::screen_text(name_row(2), AEROBIC_LEFT + 2, 23), ".......................")
                  << dump();
              EXPECT_EQ(plat::screen_text(name_row(1), AEROBIC_LEFT + 2, 7), "Running");
          }),
          key::ESC});
    EXPECT_EQ(exercise::aerobic_menu(day), 1);
    expect_same(entry_of(day, 1), RUN_3_MILES, "entry 1");
    // A deleted entry equals a default one, with code 0 and zero measures. Entry 3 does not move
    // up, so entry numbers stay valid.
    expect_same(entry_of(day, 2), ExerciseEntry{}, "entry 2");
    expect_same(entry_of(day, 3), boxing, "entry 3");

    keys({aerobic_menu::SECOND_ENTRY_ITEM, key::DOWN, key::RET, key::ESC});
    EXPECT_EQ(exercise::aerobic_menu(day), 0) << "deleting an empty entry changes nothing";
}

TEST_F(ExerciseDialogs, PickerListsTheKindsAndSpeedScrollsToTheTypedName) {
    keys({Step::check([&] {
              EXPECT_NE(plat::screen_row(3).find(" Add / Edit Second Entry "), std::string::npos) << dump();
              EXPECT_EQ(plat::screen_text(5, 26, 14), "Speed scroll -");
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 49),
                        "Select exercise for detail entry and calculation.");
              EXPECT_EQ(plat::screen_text(6, 24, 23), "   <Personal Option>   ");
              EXPECT_EQ(plat::screen_text(7, 24, 23), "Aerial Tennis (singles)");
              EXPECT_EQ(plat::attr_at(7, 24), ui::colours.menu);
          }),
          "ru", Step::check([&] {
              // The typed letters appear in the bar colour behind the prompt, and the list scrolls
              // until the match is its first row, which ENTER then selects.
              EXPECT_EQ(plat::screen_text(5, 42, 2), "ru") << dump();
              EXPECT_EQ(plat::attr_at(5, 42), ui::colours.bar);
              EXPECT_EQ(plat::screen_text(6, 24, 7), "Running");
          }),
          key::RET});
    // The picker returns the list position, not the code: Running has code 3 and position 27, and
    // list_code turns one into the other.
    EXPECT_EQ(exercise::exercise_picker(2), 27);
    EXPECT_EQ(plat::kit_open_windows(), 0);
}

TEST_F(ExerciseDialogs, DefiningThePersonalOptionRenamesItAndMarksTheChart) {
    // Its 600 seconds differ from the five minutes set below, so a redraw that overwrote the
    // shared duration text would leave "00 10 00".
    store(2, ExerciseEntry{PERSONAL, 600, 3.0f, 0.0f, 2.0f, 0.0f});
    // Set from a step, once the menu is running, so that the menu's first drawing cannot replace
    // it.
    keys({Step::check([] { exercise::field_texts.duration = "00 05 00"; }),  // the last one typed
          aerobic_menu::PERSONAL_OPTION_ITEM, key::RET, Step::check([&] {
              EXPECT_NE(plat::screen_row(9).find(" Personal Option "), std::string::npos) << dump();
              EXPECT_EQ(plat::screen_text(11, 35, 21), "Exercise/s: P. Option");
          }),
          "Squats", key::RET, "Squat thrusts", key::RET, "Sets", key::RET, key::RET, Step::check([&] {
              // An entry stores the code and not the name, so existing entries take on the new
              // name when they are redrawn.
              EXPECT_EQ(plat::screen_text(name_row(2), AEROBIC_LEFT + 2, 23), "Squat thrusts          ")
                  << "redrawn with the new name\n"
                  << dump();
              EXPECT_EQ(plat::screen_text(figures_row(2), AEROBIC_LEFT + 15, 16), "   3.0 Sets     ");
          }),
          key::ESC});
    // The definition goes into the chart header, not the day record. The return value therefore
    // stays 0, and chart_changed below is what reports the need to save.
    EXPECT_EQ(exercise::aerobic_menu(day), 0) << "the record did not change";
    const chart::ChartHeader& h = chart::current.header;
    EXPECT_EQ(h.po_defined, 1);
    // Compares just the typed part, leaving the padding of the header fields out of it.
    EXPECT_EQ(chart::text_of(h.po_long).substr(0, 13), "Squat thrusts");
    EXPECT_EQ(chart::text_of(h.po_short).substr(0, 6), "Squats");
    EXPECT_EQ(chart::text_of(h.po_units).substr(0, 4), "Sets");
    EXPECT_EQ(exercise::exercise_name(PERSONAL), "Squat thrusts          ");
    EXPECT_EQ(exercise::exercise_short_name(PERSONAL), "Squats   ");
    EXPECT_TRUE(chart::current.chart_changed) << "the header must be saved with the chart";
    EXPECT_EQ(exercise::field_texts.duration, "00 05 00") << "the redraw leaves the shared texts";
}

TEST_F(ExerciseDialogs, PersonalOptionFormLeftWithEscapeChangesNothing) {
    // Two of the three texts are complete when Escape comes; neither may reach the header or the
    // catalogue.
    keys({"Squats", key::RET, "Squat thrusts", key::ESC});
    EXPECT_EQ(exercise::define_personal_option(), 0);
    EXPECT_EQ(chart::current.header.po_defined, 0);
    EXPECT_EQ(exercise::exercise_name(PERSONAL), chart::DEFAULT_PO_NAME);
    EXPECT_FALSE(chart::current.chart_changed);
}
