// The daily entry screen: layout, the day's values, the exercise summary, the
// DAILY ENTRY MENU loop and the life of the scratch day.
#include "daily/entry_screen.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "chart/calendar.h"
#include "daily/editors.h"
#include "exercise/catalogue.h"      // sideways: the day names its exercise kinds
#include "exercise/entry_dialogs.h"  // sideways: the menu opens the exercise dialogs
#include "exercise/field_texts.h"    // sideways: the exercise summary line
#include "platform/screen.h"
#include "ui/colours.h"
#include "ui/companion.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace daily {
namespace {
using ui::format;
// Shows one day of the chart and runs the menu that edits it, moves between days or erases it.
// edit_current_day points entry.record at the day's own record or at a blank scratch day; the
// editors write through that pointer, and the menu loop sets entry.day_changed when they report a
// change. On leaving the day, store_day hangs a changed scratch day in the chart, then updates the
// calling review and the statistics. That must happen before the current date moves, because the
// slot is found through chart::cal.current_day. Values are painted over a cleared area, so
// clearing comes before showing.
enum class Colour { Label, Value };

struct Text {
    int row, col;
    const char* text;
    Colour colour;
};

struct Span {
    int row, col, count;
};

constexpr std::uint8_t CHECK_MARK = 251;
constexpr int STRATEGY_ROW = 14, CHECK_COL = 38, STRATEGY_COL = 41;

constexpr Text LABELS[] = {
    {6, 33, "Progress Note:", Colour::Label},
    {9, 33, "Aerobic Exercise:", Colour::Label},
    {12, 33, "Strategy Check List:", Colour::Label},
};
// Row 4 shows these until a weight or an activity level is written over them.
constexpr Text VALUE_TEMPLATES[] = {
    {4, 35, "    lbs", Colour::Value},
    {4, 44, "(   .  kg)", Colour::Value},
    {4, 63, "Activities?", Colour::Value},
};
// The third text is blank and wipes the exercise title on row 9, so putting these labels back also
// removes the title of an earlier summary.
constexpr Text EXERCISE_LABELS[] = {
    {10, 35, "Points    Distance  (metric)   ", Colour::Value},
    {10, 69, "Duration  ", Colour::Value},
    {9, 52, "                       ", Colour::Value},
};

constexpr Span DATE_SPAN{2, 35, 28};
constexpr Span LABEL_SPANS[] = {{4, 35, 40}, {6, 33, 14}, {9, 33, 25}, {12, 33, 20}};
constexpr Span VALUE_SPANS[] = {{7, 35, 40}, {9, 52, 18}, {10, 35, 45}};

// The trailing blanks cover what is left of a longer exercise name shown in the same place.
constexpr const char* DAILY_SUMMARY = "DAILY SUMMARY          ";

// Results of the DAILY ENTRY MENU.
enum class DailyChoice {
    Weight = 1,
    Activity = 2,
    Note = 3,
    Aerobic = 4,
    CheckList = 5,
    Erase = 6,
    ChangeDate = 7,
    Yesterday = 8,
    Tomorrow = 9,
    Guide = 10,
    Esc = ui::MENU_ESC,
};
constexpr int TITLE_ROW = 9, TITLE_COL = 52, SUMMARY_ROW = 10;

// While true, new_day_record returns null, which lets the paths for exhausted memory be run on
// demand; reset_entry_state clears it.
bool g_refuse_records = false;

std::uint8_t attr_of(Colour c) { return c == Colour::Label ? ui::colours.label : ui::colours.value; }

void put(const Text& t) { ui::put_screen_text(t.row, t.col, t.text, attr_of(t.colour)); }

void put_value(int row, int col, std::string_view text) {
    ui::put_screen_text(row, col, text, ui::colours.value);
}

void blank(const Span& s, Colour c) {
    // One row of blanks is built once and cut to the length wanted, so a span can blank at most
    // plat::COLS columns.
    static const std::string spaces(plat::COLS, ' ');
    ui::put_screen_text(s.row, s.col, std::string_view(spaces).substr(0, static_cast<std::size_t>(s.count)),
                        attr_of(c));
}

// Hours, minutes and seconds of a total that may pass 16 bits (three entries).
std::string hms_text(long seconds, char sep) {
    // With ':' as separator, 3725 seconds become 01:02:05. Hours are not wrapped at 24 and simply
    // grow wider past 99.
    return format("%2.2ld%c%2.2ld%c%2.2ld", seconds / 3600, sep, seconds % 3600 / 60, sep, seconds % 60);
}

void show_check_mark(int i) {
    plat::put_cell(STRATEGY_ROW + i, CHECK_COL, entry.marks[static_cast<std::size_t>(i)] ? CHECK_MARK : ' ',
                   ui::colours.value);
}

void show_labels() {
    for (const Text& t : LABELS) put(t);
    for (int i = 0; i < chart::STRATEGY_COUNT; ++i)
        put_value(STRATEGY_ROW + i, STRATEGY_COL,
                  chart::text_of(chart::current.strategies[static_cast<std::size_t>(i)]));
}

// What the screen was opened for, so that stored changes reach the review.
struct Caller {
    int kind;
    bool from_review;
    int* day_to_row;
    // Not fixed for the visit: refresh_review replaces it after each gathering, because the next
    // free_rows call needs the count of the rows that exist then.
    int row_count;
};

// Must run while the current date is still the changed day, since the row to rebuild is looked up
// by that day. Without a review behind the screen it does nothing.
void refresh_review(Caller& c) {
    if (!c.from_review || !c.day_to_row) return;
    const ReviewHooks& h = review_hooks;
    if (c.kind == REVIEW_BY_ENTRIES) {
        // The old rows are released with the old count before gather builds the new ones and
        // returns theirs.
        if (h.free_rows) h.free_rows(c.row_count);
        if (h.gather) c.row_count = h.gather(c.day_to_row, c.kind);
    } else if (h.build_day) {
        h.build_day(c.day_to_row[chart::cal.current_day], c.kind, chart::cal.current_month,
                    chart::cal.current_mday, chart::cal.current_day);
    }
}

// The count of recorded days after a record was hung or freed; the chart menu's
// texts depend on whether there is any.
void recount_days(int before) {
    chart::ChartHeader& h = chart::current.header;
    h.day_count = static_cast<std::int16_t>(chart::count_records(chart::current.days));
    // Only a change between none and some matters: going from 0 to 1 or from 1 to 0 sets the flag,
    // going from 4 to 5 does not. The caller therefore has to count before it touches the slot.
    if ((before == 0) != (h.day_count == 0)) ui::menus_changed = true;
}

// The day without a record is edited in a fresh scratch day; when none exists,
// one more allocation is tried. `report`: say so when that fails too.
void use_scratch(bool report) {
    std::unique_ptr<chart::DayEntry>& scratch = daily::entry.scratch_day;
    if (!scratch) {
        scratch = new_day_record();
        if (!scratch && report) ui::memory_problem(ui::MemoryFor::DayRecord);
    }
    // Wipes the values in place, so nothing typed for an earlier day shows up in this one and no
    // new allocation is needed.
    if (scratch) *scratch = chart::DayEntry{};
    // Null when the allocation failed as well; record_ready then tries once more before an editor
    // may run.
    entry.record = scratch.get();
    entry.on_scratch = true;
}

// Starts editing the current date: its record, or the scratch day.
void edit_current_day(bool report) {
    chart::DayEntry* slot = chart::current.days[static_cast<std::size_t>(chart::cal.current_day)].get();
    if (slot) {
        entry.record = slot;
        entry.on_scratch = false;
        show_day_values();
    } else {
        // Nothing is painted for a day without a record; the empty templates are already there
        // because the callers cleared the values first.
        use_scratch(report);
    }
    entry.day_changed = false;
}

// Before an editor runs: a day without a record needs a scratch day to write in.
bool record_ready() {
    if (entry.record) return true;
    use_scratch(true);
    return entry.record != nullptr;
}

// The scratch day, dated with the current date, becomes the record in `slot`
// (the current day's, empty) and the record being edited.
void hang_scratch_day(std::unique_ptr<chart::DayEntry>& slot) {
    std::unique_ptr<chart::DayEntry>& scratch = entry.scratch_day;
    scratch->day = chart::cal.current_day;
    scratch->month = chart::cal.current_month;
    scratch->mday = chart::cal.current_mday;
    // The move leaves scratch_day null, so the date has to be written before it. The record keeps
    // its address and now belongs to the chart; providing another scratch day is up to the caller.
    slot = std::move(scratch);
    entry.record = slot.get();
    entry.on_scratch = false;
}

// A changed scratch day joins the chart; any changed day updates the review
// and the statistics.
void store_day(Caller& c) {
    if (!entry.day_changed) return;
    auto& slot = chart::current.days[static_cast<std::size_t>(chart::cal.current_day)];
    // A day that already had a record was edited in place, so it skips this block and needs only
    // the updates below.
    if (entry.on_scratch && entry.record && !slot) {
        std::unique_ptr<chart::DayEntry>& scratch = daily::entry.scratch_day;
        const int before = chart::count_records(chart::current.days);
        hang_scratch_day(slot);
        recount_days(before);
        // The old scratch day now belongs to the chart, so a new one is made ready for the next
        // day without a record. If that fails, use_scratch tries again when one is needed.
        scratch = new_day_record();
        if (!scratch) ui::memory_problem(ui::MemoryFor::DayRecord);
    }
    // Comes after the record is in its slot, so that the review and the statistics are worked out
    // with the new day in the chart.
    refresh_review(c);
    chart::compute_chart_stats();
    entry.day_changed = false;
}

}  // namespace

void hang_day_in_progress() {
    auto& slot = chart::current.days[static_cast<std::size_t>(chart::cal.current_day)];
    const std::unique_ptr<chart::DayEntry>& scratch = entry.scratch_day;
    // Leaves everything alone unless the record being edited is the changed scratch day and the
    // current day's slot is still empty. A recorded day needs nothing here, since its edits are
    // already in the chart.
    if (!entry.day_changed || !entry.on_scratch || !scratch || entry.record != scratch.get() || slot) return;
    hang_scratch_day(slot);
    entry.day_changed = false;
    chart::current.header.day_count = static_cast<std::int16_t>(chart::count_records(chart::current.days));
}

namespace {
void leave_day(Caller& c) {
    clear_day_area(false, false, true);
    // The current date must not have moved yet, or the edits would be hung under another day.
    store_day(c);
}

void erase_day(Caller& c) {
    if (!ui::ask_confirm(ui::Question::OkToDelete)) return;
    auto& slot = chart::current.days[static_cast<std::size_t>(chart::cal.current_day)];
    // A day without a record has nothing to remove from the chart; only its scratch edits are
    // thrown away below.
    if (slot) {
        const int before = chart::count_records(chart::current.days);
        // Dropped before the record is freed, so that entry never points at released memory;
        // use_scratch sets it again further down.
        entry.record = nullptr;
        slot.reset();
        chart::current.chart_changed = true;
        recount_days(before);
        chart::compute_chart_stats();
        refresh_review(c);
    }
    use_scratch(false);  // zero-fills the scratch day, discarding its edits
    // With the flag down, leaving the day later does not store the blank scratch day as a record.
    entry.day_changed = false;
    clear_day_area(false, false, true);
}

// Expects leave_day to have run. When the date does not move, as with Yesterday on day 1, Tomorrow
// on the last day or a cancelled date dialog, the same day is opened again and its values are
// painted back over the cleared area.
void move_day(DailyChoice choice) {
    const int last = chart::current.header.days_in_year;
    if (choice == DailyChoice::ChangeDate) {
        change_date();
    } else if (choice == DailyChoice::Yesterday && chart::cal.current_day > 1) {
        chart::set_current_day(chart::cal.current_day - 1);
    } else if (choice == DailyChoice::Tomorrow && chart::cal.current_day < last) {
        chart::set_current_day(chart::cal.current_day + 1);
    }
    show_date_line();
    edit_current_day(false);
}

// Needs entry.record to be set, which record_ready sees to. The result is nonzero when the day has
// to be marked as changed.
int run_editor(DailyChoice choice) {
    switch (choice) {
        case DailyChoice::Weight: return edit_weight();
        case DailyChoice::Activity: return edit_activity();
        case DailyChoice::Note: return edit_note();
        case DailyChoice::CheckList: return edit_check_list();
        case DailyChoice::Aerobic: {
            if (!aerobic_menu_hook) return 0;
            int changed = aerobic_menu_hook(*entry.record);
            show_exercise_summary();
            return changed;
        }
        default: return 0;
    }
}

void finish_screen() {
    clear_day_area(true, true, true);
    // Clearing the values has just put the row 4 templates and the row 10 exercise labels back, so
    // both rows are blanked once more to leave them empty.
    blank({4, 35, 40}, Colour::Label);
    blank({10, 35, 45}, Colour::Value);
}

ui::MenuTable& daily_menu() {
    // clang-format off
    static ui::MenuTable menu{
        nullptr, 0, -1, 1, 10,
        {
            {1, 2, "- DAILY ENTRY MENU -", "", 0},
            {3, 1, "1. Today's Weight     ", "Record current date's weight.", DailyChoice::Weight},
            {4, 1, "2. Assessing Activity ", "Grade your level of physical activity.", DailyChoice::Activity},
            {5, 1, "3. Progress Note      ", "A space to record your thoughts.", DailyChoice::Note},
            {6, 1, "4. Aerobic Exercise   ", "Enter your workout. Program calculates your aerobic points.", DailyChoice::Aerobic},
            {7, 1, "5. Strategy Check List", "Check off the strategies you put to work.", DailyChoice::CheckList},
            {9, 1, "E. Erase Entries      ", "Delete all values for displayed day.", DailyChoice::Erase},
            {11, 1, "C. Change Date        ", "Select a specific Chart date to view and/or update.", DailyChoice::ChangeDate},
            {12, 1, "Y. Yesterday          ", "Move back 1 day.", DailyChoice::Yesterday},
            {13, 1, "T. Tomorrow           ", "Move forward 1 day.", DailyChoice::Tomorrow},
            {16, 1, "U.    User Guide      ", "Topical details.  Factoids.  Navigational help.", DailyChoice::Guide},
            {18, 3, "ESC to Exit Menu", "", 0},
            {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
        }};
    // clang-format on
    return menu;
}
}  // namespace

void reset_entry_state() {
    // Also frees the scratch day held by the old state; use_scratch allocates another when a day
    // needs it.
    entry = EntryState{};
    g_refuse_records = false;
    review_hooks = ReviewHooks{};
    aerobic_menu_hook = &exercise::aerobic_menu;
}

std::unique_ptr<chart::DayEntry> new_day_record() {
    if (g_refuse_records) return nullptr;
    // The nothrow form returns null when memory runs out, which the callers test for, and the
    // empty braces zero the new record.
    return std::unique_ptr<chart::DayEntry>(new (std::nothrow) chart::DayEntry{});
}

void refuse_day_records(bool refuse) { g_refuse_records = refuse; }

void show_date_line() { ui::put_screen_text(2, 35, chart::date_line_text(), ui::colours.label); }

void clear_day_area(bool date_line, bool labels, bool values) {
    if (date_line) blank(DATE_SPAN, Colour::Label);
    if (labels) {
        for (const Span& s : LABEL_SPANS) blank(s, Colour::Label);
        for (int i = 0; i < chart::STRATEGY_COUNT; ++i)
            blank({STRATEGY_ROW + i, STRATEGY_COL, 36}, Colour::Label);
    }
    if (values) {
        for (const Text& t : VALUE_TEMPLATES) put(t);
        for (const Span& s : VALUE_SPANS) blank(s, Colour::Value);
        // Has to follow the blanking above, because the row 10 span covers the same columns as
        // these labels and would wipe them.
        show_exercise_labels();
        for (int i = 0; i < chart::STRATEGY_COUNT; ++i)
            plat::put_cell(STRATEGY_ROW + i, CHECK_COL, ' ', ui::colours.value);
    }
}

void show_exercise_labels() {
    for (const Text& t : EXERCISE_LABELS) put(t);
}

void show_exercise_summary() {
    const chart::DayEntry* r = entry.record;
    chart::ExerciseEntry ex[3];
    int used = 0, deciding = 0;
    // Without a record the loop does not run, and the summary falls back to the plain labels as
    // for a day with no entries.
    for (int n = 1; r && n <= 3; ++n) {
        chart::read_exercise_entry(*r, n, ex[n - 1]);
        if (!exercise::valid_code(ex[n - 1].code)) continue;
        ++used;
        // Keeps the code of the first entry in use, with 0 meaning none found yet. An unused first
        // entry is passed over, so the second or third may decide.
        if (!deciding) deciding = ex[n - 1].code;
    }
    put_value(TITLE_ROW, TITLE_COL,
              used == 1 ? std::string(exercise::exercise_name(deciding)) : DAILY_SUMMARY);
    blank({SUMMARY_ROW, 35, 45}, Colour::Value);
    if (used == 0) {
        show_exercise_labels();
        return;
    }
    // Points and time add up over every entry. The first entry in use decides the
    // measure shown, and only entries measured the same way add to it: miles and
    // yards, or holes and steps, make no sum, and values an entry kept from an
    // earlier kind are not its own.
    const exercise::Measures measure = exercise::measures(deciding);
    double points = 0, dist = 0, dist_m = 0, rate = 0;
    long seconds = 0;
    for (const chart::ExerciseEntry& e : ex) {
        if (!exercise::valid_code(e.code)) continue;
        points += e.points;
        seconds += e.time;
        // Points and time were added before this test. If two entries of 3 and 2 share the
        // deciding measure and the third is measured otherwise, the distance shown is 5 while the
        // points and time cover all three.
        if (exercise::measures(e.code) != measure) continue;
        dist += e.dist;
        dist_m += e.dist_m;
        rate += e.rate;
    }
    if (points > 0) put_value(SUMMARY_ROW, 35, format("%5.1f Pts", points));

    // The sums are packed into an entry with the deciding code, so measure_text can word a total
    // like a single exercise. Points and time are shown separately and stay 0 here.
    chart::ExerciseEntry total{static_cast<std::int16_t>(deciding), 0, static_cast<float>(dist),
                               static_cast<float>(dist_m),          0, static_cast<float>(rate)};
    const exercise::MeasureText m = exercise::measure_text(total);
    if (!m.main.empty()) put_value(SUMMARY_ROW, 47, m.main);
    if (!m.metric.empty()) put_value(SUMMARY_ROW, 57, m.metric);

    if (seconds != 0) {
        // The same total is also kept with blanks between its parts in the exercise dialogs'
        // duration text; a total of zero leaves that text as it was.
        exercise::field_texts.duration = hms_text(seconds, ' ');
        put_value(SUMMARY_ROW, 69, hms_text(seconds, ':'));
    }
}

void show_day_values() {
    const chart::DayEntry* r = entry.record;
    if (!r) return;
    // A weight of 0 means none was entered. The template stays on screen and the shared texts keep
    // the last weight, from which the weight dialog for this day then starts.
    if (r->weight_lb != 0) {
        entry.pounds_text = format("%3d", r->weight_lb);
        put_value(4, 35, entry.pounds_text);
        entry.kilos_text = format("%5.1f", r->weight_kg);
        put_value(4, 45, entry.kilos_text);
    }
    put_value(7, 35, chart::text_of(r->note));
    put_value(4, 63, chart::activity_name(r->activity));
    for (int i = 0; i < chart::STRATEGY_COUNT; ++i) {
        // Unpacks one bit per strategy: 5 sets the marks of the first and third and clears the
        // others. The check list editor starts from these marks.
        entry.marks[static_cast<std::size_t>(i)] = (r->strategies >> i) & 1u;
        show_check_mark(i);
    }
    exercise::select_unit_texts(r->ex1_code);
    show_exercise_summary();
}

void daily_entry_screen(int review_kind, bool from_review, int* day_to_row, int row_count) {
    // Lives as long as the menu loop, so a row count renewed by one change is still right for the
    // next.
    Caller caller{review_kind, from_review, day_to_row, row_count};
    show_date_line();
    show_labels();
    clear_day_area(false, false, true);
    edit_current_day(true);

    for (;;) {
        const auto choice = static_cast<DailyChoice>(ui::run_submenu(daily_menu()));
        switch (choice) {
            case DailyChoice::Weight:
            case DailyChoice::Activity:
            case DailyChoice::Note:
            case DailyChoice::Aerobic:
            case DailyChoice::CheckList:
                // The order matters: run_editor uses the record without testing it, so it may run
                // only after record_ready has found or made one.
                if (record_ready() && run_editor(choice)) {
                    chart::current.chart_changed = true;
                    entry.day_changed = true;
                }
                break;
            case DailyChoice::Erase: erase_day(caller); break;
            case DailyChoice::ChangeDate:
            case DailyChoice::Yesterday:
            case DailyChoice::Tomorrow:
                // Stores the day under the old date before move_day changes it. If the date then
                // stays the same, the reopened day finds its edits in the chart.
                leave_day(caller);
                move_day(choice);
                break;
            case DailyChoice::Guide: ui::run_user_guide(); break;
            case DailyChoice::Esc:
                leave_day(caller);
                finish_screen();
                // Nothing is edited now; the record may be freed with the chart.
                entry.record = nullptr;
                return;
        }
    }
}
}  // namespace daily
