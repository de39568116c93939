// The fourteen-day reviews: row building for the four kinds, the gathering of
// the year with its progress window, and the review loop around the list viewer
// and the daily entry screen.
#include "review/reviews.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "chart/calendar.h"
#include "daily/entry_screen.h"  // sideways: RETURN on a row opens that day
#include "exercise/catalogue.h"  // sideways: rows name the exercise kinds
#include "exercise/points.h"     // sideways: rows show the calories of the points
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/list_rows.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace review {
namespace {
// Turns a year of day records into fixed-width text rows and lets the user pick a day from them to
// open on the entry screen. review_gather walks the days in order, reserves slots in list_rows,
// notes where each day starts in day_to_row and has review_build_day fill the slots with text from
// review_row_text. review_show gathers once, then alternates between list_view and the daily entry
// screen, which reaches the same rows through the installed hooks. The row count and day_to_row in
// reviews tie these steps together; a count of 0 after the entry screen means the rows are gone.
constexpr int WINDOW_ROWS = 14;
constexpr int NOTE_WIDTH = 39;
constexpr int DATE_WIDTH = 5;
constexpr char CHECK_MARK = static_cast<char>(cp437::CHECK);

struct KindText {
    const char* title;
    const char* heading;
    int heading_col;
};
// Indexed by kind; the weight and note headings are added for all but Aerobic Details.
constexpr KindText KINDS[] = {
    {"", "", 0},
    {" Average Physical Activity Level ", "ENERGY", 18},
    {" Aerobic Exercise Overview ", "AEROBICS", 18},
    {" Aerobic Exercise Review ", "AEROBICS           POINTS   TIME   DISTANCE*RATE*REPS*OTHER", 12},
    {" Tactics, Stretching, Other Routines, and ... ", "12345678", 21},
};

// A kind that came through the daily screen's hooks as a number may be any.
bool valid_kind(ReviewKind kind) {
    return kind >= ReviewKind::DailyActivities && kind <= ReviewKind::StrategyChecks;
}

// n must not be negative: the cast would turn it into an enormous length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// `s` blank-padded or cut to exactly `width` characters, so a value too wide
// for its field never shifts the fields after it.
std::string fit(std::string s, int width) {
    // resize does both jobs: it appends blanks to a short string and drops the tail of a long one.
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

// The arguments go to snprintf unchecked, so their types must match fmt; that is why callers widen
// values to int or double first. Text beyond 95 characters is lost in buf before fit sets the
// final width.
template <typename... Args>
std::string format(int width, const char* fmt, Args... args) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return fit(buf, width);
}

// The international setting puts the day first: 4 July is " 7/ 4" normally and " 4/ 7" with
// date_intl 1.
std::string date_text(int month, int mday) {
    const bool intl = chart::settings.date_intl == 1;
    return format(DATE_WIDTH, "%2d/%2d", intl ? mday : month, intl ? month : mday);
}

// Gives 8 characters in each case. weight_lb decides whether a weight exists, even when kilograms
// are shown. 95 pounds becomes five blanks and "095"; 72.5 kg becomes four blanks and "72.5".
std::string weight_field(const chart::DayEntry& d) {
    if (d.weight_lb == 0) return blanks(8);
    if (chart::settings.weight_english == 1) return format(8, "     %3.3d", int{d.weight_lb});
    return format(8, "   %5.1f", static_cast<double>(d.weight_kg));
}

std::string note_field(const chart::DayEntry& d) { return fit(chart::text_of(d.note), NOTE_WIDTH); }

int entries_in_use(const chart::DayEntry& d) {
    return (d.ex1_code != 0) + (d.ex2_code != 0) + (d.ex3_code != 0);
}

// The blank and multiple cases are 14 characters wide, and a single name takes SHORT_NAME_LEN + 5,
// so that constant has to be 9 for the notes to line up. With exactly one entry in use, the chain
// below finds it whichever of the three it is.
std::string exercise_column(const chart::DayEntry& d) {
    const int used = entries_in_use(d);
    if (used == 0) return blanks(14);
    if (used > 1) return "  * multiple *";
    const int code = d.ex1_code ? d.ex1_code : d.ex2_code ? d.ex2_code : d.ex3_code;
    return "    " + fit(std::string(exercise::exercise_short_name(code)), exercise::SHORT_NAME_LEN) + " ";
}

// Bit 0 is the leftmost mark, so strategies value 5 (binary 101) checks the first and third
// positions and leaves dots in the others.
std::string strategy_marks(const chart::DayEntry& d) {
    std::string s;
    for (int i = 0; i < chart::STRATEGY_COUNT; ++i) s += (d.strategies >> i) & 1u ? CHECK_MARK : '.';
    return s;
}

// The 66 characters after the date of an Aerobic Details row for one entry in use.
std::string entry_fields(const chart::ExerciseEntry& e) {
    std::string s = "  " + fit(std::string(exercise::exercise_name(e.code)), exercise::NAME_LEN);
    s += e.points != 0 ? format(7, "%5.1f  ", static_cast<double>(e.points)) : blanks(7);
    s += e.time != 0 ? chart::duration_clock_text(e.time) : blanks(8);
    if (e.dist == 0) s += blanks(10);
    else if (exercise::is_treadmill(e.code)) s += format(10, " %4.0f%% Elv", static_cast<double>(e.dist));
    else if (e.code == exercise::PERSONAL_CODE || chart::settings.distance_english == 1)
        s += format(10, "    %6.1f", static_cast<double>(e.dist));
    else s += format(10, "    %6.1f", static_cast<double>(e.dist_m));
    if (e.rate != 0) {
        std::string rate = format(6, "%5.0f ", static_cast<double>(e.rate));
        exercise::rate_unit_label(rate, e.code);
        s += rate;
    } else if (e.points > 0) {
        s += format(16, "  %4u Calories ", unsigned{exercise::calories_from_points(e.points)});
    } else {
        s += blanks(16);
    }
    return s;
}

// Slots a day takes: one, and in Aerobic Details one more for each later entry in use.
int rows_of_day(ReviewKind kind, const chart::DayEntry* d) {
    if (kind != ReviewKind::AerobicDetails || !d) return 1;
    return 1 + (d->ex2_code != 0) + (d->ex3_code != 0);
}

// Rows are written only into slots the gathering allocated.
void put_row(int slot, const std::string& text) {
    if (slot < 0 || slot >= ui::LIST_SLOTS) return;
    char* row = ui::list_rows.slots[static_cast<std::size_t>(slot)];
    if (!row) return;
    const std::size_t n = std::min<std::size_t>(text.size(), ui::ROW_BYTES - 1);
    text.copy(row, n);
    for (std::size_t i = n; i < ui::ROW_BYTES; ++i) row[i] = 0;
}

// The spinner of the progress window: of the marks that apply to day `d`, the
// last written stays; a day none applies to leaves the previous one.
void show_progress(plat::WindowHandle w, int d) {
    struct Mark {
        int divisor;
        const char* text;
    };
    static constexpr Mark MARKS[] = {{2, "/"}, {3, "-"}, {4, "\\"}, {5, "|"}};
    for (const Mark& m : MARKS)
        if (d % m.divisor == 0) plat::wn_puts(w, 1, 31, m.text);
    char num[8];
    std::snprintf(num, sizeof num, "%3d", d);
    plat::wn_puts(w, 2, 30, num);
}

// The day whose rows include `row`: the last day starting at or before it.
int day_of_row(const int* day_to_row, int row) {
    // Relies on day_to_row ascending. If day 1 starts at row 0 with three rows and day 2 at row 3,
    // row 2 gives day 1 and row 3 gives day 2.
    int day = 1;
    for (int d = 1; d <= chart::MAX_DAY; ++d)
        if (day_to_row[d] <= row) day = d;
    return day;
}

plat::WindowHandle open_frame(ReviewKind kind) {
    plat::WindowHandle w =
        ui::open_window(plat::WinKind::Shadow, 2, 2, 73, 18, ui::colours.bar, ui::colours.bright_bar);
    if (!w) return nullptr;
    const KindText& k = KINDS[static_cast<int>(kind)];
    plat::wn_title(w, k.title);
    plat::wn_puts(w, 1, 2, std::to_string(chart::current.header.year));
    plat::wn_puts(w, 17, 8, "Move cursor bar with Arrows, Home, End, PageUp and PageDn.");
    plat::wn_bordertext(w,
                        kind == ReviewKind::StrategyChecks
                            ? " F1: Help   F10: Displays Strategies   ESC: Cancel "
                            : " F1: Help   ESC: Cancel ",
                        plat::BorderPos::BottomRight);
    ui::show_status(" RETURN: zooms on highlighted day for details and editing.");
    plat::wn_puts(w, 1, k.heading_col, k.heading);
    if (kind != ReviewKind::AerobicDetails) {
        if (chart::settings.weight_english == 1) plat::wn_puts(w, 1, 11, "LBS");
        else plat::wn_puts(w, 1, 10, "KILOS");
        plat::wn_puts(w, 1, 40, "PROGRESS NOTES");
    }
    return w;
}

// The daily entry screen keeps the open review's rows current through these.
static_assert(static_cast<int>(ReviewKind::AerobicDetails) == daily::REVIEW_BY_ENTRIES);
void install_hooks() {
    daily::review_hooks.free_rows = [](int) { review_free_rows(); };
    daily::review_hooks.gather = [](int* day_to_row, int kind) {
        review_gather(day_to_row, static_cast<ReviewKind>(kind));
        return reviews.review_row_count;
    };
    daily::review_hooks.build_day = [](int first_row, int kind, int month, int mday, int day_of_year) {
        review_build_day(first_row, static_cast<ReviewKind>(kind), month, mday, day_of_year);
    };
}
}  // namespace

std::string review_row_text(ReviewKind kind, const chart::DayEntry* d, int month, int day_of_month, int entry,
                            bool with_date) {
    std::string row = with_date ? date_text(month, day_of_month) : blanks(DATE_WIDTH);
    if (!d || !valid_kind(kind)) return fit(row, ROW_WIDTH);
    switch (kind) {
        case ReviewKind::DailyActivities: {
            const int a = d->activity;
            const std::string level = a >= 1 && a <= 5 ? chart::activity_name(a) : blanks(11);
            row += weight_field(*d) + "    " + level + "   " + note_field(*d) + " ";
            break;
        }
        case ReviewKind::AerobicOverview:
            row += weight_field(*d) + exercise_column(*d) + "    " + note_field(*d) + " ";
            break;
        case ReviewKind::AerobicDetails: {
            chart::ExerciseEntry e;
            chart::read_exercise_entry(*d, entry, e);
            if (exercise::valid_code(e.code)) row += entry_fields(e);
            break;
        }
        case ReviewKind::StrategyChecks:
            row += weight_field(*d) + blanks(7) + strategy_marks(*d) + blanks(4) + note_field(*d);
            break;
    }
    return fit(row, ROW_WIDTH);
}

void review_build_day(int first_row, ReviewKind kind, int month, int day_of_month, int day_of_year) {
    if (day_of_year < 1 || day_of_year > chart::MAX_DAY || first_row < 0) return;
    chart::DayEntry* d = chart::current.days[static_cast<std::size_t>(day_of_year)].get();
    if (kind != ReviewKind::AerobicDetails || !d) {
        put_row(first_row, review_row_text(kind, d, month, day_of_month));
        return;
    }
    // Entries 2 and 3 take a row each when their code is set, as the gathering
    // counted them; a code outside the catalogue is cleared and its row left blank.
    int row = first_row;
    for (int n = 1; n <= 3; ++n) {
        chart::ExerciseEntry e;
        chart::read_exercise_entry(*d, n, e);
        if (n > 1 && e.code == 0) continue;
        if (e.code != 0 && !exercise::valid_code(e.code)) {
            e.code = 0;
            chart::write_exercise_entry(*d, n, e);
        }
        put_row(row, review_row_text(kind, d, month, day_of_month, n, n == 1));
        ++row;
    }
}

bool review_gather(int* day_to_row, ReviewKind kind) {
    plat::WindowHandle w =
        ui::open_window(plat::WinKind::Shadow, 7, 20, 35, 3, ui::colours.bar, ui::colours.bright_bar);
    plat::wn_puts(w, 1, 2, "Gathering Daily Information ( )");
    const int year = chart::current.header.year;
    int r = 0;
    bool complete = true;
    for (int d = 1; d <= chart::MAX_DAY && complete; ++d) {
        show_progress(w, d);
        const chart::DayEntry* entry = chart::current.days[static_cast<std::size_t>(d)].get();
        const int rows = rows_of_day(kind, entry);
        for (int i = 0; i < rows && complete; ++i) complete = ui::alloc_row(r + i) != nullptr;
        if (!complete) break;
        day_to_row[d] = r;
        int month = 0, mday = 0;
        chart::day_to_date(d, year, month, mday);
        review_build_day(r, kind, month, mday, d);
        r += rows;
    }
    plat::wn_close(w);
    if (!complete) {
        ui::memory_problem(ui::MemoryFor::DayRecord);
        // The list cannot be shown without the row: give back what was built.
        reviews.review_row_count = ui::LIST_SLOTS;
        review_free_rows();
        return false;
    }
    reviews.review_row_count = r;
    return true;
}

void review_free_rows() {
    ui::free_rows(0, reviews.review_row_count + 1);
    reviews.review_row_count = 0;
    for (int i = 0; i < ui::LIST_SLOTS; ++i)
        if (ui::list_rows.slots[static_cast<std::size_t>(i)])
            for (int b = 0; b < 3; ++b) plat::backend().beep();
}

void show_strategies() {
    ui::MenuTable table{nullptr, 0, -1, 0, 0, {}};
    for (int i = 0; i < chart::STRATEGY_COUNT; ++i)
        table.items.push_back({static_cast<std::int16_t>(i + 1), 2,
                               chart::text_of(chart::current.strategies[static_cast<std::size_t>(i)]), "",
                               0});
    table.items.push_back({ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END});
    plat::WindowHandle w = ui::show_text_table(plat::WinKind::Bordered, 6, 33, 36, 10, ui::colours.bar,
                                               ui::colours.bright_bar, table);
    if (!w) {
        ui::memory_problem(ui::MemoryFor::Window);
        return;
    }
    plat::wn_title(w, " Personal Strategies ");
    ui::press_any_key(w);
    plat::wn_close(w);
}

void review_show(ReviewKind kind) {
    if (!valid_kind(kind)) return;
    install_hooks();
    int* day_to_row = reviews.day_to_row.data();
    bool first_pass = true;
    for (;;) {
        plat::WindowHandle frame = open_frame(kind);
        if (first_pass && !review_gather(day_to_row, kind)) {
            plat::wn_close(frame);
            return;
        }
        plat::WindowHandle list = plat::wn_open(plat::WinKind::Plain, 5, 4, ROW_WIDTH, WINDOW_ROWS,
                                                ui::colours.menu, ui::colours.menu);
        if (!list) ui::memory_problem(ui::MemoryFor::Window);
        const int count = reviews.review_row_count;
        // The last day of a common year is built but never shown.
        const int shown = chart::current.header.leap_year ? count : count - 1;
        bool cancelled = false;
        const int chosen = ui::list_view(day_to_row[chart::cal.current_day], shown,
                                         first_pass ? ui::StartMode::AtTop : ui::StartMode::InMiddle,
                                         WINDOW_ROWS, ui::row_texts(count), list, ui::colours.menu,
                                         kind == ReviewKind::StrategyChecks ? &show_strategies : nullptr, 0,
                                         0, 0, &cancelled);
        plat::wn_close(list);
        plat::wn_close(frame);
        if (cancelled) {
            review_free_rows();
            return;
        }
        first_pass = false;
        chart::set_current_day(day_of_row(day_to_row, chosen));
        daily::daily_entry_screen(static_cast<int>(kind), true, day_to_row, reviews.review_row_count);
        // A gathering that failed in there has already given its rows back.
        if (reviews.review_row_count == 0) return;
    }
}

// Resets the count and the day map but not the slots in list_rows. Rows still held should be freed
// first, because review_free_rows needs the count to find them.
void reset_reviews() { reviews = ReviewState{}; }
}  // namespace review
