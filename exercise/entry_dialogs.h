// The exercise entry dialogs of the daily entry screen: the aerobic menu over
// the day's three entries, the exercise picker, the detail dialog that computes
// and stores an entry, and the definition of the Personal Option.
#pragma once
#include <string>

#include "chart/model.h"
#include "exercise/catalogue.h"
#include "platform/window.h"

namespace exercise {

constexpr int ENTRY_COUNT = 3;
constexpr int PICKER_CANCELLED = 444;

// The aerobic menu over `record` (the record the daily entry screen edits).
// 1 when anything in the record changed. Defining the Personal Option changes the
// chart header, not the record: it marks the chart changed itself.
int aerobic_menu(chart::DayEntry& record);

// The two lines of entry 1..3 of `record` in the aerobic window.
void show_entry_lines(plat::WindowHandle w, const chart::DayEntry& record, int entry);

// The picker of entry 1..3: the chosen list position 0..44, or PICKER_CANCELLED.
int exercise_picker(int entry);

// Picker, then the detail dialog of the chosen kind; 1 when the entry was stored.
int edit_exercise_entry(chart::DayEntry& record, int entry);

// The detail dialog of kind `code` for entry 1..3; 1 when the entry was stored.
// `has_distance` covers the Personal Option's own-units field, which stands in
// the distance field's place.
int exercise_detail(chart::DayEntry& record, int entry, int code, bool has_distance, bool has_rate,
                    PointsMethod method);

// An entry made from its values as the detail dialog makes it, for entries
// that come without the screen (activity files): `e` holds the kind's code and
// its fields' values over the stored entry (zeros for a new one), with the
// distance in the unit `english` names; `seconds` is the duration. The values
// are held to the fields' limits, the distance in the other unit derived and
// the points computed and rounded as their field offers them. "" when `e` is
// ready to store, otherwise the error text of the first field refused.
std::string entry_from_values(chart::ExerciseEntry& e, long seconds, bool english);

// The Personal Option's names and units text; 1 when (re)defined.
int define_personal_option();

// The measure of an entry as the day screen and the aerobic window show it, by
// kind: the main text, and the metric distance in brackets for the distance kinds.
struct MeasureText {
    std::string main, metric;
};
MeasureText measure_text(const chart::ExerciseEntry& e);

// The Personal Option's units text as the current chart holds it.
std::string personal_units_text();
}  // namespace exercise
