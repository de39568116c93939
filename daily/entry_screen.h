// The daily entry screen: one date of the Current Chart with its values on the
// right half of the screen, the DAILY ENTRY MENU on the left, the scratch day
// that a day without a record is edited in, and the moves between days.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "chart/model.h"
#include "exercise/entry_dialogs.h"  // sideways: the menu opens the exercise dialogs

namespace daily {

// What the screen and its editors share while a day is shown.
struct EntryState {
    // The spare zeroed record a day without one is edited in; the program
    // allocates it at start-up and releases it at shutdown.
    std::unique_ptr<chart::DayEntry> scratch_day;
    // The record of the current day, or the scratch day when the day has none
    // (null only when no scratch day could be allocated).
    chart::DayEntry* record = nullptr;
    bool on_scratch = false;
    bool day_changed = false;
    // The texts the weight field starts from: the last weight shown or entered.
    std::string pounds_text, kilos_text;
    // The Strategy Check List's working marks: last shown for a recorded day or
    // last accepted in the list.
    std::array<bool, 8> marks{};
};
inline EntryState entry;
// Forgets the editing state and puts the hooks below back to their defaults.
void reset_entry_state();

// The fourteen-day reviews keep their rows current through these; the review
// module fills them in. Unset hooks are skipped. A review passes its kind as a
// number; the kind below has a row per exercise entry in use, so after a change
// all its rows are gathered again (later rows may move), the others rebuild the day.
constexpr int REVIEW_BY_ENTRIES = 3;
struct ReviewHooks {
    void (*free_rows)(int row_count) = nullptr;
    // Builds every row again; returns the new row count.
    int (*gather)(int* day_to_row, int kind) = nullptr;
    void (*build_day)(int first_row, int kind, int month, int mday, int day_of_year) = nullptr;
};
inline ReviewHooks review_hooks;

// The aerobic menu run on the record being edited; returns 1 when it changed
// the record. Tests put their own in; null: the menu item does nothing.
inline int (*aerobic_menu_hook)(chart::DayEntry& record) = &exercise::aerobic_menu;

// Runs the screen until ESC. `review_kind` 1..4 and `from_review` when a
// review opened it; `day_to_row` (367 entries) and `row_count` are the
// review's, null and 0 from the chart menu.
void daily_entry_screen(int review_kind, bool from_review, int* day_to_row, int row_count);

// The values of the record being edited at their places.
void show_day_values();
// Any of the three parts: the date line, the labels, the values.
void clear_day_area(bool date_line, bool labels, bool values);
// Rows 9 and 10: the exercise title and summary of the record being edited,
// or the exercise labels when it has no entry.
void show_exercise_summary();
void show_exercise_labels();
// The date line of the current date at row 2.
void show_date_line();

// The program is ending with the chart kept unsaved: a changed day still being
// edited in the scratch day joins the chart first (no boxes).
void hang_day_in_progress();

// A zeroed day record, or null when memory ran out.
std::unique_ptr<chart::DayEntry> new_day_record();
// Tests: make new_day_record fail (true) or work again (false).
void refuse_day_records(bool refuse);
}  // namespace daily
