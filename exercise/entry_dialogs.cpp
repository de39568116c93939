// The exercise entry dialogs: aerobic menu, exercise picker, detail dialog and
// the Personal Option's definition.
#include "exercise/entry_dialogs.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "exercise/field_texts.h"
#include "exercise/points.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "ui/colours.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/text.h"

namespace exercise {
namespace {
using chart::DayEntry;
using chart::ExerciseEntry;
using plat::WindowHandle;
using ui::format;
using ui::trim_right;

// Entries are counted from 1, as the menu shows them. Code that indexes by entry - 1 or works out
// rows from the entry relies on this check first.
bool valid_entry(int entry) { return entry >= 1 && entry <= ENTRY_COUNT; }

using ui::open_dialog;

constexpr const char* WORKOUT_STATUS = "Enter your workout. Program calculates your aerobic points.";
constexpr const char* DEFINE_STATUS = "Define an additional exercise or summarize multiple entries.";
constexpr const char* CANCEL_HELP = " F1: Help   ESC: Cancel ";

// Results of the aerobic menu.
enum class AerobicChoice {
    EditFirst = 1,
    DeleteFirst = 2,
    EditSecond = 3,
    DeleteSecond = 4,
    EditThird = 5,
    DeleteThird = 6,
    Personal = 7,
    Esc = ui::MENU_ESC,
};

// clang-format off
ui::MenuTable aerobic_table{
    nullptr, 0, -1, 1, 7,
    {
        {1, 4, "- AEROBIC MENU -", "", 0},
        {3, 1, "1. Add/Edit  1st Entry", WORKOUT_STATUS, AerobicChoice::EditFirst},
        {4, 1, "   Delete    1st Entry", WORKOUT_STATUS, AerobicChoice::DeleteFirst},
        {6, 1, "2. Add/Edit  2nd Entry", WORKOUT_STATUS, AerobicChoice::EditSecond},
        {7, 1, "   Delete    2nd Entry", WORKOUT_STATUS, AerobicChoice::DeleteSecond},
        {9, 1, "3. Add/Edit  3rd Entry", WORKOUT_STATUS, AerobicChoice::EditThird},
        {10, 1, "   Delete    3rd Entry", WORKOUT_STATUS, AerobicChoice::DeleteThird},
        {12, 1, "O. <Personal Option>  ", DEFINE_STATUS, AerobicChoice::Personal},
        {16, 3, "ESC to Exit Menu", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

}  // namespace

// Turns the stored measures into display text. A value of zero leaves its text empty, which
// show_entry_lines takes as nothing to draw.
MeasureText measure_text(const ExerciseEntry& e) {
    MeasureText t;
    // Shared by the kinds whose rate is a plain count; a format passed here must take exactly one
    // floating-point value.
    auto rate_text = [&](const char* fmt) {
        if (e.rate > 0) t.main = format(fmt, e.rate);
    };
    switch (measures(e.code)) {
        case Measures::Miles:
        case Measures::Yards:
            // The texts in `units` belong to whichever kind was shown last, so they are set here
            // before the two formats below read them.
            select_unit_texts(e.code);
            if (e.dist > 0) t.main = format("%6.1f %s", e.dist, units.english);
            if (e.dist_m > 0) t.metric = format("(%.1f %s)", e.dist_m, units.metric);
            break;
        case Measures::Holes: rate_text("%6.0f Holes        "); break;
        case Measures::Steps: rate_text("%6.0f Steps/Minute "); break;
        case Measures::RoundTrips: rate_text("%6.0f Trips/Minute "); break;
        case Measures::SpeedElevation:
            // The speed decides whether anything is shown. The elevation comes from `dist` and may
            // be 0, so speed 6 on a flat treadmill still gets its text.
            if (e.rate > 0) t.main = format("%6.0f mph  %2.0f%% Elv ", e.rate, e.dist);
            break;
        case Measures::OwnUnits:
            if (e.dist > 0) t.main = format("%6.1f %s  ", e.dist, personal_units_text().c_str());
            break;
        case Measures::None: break;
    }
    return t;
}

namespace {
// ---- The detail dialog's measure fields ----

enum class Number { Decimal, Whole };

// Describes one input field as data, so that the dialog and entry_from_values apply the same
// limits and error text. The two member pointers at the end are bound to real objects only when a
// field is run or checked.
struct MeasureField {
    int col;
    const char* prompt;
    int width;
    Number number;
    double lo, hi;
    const char* error;
    // Which shared text the field edits. Fields that name the same text, such as speed, holes,
    // steps and trips, see what was last left there.
    std::string FieldTexts::*text;
    // Which member of the entry receives the number. It is a float even for whole-number fields.
    float ExerciseEntry::*value;
};

constexpr MeasureField MILES{5,
                             "Distance (miles)          ",
                             5,
                             Number::Decimal,
                             0,
                             100,
                             "0 - 100 miles",
                             &FieldTexts::miles,
                             &ExerciseEntry::dist};
// The limit applies when kilometres are the unit typed. Kilometres derived from miles are not
// tested against it, because the miles have been tested already.
constexpr MeasureField KILOMETRES{5,
                                  "Distance (kilometers)     ",
                                  5,
                                  Number::Decimal,
                                  0,
                                  160.8,
                                  "0 - 160.8 kilos",
                                  &FieldTexts::kilometres,
                                  &ExerciseEntry::dist_m};
constexpr MeasureField YARDS{5,
                             "Distance (yards)          ",
                             6,
                             Number::Decimal,
                             0,
                             3000,
                             "0 - 3,000 yards",
                             &FieldTexts::yards,
                             &ExerciseEntry::dist};
// The limit matches the one for yards: 3,000 yards at 0.9144 metres each are 2743.2 metres.
constexpr MeasureField METRES{5,
                              "Distance (meters)         ",
                              6,
                              Number::Decimal,
                              0,
                              2743.2,
                              "0 - 2743.2 meters",
                              &FieldTexts::metres,
                              &ExerciseEntry::dist_m};
// The own-units field shares the yards text.
constexpr MeasureField OWN_UNITS{
    29, "", 6, Number::Decimal, 0, 9999.9, "0 - 9,999.9 units", &FieldTexts::yards, &ExerciseEntry::dist};
constexpr MeasureField SPEED{
    5, "Speed (mph) ", 4, Number::Decimal, 0, 10.0, "0 - 10.0 mph ", &FieldTexts::rate, &ExerciseEntry::rate};
constexpr MeasureField HOLES{5,
                             "Holes Played                ",
                             3,
                             Number::Whole,
                             0,
                             999,
                             "Rate: 0 - 999",
                             &FieldTexts::rate,
                             &ExerciseEntry::rate};
constexpr MeasureField STEPS{5,
                             "Step/Minute                 ",
                             3,
                             Number::Whole,
                             0,
                             999,
                             "Rate: 0 - 999",
                             &FieldTexts::rate,
                             &ExerciseEntry::rate};
constexpr MeasureField TRIPS{5,
                             "Round Trips/Minute          ",
                             3,
                             Number::Whole,
                             0,
                             999,
                             "Rate: 0 - 999",
                             &FieldTexts::rate,
                             &ExerciseEntry::rate};
// Treadmills keep the elevation in `dist`.
constexpr MeasureField ELEVATION{
    34, "", 2, Number::Whole, 0, 20, "Elevation: 0% - 20%", &FieldTexts::elevation, &ExerciseEntry::dist};

constexpr const char* DURATION_ERROR = "Hrs : Mins : Secs   ex. 01:09:00";
constexpr const char* POINTS_ERROR = "0 - 200 Points";
constexpr double POINTS_MAX = 200;

// Picks the fields in the order they are asked. The pointers lead to constants, so they outlive
// the vector. An empty result means the dialog goes straight to the duration.
std::vector<const MeasureField*> measure_fields(int code, bool has_distance, bool has_rate,
                                                PointsMethod method, bool english) {
    if (has_distance) {
        // This must come before the choice between yards and miles: code 44 is not in yards and
        // would otherwise be asked for miles or kilometres.
        if (method == PointsMethod::Personal) return {&OWN_UNITS};
        if (in_yards(code)) return {english ? &YARDS : &METRES};
        return {english ? &MILES : &KILOMETRES};
    }
    if (!has_rate) return {};
    switch (method) {
        // Speed comes first because its field stands to the left of the elevation on the same row.
        case PointsMethod::Treadmill: return {&SPEED, &ELEVATION};
        case PointsMethod::Holes: return {&HOLES};
        // Stairs and steps share PointsMethod::Rate, so the method alone cannot tell which prompt
        // fits and the code has to decide.
        default: return {code == STAIR_CLIMBING ? &TRIPS : &STEPS};
    }
}

std::string help_text(int code, PointsMethod method) {
    if (method == PointsMethod::Personal) return "Personal Option:  Enter all relevant values.";
    if (code == GOLF) return "Computation requires holes played.";
    return "Computation may require Time/Distance/Frequency/Reps.";
}

// Binds the field's description to the shared texts and to this entry, then runs it on row 1.
// False means the field was left with ESC.
bool run_measure(WindowHandle w, const MeasureField& m, ExerciseEntry& e, const std::string& help) {
    std::string* text = &(field_texts.*m.text);
    float* value = &(e.*m.value);
    plat::Field f =
        m.number == Number::Decimal
            ? plat::wn_gfloat(1, m.col, m.prompt, value, m.width, 1, m.lo, m.hi, text, help, m.error)
            : plat::wn_gint(1, m.col, m.prompt, value, m.width, static_cast<long>(m.lo),
                            static_cast<long>(m.hi), text, help, m.error);
    return ui::run_entry_field(w, f);
}

// The duration in seconds; false when left with ESC. A duration that does not fit
// the 16-bit seconds (above 18:12:15) is refused like any entry out of limits.
bool run_duration(WindowHandle w, std::uint16_t& seconds, const std::string& help) {
    for (;;) {
        // The parts start from zero on every pass, so a refused duration leaves no numbers behind
        // for the next try.
        int h = 0, m = 0, s = 0;
        if (!ui::run_entry_field(
                w, plat::wn_gtime(2, 28, "", &h, &m, &s, &field_texts.duration, help, DURATION_ERROR)))
            return false;
        seconds = chart::join_duration(h, m, s);
        // A result of 0 has two meanings: the user entered no time, or the time did not fit. The
        // typed parts tell them apart. 18:12:15 is 65535 seconds and passes, while 18:12:16 would
        // be 65536 and is asked for again.
        if (seconds != 0 || (h == 0 && m == 0 && s == 0)) return true;
        ui::entry_error_box(DURATION_ERROR);
    }
}

// The distance in the unit not typed, from the one typed.
void derive_other_unit(int code, bool english, ExerciseEntry& e) {
    // Yards pair with metres and miles with kilometres, so the kind picks the factor and `english`
    // picks the direction: 100 yards give about 91.4 metres, and 10 kilometres about 6.2 miles.
    // The old value in the other unit is overwritten.
    const bool yards = in_yards(code);
    if (english) e.dist_m = static_cast<float>(e.dist * (yards ? chart::M_PER_YARD : chart::KM_PER_MILE));
    else e.dist = static_cast<float>(e.dist_m * (yards ? chart::YARDS_PER_M : chart::MILES_PER_KM));
}

// What the dialog does with its values before it reads any, and after the
// last: a kind without distance or rate fields keeps no measures; the distance
// in the unit not typed follows from the one typed, and the points from all.
void clear_unshown_measures(ExerciseEntry& e, bool has_distance, bool has_rate) {
    // Without this, an entry changed from Swimming to Boxing would keep its old yards and metres,
    // although no field shows them any more.
    if (!has_distance && !has_rate) e.dist = e.dist_m = e.rate = 0;
}
void derive_and_compute(ExerciseEntry& e, bool english, bool has_distance, PointsMethod method) {
    // This must run before the points are computed. compute_points gets `dist`, never `dist_m`, so
    // a distance typed in kilometres has to be turned into miles first. Own units have no second
    // unit and are skipped.
    if (has_distance && method != PointsMethod::Personal) derive_other_unit(e.code, english, e);
    // Only a treadmill's `dist` is an elevation; other kinds may keep any stored
    // distance there, which need not fit an int.
    const int elevation = method == PointsMethod::Treadmill ? static_cast<int>(e.dist) : 0;
    e.points = compute_points(e.code, method, e.time, e.dist, e.rate, elevation, e.points);
}
// The points as their field offers them: one decimal.
std::string offered_points_text(float points) { return format("%5.1f", points); }

// Draws what stays the same through every pass of the dialog, so it runs once, before the fields.
void write_fixed_texts(WindowHandle w, int code, PointsMethod method) {
    // The catalogue pads names to 23 characters; untrimmed, the title would carry those blanks.
    plat::wn_title(w, format(" %s ", trim_right(exercise_name(code)).c_str()));
    plat::wn_bordertext(w, CANCEL_HELP, plat::BorderPos::BottomRight);
    plat::wn_puts(w, 2, 5, "Duration (hh:mm:ss)");
    plat::wn_puts(w, 3, 5, "Aerobic Points");
    plat::wn_puts(w, 4, 5, "Calories Expended");
    // The elevation field has no prompt of its own. This label of 9 characters fills columns 25 to
    // 33, right up to the field at column 34.
    if (method == PointsMethod::Treadmill) plat::wn_puts(w, 1, 25, "Elev (%) ");
    const Note note = exercise_note(code);
    // Kinds without a note get general advice about timing. The test is on line1 because a note
    // may leave line2 empty, as Swimming's does.
    if (note.line1.empty()) {
        plat::wn_puts(w, 6, 2, "   Time active participation only.");
        plat::wn_puts(w, 7, 2, "   Do not count breaks, time-outs, etc.");
    } else {
        plat::wn_puts(w, 6, 2, note.line1);
        plat::wn_puts(w, 7, 2, note.line2);
    }
}

// The fields of one pass through the dialog, the points computed and offered, the
// calories shown. False when a field was left with ESC.
bool fill_entry(WindowHandle w, ExerciseEntry& e, bool has_distance, bool has_rate, PointsMethod method,
                const std::string& help) {
    // The setting is read once, so the unit of the field and the direction of the conversion agree
    // within a pass.
    const bool english = chart::settings.distance_english != 0;
    clear_unshown_measures(e, has_distance, has_rate);
    if (has_distance) select_unit_texts(e.code);
    // OWN_UNITS has an empty prompt because the units are the user's words, known only at run
    // time; they are written here in its place.
    if (method == PointsMethod::Personal) plat::wn_puts(w, 1, 5, personal_units_text());
    // Leaving with ESC may leave `e` half filled. That does no harm to the record, because
    // exercise_detail hands in a working copy.
    for (const MeasureField* m : measure_fields(e.code, has_distance, has_rate, method, english))
        if (!run_measure(w, *m, e, help)) return false;
    if (!run_duration(w, e.time, help)) return false;
    // Needs the measures and the duration, so it follows the last of their fields.
    derive_and_compute(e, english, has_distance, method);
    // The points field starts from this text, so the computed value must be put there first. The
    // user may then accept or change it.
    field_texts.points = offered_points_text(e.points);
    if (!ui::run_entry_field(w, plat::wn_gfloat(3, 31, "", &e.points, 5, 1, 0, POINTS_MAX, &field_texts.points,
                                                help, POINTS_ERROR)))
        return false;
    // The calories follow from the points as accepted, not as computed, so they are worked out
    // after the field has been left.
    plat::wn_puts(w, 4, 32, format("%4u", static_cast<unsigned>(calories_from_points(e.points))));
    return true;
}

// Every stored value is tested, so an entry without a code but with some leftover value still
// counts as holding something and can be deleted.
bool entry_empty(const ExerciseEntry& e) {
    return e.code == 0 && e.time == 0 && e.dist == 0 && e.dist_m == 0 && e.points == 0 && e.rate == 0;
}

// Deletes entry n: 1 when it held anything.
int delete_entry(DayEntry& record, int entry) {
    ExerciseEntry e;
    chart::read_exercise_entry(record, entry, e);
    if (entry_empty(e)) return 0;
    // A default entry written over the old one is what deletion means here; the other entries keep
    // their numbers.
    chart::write_exercise_entry(record, entry, ExerciseEntry{});
    return 1;
}

// Row i holds the kind at list position i, so the row chosen in the list can go straight to
// list_code. The names are copied into strings, which gives the list view the terminated texts it
// needs.
std::array<std::string, KIND_COUNT> picker_rows() {
    std::array<std::string, KIND_COUNT> rows;
    for (int i = 0; i < KIND_COUNT; ++i) rows[i] = std::string(exercise_name(list_code(i)));
    return rows;
}
}  // namespace

// Applies the detail dialog's limits and computations without a window. An empty result means
// success, otherwise it is the error to show. `e` may already be partly changed when an error
// comes back, so it should be a copy the caller can drop.
std::string entry_from_values(ExerciseEntry& e, long seconds, bool english) {
    if (!valid_code(e.code)) return "no kind of exercise";
    const PointsMethod method = points_method(e.code);
    // The own units of code 44 are handled as a distance, but has_distance covers just miles and
    // yards, so the method is tested as well.
    const bool distance = has_distance(e.code) || method == PointsMethod::Personal, rate = has_rate(e.code);
    clear_unshown_measures(e, distance, rate);
    for (const MeasureField* m : measure_fields(e.code, distance, rate, method, english)) {
        // The values are kept as floats: a limit is the float nearest to it.
        const float v = e.*m->value;
        // Written as a negated range so that a NaN, for which every comparison is false, is
        // refused too. The cast of the limit matters: 160.8 as a float is about 160.800003, which
        // would fail against the double 160.8. Whole-number fields also refuse fractions, such as
        // 2.5 percent elevation.
        if (!(v >= static_cast<float>(m->lo) && v <= static_cast<float>(m->hi)) ||
            (m->number == Number::Whole && v != std::trunc(v)))
            return m->error;
    }
    // Checked before the cast below, which would wrap: 65536 seconds would be stored as 0.
    if (seconds < 0 || seconds > 65535) return DURATION_ERROR;
    e.time = static_cast<std::uint16_t>(seconds);
    derive_and_compute(e, english, distance, method);
    // Accepted as offered, the points field keeps what its text says.
    const double offered = std::strtod(offered_points_text(e.points).c_str(), nullptr);
    // The rounded value is what gets tested: 200.04 is offered as 200.0 and passes. The negated
    // form refuses a NaN here as well.
    if (!(offered >= 0 && offered <= POINTS_MAX)) return POINTS_ERROR;
    // The entry keeps the one-decimal value, so 7.26 is stored as 7.3, the same as when the field
    // is accepted unchanged in the dialog.
    e.points = static_cast<float>(offered);
    return "";
}

std::string personal_units_text() {
    const chart::ChartHeader& h = chart::current.header;
    std::string t = chart::text_of(h.po_units);
    // The default stands in only while no option is defined. A user who defined one and left the
    // units blank gets blank units.
    if (t.empty() && !h.po_defined) return std::string(chart::DEFAULT_PO_UNITS);
    return t;
}

// Redraws the two lines of one entry from the record. It also has side effects on shared state: it
// may change the unit texts and the duration text that the next dialog starts from.
void show_entry_lines(WindowHandle w, const DayEntry& record, int entry) {
    if (!valid_entry(entry)) return;
    ExerciseEntry e;
    chart::read_exercise_entry(record, entry, e);
    // Each entry takes two rows and leaves one free: entry 1 uses rows 1 and 2, entry 2 rows 4 and
    // 5, entry 3 rows 7 and 8.
    const int name_row = 3 * entry - 2, figures_row = name_row + 1;
    const std::string blanks(44, ' ');
    // Both lines are blanked first, because a shorter new text would leave the end of the old one
    // standing.
    plat::wn_puts(w, name_row, 2, blanks);
    plat::wn_puts(w, figures_row, 3, blanks);
    // Also catches a deleted entry, whose code is 0: the dots and labels show where its values
    // would go.
    if (!valid_code(e.code)) {
        plat::wn_puts(w, name_row, 2, ".......................");
        plat::wn_puts(w, name_row, 37, "Calories ");
        plat::wn_puts(w, figures_row, 3, "Points     Distance  (metric) ");
        plat::wn_puts(w, figures_row, 37, "Duration  ");
        return;
    }
    const std::uint8_t value = ui::colours.value;
    plat::wn_putsa(w, name_row, 2, exercise_name(e.code), value);
    // Calories are derived from the points, so without points neither figure is shown.
    if (e.points > 0) {
        plat::wn_putsa(w, name_row, 36, format("%4d Cals", static_cast<int>(calories_from_points(e.points))),
                       value);
        plat::wn_putsa(w, figures_row, 3, format("%5.1f Pts", e.points), value);
    }
    const MeasureText m = measure_text(e);
    if (!m.main.empty()) plat::wn_putsa(w, figures_row, 15, m.main, value);
    if (!m.metric.empty()) plat::wn_putsa(w, figures_row, 25, m.metric, value);
    if (e.time != 0) {
        // Leaves this entry's duration as the starting text of the next detail dialog. An entry
        // without a time leaves the earlier text alone, so after several entries are drawn the
        // last one with a time wins.
        field_texts.duration = chart::duration_text(e.time);
        plat::wn_putsa(w, figures_row, 37, chart::duration_clock_text(e.time), value);
    }
}

// Shows the entries and runs the menu until ESC. The result is 1 when an entry was written or
// deleted, 0 otherwise.
int aerobic_menu(DayEntry& record) {
    WindowHandle w =
        ui::open_window(plat::WinKind::Plain, 12, 32, 46, 10, ui::colours.label, ui::colours.label);
    for (int entry = 1; entry <= ENTRY_COUNT; ++entry) show_entry_lines(w, record, entry);
    int changed = 0;
    // An entry edited or deleted shows its new lines at once.
    auto edit = [&](int entry) {
        // Or-ing keeps an earlier change: a later dialog that is cancelled returns 0 and must not
        // clear it.
        changed |= edit_exercise_entry(record, entry);
        show_entry_lines(w, record, entry);
    };
    auto erase = [&](int entry) {
        changed |= delete_entry(record, entry);
        show_entry_lines(w, record, entry);
    };
    for (;;) {
        const auto choice =
            static_cast<AerobicChoice>(ui::run_menu(plat::WinKind::Bordered, 1, 3, 24, 18, ui::colours.menu,
                                                    ui::colours.menu_border, aerobic_table, false));
        switch (choice) {
            case AerobicChoice::Esc: plat::wn_close(w); return changed;
            // Defining the option does not touch `changed`, because the day's record stays as it
            // was; define_personal_option marks the chart itself.
            case AerobicChoice::Personal:
                // A new name shows at once on the lines of Personal Option entries;
                // the duration the next dialog starts from stays the last one typed.
                if (define_personal_option()) {
                    // show_entry_lines overwrites the duration text for every entry that has a
                    // time, so it is saved before the loop and put back after it.
                    const std::string duration = field_texts.duration;
                    for (int entry = 1; entry <= ENTRY_COUNT; ++entry) show_entry_lines(w, record, entry);
                    field_texts.duration = duration;
                }
                break;
            case AerobicChoice::EditFirst: edit(1); break;
            case AerobicChoice::DeleteFirst: erase(1); break;
            case AerobicChoice::EditSecond: edit(2); break;
            case AerobicChoice::DeleteSecond: erase(2); break;
            case AerobicChoice::EditThird: edit(3); break;
            case AerobicChoice::DeleteThird: erase(3); break;
        }
    }
}

// Returns a list position, not a code; edit_exercise_entry translates it through list_code.
int exercise_picker(int entry) {
    static constexpr const char* TITLES[ENTRY_COUNT] = {
        " Add / Edit First Entry ", " Add / Edit Second Entry ", " Add / Edit Third Entry "};
    // Guards the index into TITLES as well as the dialog.
    if (!valid_entry(entry)) return PICKER_CANCELLED;
    WindowHandle d = open_dialog(3, 20, 53, 10);
    plat::wn_title(d, TITLES[entry - 1]);
    plat::wn_bordertext(d, CANCEL_HELP, plat::BorderPos::BottomRight);
    plat::wn_puts(d, 1, 5, "Speed scroll -");
    plat::wn_puts(d, 2, 33, "Entering Letters,");
    plat::wn_puts(d, 3, 33, "Arrows, Home, End,");
    plat::wn_puts(d, 4, 33, "PageUp, or PageDn");
    plat::wn_puts(d, 5, 33, "moves cursor bar.");
    plat::wn_puts(d, 7, 33, "Press Return to");
    plat::wn_puts(d, 8, 33, "select exercise.");
    ui::show_status("Select exercise for detail entry and calculation.");

    WindowHandle list =
        ui::open_window(plat::WinKind::Plain, 6, 24, 23, 7, ui::colours.menu, ui::colours.menu);
    const std::array<std::string, KIND_COUNT> rows = picker_rows();
    std::array<const char*, KIND_COUNT> texts;
    // These pointers lead into `rows`, which must stay alive and unchanged until the list view has
    // returned.
    for (int i = 0; i < KIND_COUNT; ++i) texts[i] = rows[i].c_str();
    const int r = ui::list_view(0, KIND_COUNT, ui::StartMode::AtTop, 7, texts, list, ui::colours.menu,
                                nullptr, 5, 42, ui::colours.bar);
    // Closed in reverse order of opening, since the list lies on top of the dialog.
    plat::wn_close(list);
    plat::wn_close(d);
    return r == ui::LIST_CANCELLED ? PICKER_CANCELLED : r;
}

// Joins the picker to the detail dialog. Choosing the first row gives position 0, code 44 and
// PointsMethod::Personal, so the detail dialog is told to ask for a distance and no rate.
int edit_exercise_entry(DayEntry& record, int entry) {
    if (!valid_entry(entry)) return 0;
    const int position = exercise_picker(entry);
    // Safe to call before the test for a cancelled picker, because list_code gives 0 for a
    // position outside the list.
    const int code = list_code(position);
    if (position == PICKER_CANCELLED || !valid_code(code)) return 0;
    const PointsMethod method = points_method(code);
    return exercise_detail(record, entry, code, has_distance(code) || method == PointsMethod::Personal,
                           has_rate(code), method);
}

// Edits a copy of the entry and writes it back when the closing question is accepted. Returns 1
// after a write and 0 in every other case.
int exercise_detail(DayEntry& record, int entry, int code, bool has_distance, bool has_rate,
                    PointsMethod method) {
    if (!valid_entry(entry) || !valid_code(code)) return 0;
    const std::string help = help_text(code, method);
    ExerciseEntry e;
    chart::read_exercise_entry(record, entry, e);
    // Only the code is replaced; the stored values stay in the copy as the starting point, even
    // when the kind has changed.
    e.code = static_cast<std::int16_t>(code);
    // Gives the duration field a complete text to start from when no duration has been typed or
    // shown yet.
    if (field_texts.duration.empty()) field_texts.duration = "00 00 00";
    WindowHandle w = open_dialog(2, 33, 41, 8);
    if (!w) return 0;  // no window to type into
    write_fixed_texts(w, code, method);
    // An answer that neither accepts nor cancels runs the fields again, with the values typed so
    // far still in `e`.
    for (;;) {
        if (!fill_entry(w, e, has_distance, has_rate, method, help)) break;
        // The closing question in a dialog box of its own, below the detail dialog.
        const plat::AcceptAnswer answer = plat::ask_accept(open_dialog(16, 25, plat::ACCEPT_BOX_WIDTH, 3));
        if (answer == plat::AcceptAnswer::Accept) {
            // The one place in this dialog that changes the record. ESC and cancel leave the loop
            // without reaching it.
            chart::write_exercise_entry(record, entry, e);
            plat::wn_close(w);
            return 1;
        }
        if (answer == plat::AcceptAnswer::Cancel) break;
    }
    plat::wn_close(w);
    return 0;
}

int define_personal_option() {
    WindowHandle w = open_dialog(9, 31, 43, 10);
    if (!w) return 0;
    plat::wn_title(w, " Personal Option ");
    plat::wn_bordertext(w, " ESC: Cancel ", plat::BorderPos::BottomRight);
    plat::wn_puts(w, 5, 3, "Fill in long and short descriptions");
    plat::wn_puts(w, 6, 3, "of activity.  Select a distance or");
    plat::wn_puts(w, 7, 3, "repetition value for units, i.e. feet,");
    plat::wn_puts(w, 8, 3, "yards, kms, rounds, sets, points, etc.");

    // The extra character in each buffer is for the terminating zero, so a text of full length
    // still fits.
    std::array<char, SHORT_NAME_LEN + 1> short_name{};
    std::array<char, NAME_LEN + 1> name{};
    std::array<char, SHORT_NAME_LEN + 1> units_text{};
    // The form opens with the current definition, so a user can correct one field without typing
    // the others again.
    chart::set_text(short_name, chart::personal.short_name);
    chart::set_text(name, chart::personal.name);
    chart::set_text(units_text, personal_units_text());
    plat::Form form{{
        plat::wn_gtext(1, 3, "Exercise/s: ", short_name, SHORT_NAME_LEN),
        plat::wn_gtext(2, 3, "Long Descr: ", name, NAME_LEN),
        plat::wn_gtext(3, 3, "     Units: ", units_text, SHORT_NAME_LEN),
    }};
    const int accepted = plat::wm_frmget(w, form);
    plat::wn_close(w);
    // Nothing has been stored up to here, so leaving the form costs nothing but the local buffers.
    if (accepted != 1) return 0;
    // The long name goes before the short one, the reverse of the order on the form. Both are
    // plain texts, so the compiler would not notice a swap.
    store_personal_option(chart::current.header, chart::text_of(name), chart::text_of(short_name),
                          chart::text_of(units_text));
    // The definition travels in the chart header: the chart must be saved for it to last.
    chart::current.chart_changed = true;
    return 1;
}
}  // namespace exercise
