// Flow tests of the daily entry screen and its item editors on the headless
// backend: the scratch day's life, day moves, the editors and the exercise summary.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "daily/editors.h"
#include "daily/entry_screen.h"
#include "exercise/catalogue.h"
#include "exercise/field_texts.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

using plat::Step;
using testing_support::HeadlessTest;
using testing_support::STATUS_ROW;
using namespace testing_support::daily_screen;

namespace {
// Character in the mark cell of a checked item, both in the check list window and on the entry
// screen. An unchecked item on the entry screen holds a space there.
constexpr std::uint8_t CHECK = 251;

// Gives each test an empty 1992 chart standing on December 19, with a fresh scratch day and the
// global hooks put back. The screen, the chart and the hooks are all globals, so whatever a test
// changes has to be undone here, or it would leak into the next one.
class DailyEntry : public HeadlessTest {
  protected:
    // The order matters at the end: the scratch day is created after the entry state has been
    // reset, and the date is set after the chart has its year, because December 19 is day 354 in a
    // leap year and day 353 otherwise.
    void SetUp() override {
        HeadlessTest::SetUp();
        daily::reset_entry_state();
        chart::reset_calendar();
        daily::review_hooks = {};
        exercise::reset_field_texts();
        exercise::reset_catalogue();
        plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
        daily::entry.scratch_day = std::make_unique<chart::DayEntry>();
        chart_year(1992);
        chart::set_current_date(12, 19);
    }
    // Tests put their own lambdas into the review hooks and the aerobic menu hook. Both are
    // restored before the base class shuts down, so no later test calls into them.
    void TearDown() override {
        daily::reset_entry_state();
        daily::review_hooks = {};
        daily::aerobic_menu_hook = &exercise::aerobic_menu;
        HeadlessTest::TearDown();
    }
    // Starts an empty chart for the year and clears both change flags, so a flag found set later
    // was set by the screen under test. The current day is left to the caller, who picks it
    // afterwards for the new year.
    static void chart_year(int year) {
        chart::setup_new_chart("Test Chart", year);
        chart::current.chart_changed = false;
        ui::menus_changed = false;
    }
    // Runs the screen from the chart menu on the scripted keys (which must end it).
    void run(std::initializer_list<Step> steps) {
        // The keys are queued first because the screen call returns only once the screen has
        // ended. Checks placed among the steps run while it is still up, which is the one chance
        // to see what it draws before leaving.
        keys(steps);
        daily::daily_entry_screen(0, false, nullptr, 0);
        EXPECT_EQ(headless().keys_left(), 0u) << "the screen ended before the script";
    }
    // Puts a record in the day's slot, or reuses the one there, and fills in its day number and
    // date. It leaves the change flags alone. The reference belongs to the chart and dangles once
    // the slot is emptied, as erasing the day does.
    static chart::DayEntry& record_on(int day) {
        auto& slot = chart::current.days[static_cast<std::size_t>(day)];
        if (!slot) slot = std::make_unique<chart::DayEntry>();
        slot->day = static_cast<std::int16_t>(day);
        chart::day_to_date(day, chart::current.header.year, slot->month, slot->mday);
        // The records are counted anew rather than adding one, so calling this twice for the same
        // day keeps the header right.
        chart::current.header.day_count =
            static_cast<std::int16_t>(chart::count_records(chart::current.days));
        return *slot;
    }
    // Null when the day has no record. The index is the day of the year, with January 1 at 1.
    static chart::DayEntry* slot(int day) { return chart::current.days[static_cast<std::size_t>(day)].get(); }
    static int count() { return chart::current.header.day_count; }
    static std::string row_text(int row) { return plat::screen_text(row, 0, 80); }
    // Searches the full 80 columns, so checks on pop-up boxes depend on the row but not on where
    // in it the text starts.
    static bool row_has(int row, const std::string& s) { return row_text(row).find(s) != std::string::npos; }
};

// The eleven months before December have 335 days in a leap year, and 335 + 19 = 354.
constexpr int DEC_19 = 354;  // in 1992

// Follows one value from the keyboard to the file: typed into the scratch day, hung in the chart
// on leaving, then written by a save.
TEST_F(DailyEntry, WeightOnADayWithoutRecordIsStoredWhenLeaving) {
    // The address is kept so that the test can tell the scratch day being handed over from its
    // contents being copied into a new record.
    chart::DayEntry* first_scratch = daily::entry.scratch_day.get();
    run({daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 19), "150 lbs  ( 68.0 kg)") << dump();
             EXPECT_EQ(plat::attr_at(WEIGHT_ROW, VALUES_COL), ui::colours.value);
             EXPECT_EQ(slot(DEC_19), nullptr) << "stored only when the day is left";
         }),
         key::ESC});
    chart::DayEntry* r = slot(DEC_19);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, first_scratch) << "the scratch day itself is hung in the slot";
    EXPECT_EQ(r->weight_lb, 150);
    // One pound counts as 0.4536 kg, so 150 lb gives 68.04 kg. The screen shows it with one
    // decimal, as 68.0.
    EXPECT_FLOAT_EQ(r->weight_kg, 68.04f);
    EXPECT_EQ(r->day, DEC_19);
    EXPECT_EQ(r->month, 12);
    EXPECT_EQ(r->mday, 19);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(chart::current.chart_changed);
    EXPECT_TRUE(ui::menus_changed) << "the chart went from no values to one day";
    EXPECT_EQ(chart::current.header.min_lb, 150) << "statistics recomputed";
    // The old scratch day now belongs to the chart, so a new, blank one must have taken its place.
    // Sharing one object would let the next edit alter the stored day.
    ASSERT_NE(daily::entry.scratch_day, nullptr);
    EXPECT_NE(daily::entry.scratch_day.get(), r);
    EXPECT_EQ(daily::entry.scratch_day->weight_lb, 0);

    // The saved chart file: the one record right after the strategy lines.
    testing_support::TempDir dir;
    chart::current.file_name = dir.file("FITLEDGR.000");
    chart::save_chart(false);
    auto file = plat::read_file(chart::current.file_name, testing_support::ANY_SIZE);
    ASSERT_TRUE(file.has_value());
    // Guards the raw reads below, which would run past the buffer if the record had not been
    // written.
    ASSERT_GE(file->size(), chart::format::RECORDS_AT + 128);
    const std::uint8_t* rec = file->data() + chart::format::RECORDS_AT;
    // The pounds are a 16-bit number with the low byte first. The shift binds tighter than the OR,
    // so this is rec[10] + 256 * rec[11].
    EXPECT_EQ(rec[10] | rec[11] << 8, 150);
    float kg = 0;
    // The float starts at byte 6 of the record. Copying its four bytes avoids reading a float
    // through a pointer that may not be aligned for one.
    std::memcpy(&kg, rec + 6, 4);
    EXPECT_FLOAT_EQ(kg, 68.04f);
    // A successful save clears the change flag that storing the day had set.
    EXPECT_FALSE(chart::current.chart_changed);
}

// The typed unit is kept exactly and the other is worked out from it. Kilograms to pounds drops
// the fraction: 68 kg is 149.9 lb and becomes 149, and 100.5 kg is 221.6 lb and becomes 221.
// Pounds to kilograms keeps its decimals, as in 80 lb giving 36.288 kg.
TEST_F(DailyEntry, WeightInEitherUnitSetsTheOther) {
    struct Case {
        int english;
        const char* typed;
        int lb;
        float kg;
        const char* shown;
    } cases[] = {
        {1, "150", 150, 68.04f, "150 lbs  ( 68.0 kg)"},
        {0, "68", 149, 68.0f, "149 lbs  ( 68.0 kg)"},
        {0, "100.5", 221, 100.5f, "221 lbs  (100.5 kg)"},
        // The limits themselves are accepted.
        {1, "80", 80, 36.288f, " 80 lbs  ( 36.3 kg)"},
        {1, "700", 700, 317.52f, "700 lbs  (317.5 kg)"},
        {0, "20", 44, 20.0f, " 44 lbs  ( 20.0 kg)"},
        {0, "555", 1223, 555.0f, "1223lbs  (555.0 kg)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Empties the slot so that every case starts on a day without a record, not on the weight
        // stored by the case before it.
        chart::current.days[DEC_19].reset();
        // Decides which unit the field takes: 1 for pounds, 0 for kilograms.
        chart::settings.weight_english = static_cast<std::uint8_t>(c.english);
        run({daily_menu::WEIGHT_ITEM, key::RET, c.typed, key::RET, Step::check([&] {
                 EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 19), c.shown) << dump();
             }),
             key::ESC});
        ASSERT_NE(slot(DEC_19), nullptr);
        EXPECT_EQ(slot(DEC_19)->weight_lb, c.lb);
        EXPECT_FLOAT_EQ(slot(DEC_19)->weight_kg, c.kg);
    }
}

// The fourth digit of 1223 sits in the column that is otherwise blank before "lbs". When 100 kg,
// which is 220 lb, is entered next, that column must be painted blank again or the old 3 would
// stay behind.
TEST_F(DailyEntry, AShorterWeightLeavesNoDigitOfALongerOne) {
    // 555 kilograms are 1223 pounds: four digits, one more than the pounds field takes.
    chart::settings.weight_english = 0;
    run({daily_menu::WEIGHT_ITEM, key::RET, "555", key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 19), "1223lbs  (555.0 kg)") << dump();
         }),
         daily_menu::WEIGHT_ITEM, key::RET, "100", key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 19), "220 lbs  (100.0 kg)") << dump();
         }),
         key::ESC});
}

// The typed values lie just outside the limits: by one pound, or by a tenth of a kilogram. A
// refused value opens the error box and leaves the field open, so the script needs one key for the
// box, one ESC for the field and one for the screen.
TEST_F(DailyEntry, WeightsOutsideTheLimitsAreRefusedWithTheirTexts) {
    struct Case {
        int english;
        const char* typed;
        const char* error;
    } cases[] = {
        {1, "79", "80 - 700 Lbs"},
        {1, "701", "80 - 700 Lbs"},
        {0, "19.9", "20 - 555 Kilos"},
        {0, "555.1", "20 - 555 Kilos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        chart::settings.weight_english = static_cast<std::uint8_t>(c.english);
        run({daily_menu::WEIGHT_ITEM, key::RET, c.typed, key::RET, Step::check([&] {
                 EXPECT_TRUE(row_has(8, " Entry Error ")) << dump();
                 EXPECT_TRUE(row_has(10, c.error)) << dump();
             }),
             "x",  // closes the box; the field is open again
             Step::check([&] { EXPECT_FALSE(row_has(8, " Entry Error ")) << dump(); }), key::ESC, key::ESC});
        // Leaving the field with ESC drops the refused value, so the day counts as untouched and
        // gets no record.
        EXPECT_EQ(slot(DEC_19), nullptr);
        EXPECT_EQ(count(), 0);
        EXPECT_FALSE(chart::current.chart_changed);
    }
}

// Goes to December 20 and back, then opens the weight field and leaves it with ESC. None of this
// is a change, so neither day may receive an empty record.
TEST_F(DailyEntry, MovingAwayFromAnUntouchedDayStoresNothing) {
    run({daily_menu::TOMORROW_ITEM, key::RET, daily_menu::YESTERDAY_ITEM, key::RET, daily_menu::WEIGHT_ITEM,
         key::RET, key::ESC, key::ESC});
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(chart::current.chart_changed);
    EXPECT_FALSE(ui::menus_changed);
    // Looks at every day of the year, since a stray record could have been stored on a day passed
    // through and not just on the one shown at the end.
    for (int d = 1; d <= chart::MAX_DAY; ++d) EXPECT_EQ(slot(d), nullptr) << d;
    EXPECT_EQ(chart::cal.current_day, DEC_19);
}

// The last day depends on the year: 366 in 1992, 365 in 1993. At either end the move leaves the
// day where it is, but the pending edit is still stored, and the screen goes on showing it from
// the record.
TEST_F(DailyEntry, YesterdayAndTomorrowStopAtTheEndsOfTheYear) {
    struct Case {
        int year, day;
        const char* move;
        const char* date_line;
    } cases[] = {
        {1992, 1, daily_menu::YESTERDAY_ITEM, "Wednesday January 1, 1992"},
        {1992, 366, daily_menu::TOMORROW_ITEM, "Thursday December 31, 1992"},
        {1993, 365, daily_menu::TOMORROW_ITEM, "Friday December 31, 1993"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date_line);
        chart_year(c.year);
        chart::set_current_day(c.day);
        // A changed day is still stored on the attempt.
        run({daily_menu::WEIGHT_ITEM, key::RET, "160", key::RET, c.move, key::RET, Step::check([&] {
                 EXPECT_EQ(
                     plat::screen_text(DATE_ROW, VALUES_COL, static_cast<int>(std::strlen(c.date_line))),
                     c.date_line)
                     << dump();
                 EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 3), "160")
                     << "the stored day is shown again";
             }),
             key::ESC});
        EXPECT_EQ(chart::cal.current_day, c.day);
        ASSERT_NE(slot(c.day), nullptr);
        EXPECT_EQ(slot(c.day)->weight_lb, 160);
        // Holds in every case because chart_year begins again with an empty chart.
        EXPECT_EQ(count(), 1);
    }
}

// Covers the two places a day's values can live. Without a record the erase clears the scratch
// day; with one it removes the record from the chart. The last run shows that the confirmation can
// be declined.
TEST_F(DailyEntry, EraseDiscardsScratchEditsAndFreesARecordedDay) {
    // A day without a record: the edits go, nothing is stored.
    run({daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, daily_menu::ERASE_ITEM, key::RET,
         confirm_menu::YES_ITEM, key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 19), "    lbs  (   .  kg)") << dump();
         }),
         key::ESC});
    EXPECT_EQ(slot(DEC_19), nullptr);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(daily::entry.scratch_day->weight_lb, 0);

    // A recorded day: freed at once; new edits on it go into the scratch day.
    chart::DayEntry& r = record_on(DEC_19);
    r.weight_lb = 170;
    r.weight_kg = 77.1f;
    chart::current.chart_changed = false;
    ui::menus_changed = false;
    run({daily_menu::ERASE_ITEM, key::RET, confirm_menu::YES_ITEM, key::RET, Step::check([&] {
             // Checked while the screen is still up: unlike a typed value, which waits until the
             // day is left, an erase takes effect at once.
             EXPECT_EQ(slot(DEC_19), nullptr);
             EXPECT_EQ(count(), 0);
             EXPECT_TRUE(ui::menus_changed) << "no values left";
             EXPECT_TRUE(chart::current.chart_changed);
             EXPECT_EQ(chart::current.header.max_lb, 0) << "statistics recomputed";
             EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 7), "    lbs") << dump();
         }),
         daily_menu::NOTE_ITEM, key::RET, "Back again", key::RET, key::ESC});
    ASSERT_NE(slot(DEC_19), nullptr);
    // Just the start is compared, because the entry field returns the text padded with blanks.
    EXPECT_EQ(chart::text_of(slot(DEC_19)->note).substr(0, 10), "Back again");
    // The 170 lb of the erased record must not come back with the new one, which started from a
    // blank scratch day.
    EXPECT_EQ(slot(DEC_19)->weight_lb, 0);
    EXPECT_EQ(count(), 1);

    // Answering no keeps the day.
    run({daily_menu::ERASE_ITEM, key::RET, confirm_menu::NO_ITEM, key::RET, key::ESC});
    EXPECT_NE(slot(DEC_19), nullptr);
}

// The record already holds level 3, shown as "Active", and the same level is picked again. The
// value stays the same, yet the chart is marked as changed.
TEST_F(DailyEntry, ActivityChoiceAlwaysCountsAsAChange) {
    record_on(DEC_19).activity = 3;
    run({Step::check(
             [&] { EXPECT_EQ(plat::screen_text(WEIGHT_ROW, ACTIVITY_COL, 11), "Active     ") << dump(); }),
         daily_menu::ACTIVITY_ITEM, key::RET, Step::check([&] {
             EXPECT_TRUE(row_has(4, "Physical Style")) << dump();
             EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 56),
                       "Select the best description of the day's activity level.");
         }),
         activity_menu::ACTIVE_ITEM, key::RET, key::ESC});
    EXPECT_TRUE(chart::current.chart_changed);

    chart::current.chart_changed = false;
    run({daily_menu::ACTIVITY_ITEM, key::RET, activity_menu::SUPER_STAR_ITEM, key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(WEIGHT_ROW, ACTIVITY_COL, 11), "Super Star ") << dump();
         }),
         daily_menu::ACTIVITY_ITEM, key::RET, key::ESC, key::ESC});
    // Super Star is level 5, stored by the first choice of this run. The second visit to the menu
    // ends in ESC, so it must survive.
    EXPECT_EQ(slot(DEC_19)->activity, 5) << "ESC in the menu keeps the level";
}

// Typing into the note field replaces the old text as a whole instead of adding to it, but the
// record is touched only on RETURN. ESC redraws the old note and does not mark the chart as
// changed.
TEST_F(DailyEntry, ProgressNoteKeptOnEscapeReplacedOnReturn) {
    chart::set_text(record_on(DEC_19).note, "Felt good");
    run({daily_menu::NOTE_ITEM, key::RET, "Something else", key::ESC,
         Step::check([&] { EXPECT_EQ(plat::screen_text(NOTE_ROW, VALUES_COL, 10), "Felt good ") << dump(); }),
         key::ESC});
    EXPECT_EQ(chart::text_of(slot(DEC_19)->note), "Felt good");
    EXPECT_FALSE(chart::current.chart_changed);

    // Twelve columns are read so that leftovers of "Felt good" behind the shorter "Hi" would show.
    run({daily_menu::NOTE_ITEM, key::RET, "Hi", key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(NOTE_ROW, VALUES_COL, 12), "Hi          ") << dump();
         }),
         key::ESC});
    EXPECT_EQ(chart::text_of(slot(DEC_19)->note).substr(0, 3), "Hi ");
    EXPECT_TRUE(chart::current.chart_changed);
}

// Walks the list through both ways to toggle, the wrap at the top, accepting and cancelling. The
// window works on marks that reach the day on RETURN, so ESC can drop them.
TEST_F(DailyEntry, CheckListKeysWrapAndCancel) {
    // List window framed at row 12, column 20: row i's mark at screen row 13 + i, column 29.
    auto mark = [](int i) { return plat::get_cell(13 + i, 29); };
    // The colour of the row under the cursor is how the test tells where the cursor stands.
    const std::uint8_t cursor = ui::highlight_attr(ui::colours.bar);
    // Items 1 and 2 get marked and the cursor ends on row 3, so three Ups pass rows 2 and 1 and
    // wrap to row 8. After RETURN the entry screen shows the marks in column 38, item 1 on row 14.
    // The second visit unmarks both and cancels, and the third finds them still marked.
    run({daily_menu::CHECK_LIST_ITEM, key::RET, Step::check([&] {
             EXPECT_TRUE(row_has(12, " Check List ")) << dump();
             EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 58),
                       "  SPACE: marks or unmarks   RETURN: accepts   ESC: cancels");
             EXPECT_EQ(mark(1).attr, cursor);
         }),
         "x", Step::check([&] {
             EXPECT_EQ(mark(1).ch, CHECK) << "x toggles";
             EXPECT_EQ(mark(1).attr, cursor) << "and does not move";
         }),
         key::DOWN, key::SPACE, Step::check([&] {
             EXPECT_EQ(mark(2).ch, CHECK) << "Space toggles";
             EXPECT_EQ(mark(2).attr, ui::colours.bar);
             EXPECT_EQ(mark(3).attr, cursor) << "and moves down";
         }),
         key::UP, key::UP, key::UP,
         Step::check([&] { EXPECT_EQ(mark(8).attr, cursor) << "Up on row 1 goes to row 8"; }), key::RET,
         Step::check([&] {
             EXPECT_EQ(plat::get_cell(14, 38).ch, CHECK);
             EXPECT_EQ(plat::get_cell(15, 38).ch, CHECK);
             EXPECT_EQ(plat::get_cell(16, 38).ch, ' ');
         }),
         // Toggled and cancelled: the next visit shows the marks as before.
         daily_menu::CHECK_LIST_ITEM, key::RET, "x", key::DOWN, "x", key::ESC, daily_menu::CHECK_LIST_ITEM,
         key::RET, Step::check([&] {
             EXPECT_EQ(mark(1).ch, CHECK) << dump();
             EXPECT_EQ(mark(2).ch, CHECK);
         }),
         key::ESC, key::ESC});
    ASSERT_NE(slot(DEC_19), nullptr);
    // One bit for each item, the first in the lowest: items 1 and 2 give 1 + 2 = 3.
    EXPECT_EQ(slot(DEC_19)->strategies, 3u);
}

// Four digits are typed and the field supplies the slash and the year. The date becomes a day
// number by adding the day to the days of the months before it: in 1992, 0431 is 91 + 31 = 122,
// which is May 1. In 1993, 0229 is 31 + 29 = 60, which is March 1.
TEST_F(DailyEntry, ChangeDateInBothStyles) {
    struct Case {
        int year, intl;
        const char* typed;
        int day, month, mday;
        const char* date_line;
    } cases[] = {
        {1993, 0, "0229", 60, 3, 1, "Monday March 1, 1993"},
        {1992, 0, "0229", 60, 2, 29, "Saturday February 29, 1992"},
        {1992, 1, "2512", 360, 12, 25, "Friday 25 December 1992"},
        {1992, 0, "1225", 360, 12, 25, "Friday December 25, 1992"},
        // Past the end of a month the date runs on into the next one.
        {1992, 0, "0431", 122, 5, 1, "Friday May 1, 1992"},
        {1993, 1, "3002", 61, 3, 2, "Tuesday 2 March 1993"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date_line);
        chart_year(c.year);
        chart::settings.date_intl = static_cast<std::uint8_t>(c.intl);
        // The case before has moved the current day, and the field is expected to open on December
        // 19.
        chart::set_current_date(12, 19);
        // Gives the target day a weight of its own, so seeing 123 after the change proves that its
        // record was loaded and not just the date line redrawn.
        record_on(c.day).weight_lb = 123;
        run({daily_menu::CHANGE_DATE_ITEM, key::RET, Step::check([&] {
                 EXPECT_TRUE(row_has(11, " Change Date ")) << dump();
                 const char* start = c.intl ? "Enter dd/mm: 19/12/" : "Enter mm/dd: 12/19/";
                 EXPECT_TRUE(row_has(13, start)) << dump();
             }),
             c.typed, key::RET, Step::check([&] {
                 EXPECT_EQ(
                     plat::screen_text(DATE_ROW, VALUES_COL, static_cast<int>(std::strlen(c.date_line))),
                     c.date_line)
                     << dump();
                 EXPECT_EQ(plat::screen_text(WEIGHT_ROW, VALUES_COL, 3), "123")
                     << "the new day's record is shown";
             }),
             key::ESC});
        EXPECT_EQ(chart::cal.current_day, c.day);
        EXPECT_EQ(chart::cal.current_month, c.month);
        EXPECT_EQ(chart::cal.current_mday, c.mday);
    }
}

// Read as day and month, 1225 asks for month 25. Days running past a month's end are carried over,
// but a month out of range is refused, and the current day stays as it was.
TEST_F(DailyEntry, InternationalDateRefusesMonthFirst) {
    chart::settings.date_intl = 1;
    run({daily_menu::CHANGE_DATE_ITEM, key::RET, "1225", key::RET, Step::check([&] {
             EXPECT_TRUE(row_has(11, " Change Date ")) << "the field stays open\n" << dump();
         }),
         key::ESC, key::ESC});
    EXPECT_EQ(chart::cal.current_day, DEC_19);
}

// A stretch of text expected at a screen column of the summary row.
struct Piece {
    int col;
    const char* text;
};
// One day's exercises and what the screen must show for them.
struct SummaryCase {
    // Entry number, then its values: exercise code, seconds, distance, metric distance, points and
    // one more figure, such as 18 holes. Some kinds use them differently: the treadmill case has
    // its 5 percent elevation in the distance field and its speed, 3.5 shown as 4 mph, in the last
    // one.
    std::vector<std::pair<int, chart::ExerciseEntry>> entries;
    const char* title;
    std::vector<Piece> summary;  // the summary row from the values column to column 76
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

// Builds the expected row from blanks, so columns that no piece covers are checked to be empty as
// well. Row and pieces are both placed by screen column: a piece at column 47 lands at index 12
// when the values start at column 35.
std::string compose(const std::vector<Piece>& pieces) {
    std::string line(42, ' ');
    for (const Piece& p : pieces)
        line.replace(static_cast<std::size_t>(p.col - VALUES_COL), std::strlen(p.text), p.text);
    // A piece running past the end would lengthen the string, so it is cut back to the 42 columns
    // that are compared.
    return line.substr(0, 42);
}

// Adds the parameter to the existing fixture. WithParamInterface is used because DailyEntry
// already derives from the test base class, which TestWithParam would bring in a second time.
class ExerciseSummary : public DailyEntry, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(ExerciseSummary, ShowsTitleAndTheDecidingKindsMeasure) {
    const SummaryCase& c = GetParam();
    chart::DayEntry& r = record_on(DEC_19);
    // Entries go in under their own numbers, so a case can leave gaps, such as Golf standing alone
    // in entry 2.
    for (const auto& [n, e] : c.entries) chart::write_exercise_entry(r, n, e);
    // The unit name of the personal option comes from the chart header and not from the entry.
    chart::set_text(chart::current.header.po_units, "Laps");
    run({Step::check([&] {
             EXPECT_EQ(plat::screen_text(SUMMARY_TITLE_ROW, SUMMARY_TITLE_COL, 23), c.title) << dump();
             EXPECT_EQ(plat::screen_text(SUMMARY_ROW, VALUES_COL, 42), compose(c.summary)) << dump();
             EXPECT_EQ(plat::attr_at(SUMMARY_ROW, VALUES_COL), ui::colours.value);
             EXPECT_EQ(plat::attr_at(SUMMARY_TITLE_ROW, SUMMARY_TITLE_COL), ui::colours.value);
         }),
         key::ESC});
}

// A single entry puts its kind's name in the title; several give "DAILY SUMMARY". In
// running_swimming_and_golf the points are 15 + 12.4 + 3 = 30.4 and the time 1800 + 1200 + 3600 =
// 6600 seconds, or 01:50:00, while the distance stays at Running's 3.0 mi. With Walking, both
// distances are miles and 3 + 2 = 5.0. A day without entries shows the column labels, but an entry
// with nothing measured leaves the row blank.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExerciseSummary,
    ::testing::Values(SummaryCase{{},
                                  "                       ",
                                  {{35, "Points    Distance  (metric)   "}, {69, "Duration"}},
                                  "none"},
                      // Running decides: its distance shows, Golf's holes do not. Points and time add
                      // up over every entry; a measure only over the entries measured alike.
                      SummaryCase{{{1, {3, 1800, 3.0f, 4.8f, 15.0f, 0}}, {2, {14, 7200, 0, 0, 4.5f, 18}}},
                                  "DAILY SUMMARY          ",
                                  {{35, " 19.5 Pts"}, {47, "   3.0 mi"}, {57, "(4.8 km)"}, {69, "02:30:00"}},
                                  "running_and_golf"},
                      SummaryCase{{{2, {14, 3600, 0, 0, 4.5f, 18}}},
                                  "Golf                   ",
                                  {{35, "  4.5 Pts"}, {47, "    18 Holes        "}, {69, "01:00:00"}},
                                  "golf_in_entry_2"},
                      SummaryCase{{{1, {35, 1200, 5, 0, 6.0f, 3.5f}}},
                                  "Treadmill Walking      ",
                                  {{35, "  6.0 Pts"}, {47, "     4 mph   5% Elv "}, {69, "00:20:00"}},
                                  "treadmill"},
                      SummaryCase{{{1, {4, 900, 800, 731.5f, 5.0f, 0}}},
                                  "Swimming               ",
                                  {{35, "  5.0 Pts"}, {47, " 800.0 yd"}, {57, "(731.5 m)"}, {69, "00:15:00"}},
                                  "swimming"},
                      SummaryCase{{{3, {44, 600, 12, 0, 2.0f, 0}}},
                                  "   <Personal Option>   ",
                                  {{35, "  2.0 Pts"}, {47, "  12.0 Laps  "}, {69, "00:10:00"}},
                                  "personal"},
                      SummaryCase{{{1, {28, 600, 0, 0, 3.0f, 10}}, {3, {25, 600, 0, 0, 3.0f, 60}}},
                                  "DAILY SUMMARY          ",
                                  {{35, "  6.0 Pts"}, {47, "    10 Trips/Minute "}, {69, "00:20:00"}},
                                  "stairs_and_rope"},
                      // Yards, and miles an entry kept from an earlier kind, are not added to miles.
                      SummaryCase{{{1, {3, 1800, 3.0f, 4.8f, 15.0f, 0}},
                                   {2, {4, 1200, 1000, 914.4f, 12.4f, 0}},
                                   {3, {14, 3600, 2.0f, 3.2f, 3.0f, 18}}},
                                  "DAILY SUMMARY          ",
                                  {{35, " 30.4 Pts"}, {47, "   3.0 mi"}, {57, "(4.8 km)"}, {69, "01:50:00"}},
                                  "running_swimming_and_golf"},
                      SummaryCase{{{1, {3, 1800, 3.0f, 4.8f, 15.0f, 0}}, {3, {1, 1800, 2.0f, 3.2f, 2.0f, 0}}},
                                  "DAILY SUMMARY          ",
                                  {{35, " 17.0 Pts"}, {47, "   5.0 mi"}, {57, "(8.0 km)"}, {69, "01:00:00"}},
                                  "running_and_walking"},
                      SummaryCase{
                          {{1, {7, 0, 0, 0, 0, 0}}}, "Boxing                 ", {}, "nothing_measured"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening the screen is enough, without visiting the exercise menu. 4140 seconds are 1 hour and 9
// minutes, written with blanks where the summary row has colons.
TEST_F(DailyEntry, SummaryDurationFillsTheExerciseDurationText) {
    chart::DayEntry& r = record_on(DEC_19);
    chart::write_exercise_entry(r, 1, {3, 4140, 0, 0, 0, 0});
    run({key::ESC});
    EXPECT_EQ(exercise::field_texts.duration, "01 09 00");
}

TEST_F(DailyEntry, AerobicMenuChangesAreStoredAndRedrawn) {
    // Static, so that the hook's lambda can reach it without a capture.
    static chart::DayEntry* seen = nullptr;
    daily::aerobic_menu_hook = [](chart::DayEntry& d) {
        seen = &d;
        // Writes straight into the day it was handed, which at this point is the scratch day, as
        // December 19 has no record yet.
        chart::write_exercise_entry(d, 1, {3, 1800, 3.0f, 4.8f, 15.0f, 0});
        return 1;
    };
    run({daily_menu::AEROBIC_ITEM, key::RET, Step::check([&] {
             EXPECT_EQ(plat::screen_text(SUMMARY_TITLE_ROW, SUMMARY_TITLE_COL, 23), "Running                ")
                 << dump();
             EXPECT_EQ(plat::screen_text(SUMMARY_ROW, VALUES_COL, 9), " 15.0 Pts");
         }),
         key::ESC});
    ASSERT_NE(slot(DEC_19), nullptr);
    EXPECT_EQ(seen, slot(DEC_19)) << "the hook edited the scratch day that was then hung";
    EXPECT_EQ(slot(DEC_19)->ex1_code, 3);
    EXPECT_TRUE(chart::current.chart_changed);
}

// When opened from a review, the screen must bring the review's rows up to date after a stored
// change. Kind 1 rebuilds the one row of the changed day; kind 3 frees all rows and gathers them
// again. The hooks record their calls so that order and arguments can be compared.
TEST_F(DailyEntry, StoredChangesRefreshTheCallingReview) {
    struct Call {
        std::string what;
        int a, b;
    };
    // Static for the lambdas' sake, so it outlives the test body and has to be cleared on entry.
    static std::vector<Call> calls;
    calls.clear();
    daily::review_hooks.free_rows = [](int rows) { calls.push_back({"free", rows, 0}); };
    // Returns 370, which differs from the 366 rows passed in, so the next free call reveals
    // whether the screen took over the new count.
    daily::review_hooks.gather = [](int*, int kind) {
        calls.push_back({"gather", kind, 0});
        return 370;
    };
    daily::review_hooks.build_day = [](int row, int kind, int month, int mday, int day) {
        calls.push_back({"build", row, kind});
        EXPECT_EQ(month * 100 + mday, 1219);
        EXPECT_EQ(day, DEC_19);
    };
    // Indexed by day of the year, 1 to 366, with element 0 unused. December 19 is given row 400, a
    // value that could not be mistaken for the day number.
    int day_to_row[367] = {};
    day_to_row[DEC_19] = 400;

    // Queues the keys itself instead of using run, which opens the screen without a review's kind,
    // table and row count.
    keys({daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, key::ESC});
    daily::daily_entry_screen(1, true, day_to_row, 366);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "build");
    EXPECT_EQ(calls[0].a, 400);
    EXPECT_EQ(calls[0].b, 1);

    // Kind 3 gathers again; the next refresh frees the new count of rows.
    calls.clear();
    // Two stored changes in one visit: erasing the record left by the first part refreshes at
    // once, and the new weight refreshes when the day is left.
    keys({daily_menu::ERASE_ITEM, key::RET, confirm_menu::YES_ITEM, key::RET, daily_menu::WEIGHT_ITEM,
          key::RET, "151", key::RET, key::ESC});
    daily::daily_entry_screen(3, true, day_to_row, 366);
    // Stops here on a wrong count, as the lines below index all four calls.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].what + calls[1].what + calls[2].what + calls[3].what, "freegatherfreegather");
    EXPECT_EQ(calls[0].a, 366);
    EXPECT_EQ(calls[2].a, 370);

    // Nothing changed: nothing refreshed.
    calls.clear();
    keys({daily_menu::TOMORROW_ITEM, key::RET, key::ESC});
    daily::daily_entry_screen(1, true, day_to_row, 366);
    EXPECT_TRUE(calls.empty());
}

// The scratch day made in SetUp is still there, so the first weight can be typed and stored.
// Moving on hands that day to the chart, and the failure comes when its replacement is to be
// created.
TEST_F(DailyEntry, NoMemoryForTheNextScratchDay) {
    daily::refuse_day_records(true);
    auto memory_box = [] { return row_has(12, "Not enough memory to create Chart Entry Day."); };
    // The box appears once on the move and again when editing is tried with nothing to edit. Each
    // time a key closes it and the screen carries on. Once records can be created again, the same
    // menu item opens the field, which shows that the scratch day is retried on demand.
    run({daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, daily_menu::TOMORROW_ITEM, key::RET,
         Step::check([&] { EXPECT_TRUE(memory_box()) << dump(); }), "x",
         // Tomorrow has no record and there is no scratch day: editing says so.
         daily_menu::WEIGHT_ITEM, key::RET, Step::check([&] { EXPECT_TRUE(memory_box()) << dump(); }), "x",
         Step::check([&] { daily::refuse_day_records(false); }), daily_menu::WEIGHT_ITEM, key::RET, "160",
         key::RET, key::ESC});
    // The failed replacement must not cost the day that was left: its 150 lb are in the chart.
    ASSERT_NE(slot(DEC_19), nullptr);
    EXPECT_EQ(slot(DEC_19)->weight_lb, 150);
    ASSERT_NE(slot(DEC_19 + 1), nullptr);
    EXPECT_EQ(slot(DEC_19 + 1)->weight_lb, 160);
    EXPECT_EQ(count(), 2);
    EXPECT_NE(daily::entry.scratch_day, nullptr);
}

// The labels and values are first checked to be there, so that the blanks found after leaving
// prove a clearing and not a screen that was never drawn.
TEST_F(DailyEntry, LeavingClearsTheValueArea) {
    chart::DayEntry& r = record_on(DEC_19);
    r.weight_lb = 150;
    r.weight_kg = 68.04f;
    chart::set_text(r.note, "Felt good");
    run({Step::check([&] {
             EXPECT_EQ(plat::screen_text(6, 33, 14), "Progress Note:");
             EXPECT_EQ(plat::attr_at(6, 33), ui::colours.label);
             EXPECT_EQ(plat::screen_text(14, 41, 35), "1. Stretching Routine ...........  ");
         }),
         key::ESC});
    // Reads columns 33 to 76 of the rows, which covers the labels as well as the values.
    for (int row : {2, 4, 6, 7, 9, 10, 12, 14, 21})
        EXPECT_EQ(plat::screen_text(row, 33, 44), std::string(44, ' ')) << row << "\n" << dump();
    // Row 4 is blanked last in the label colour, row 10 in the value colour.
    for (int col : {35, 74}) {
        EXPECT_EQ(plat::attr_at(WEIGHT_ROW, col), ui::colours.label) << col;
        EXPECT_EQ(plat::attr_at(SUMMARY_ROW, col), ui::colours.value) << col;
    }
    // Clearing leaves colours behind as well as blanks: the check list's mark column keeps the
    // value colour and its text the label colour.
    EXPECT_EQ(plat::attr_at(14, 38), ui::colours.value);
    EXPECT_EQ(plat::attr_at(14, 41), ui::colours.label);
}
}  // namespace
