// The exercise diary of one month: pages of one line per exercise entry, each
// page headed by the month capsule (the exercise days and four weekly point totals).
#include "report/exercise.h"

#include <string>

#include "chart/calendar.h"
#include "chart/model.h"
#include "exercise/catalogue.h"  // sideways: the report names each kind and rate unit
#include "platform/screen.h"
#include "report/output.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace report {
namespace {
// Writes one month's exercise diary as pages, each with a fixed head, one body line per day or
// exercise entry, and a footer brought down to a set page line. exercise_report runs the month
// through Pages, which carries the output target and the count of body lines along. After each
// body line the page break step decides on pauses, footers and new heads. Escape travels back as a
// return value, while a printer problem leaves through the exception that report_line throws,
// which nothing here catches.
constexpr int LINE_WIDTH = 80;
// Lines of the page head below the top margin: title 3, splats 1, date bar 3, totals 2, the two
// texts 5 each, column heading 3. A line added to the head changes this sum and the 23 in
// exercise_page_break.
constexpr int HEAD_LINES = 22;
constexpr std::int16_t ESCAPED = 2;

const char* const EXPLANATION[] = {
    "BRISKO's Aerobic Capsule (above) shows your workouts for the\n",
    "month.  Splats (*) found above the date bar indicate the days\n",
    "you recorded an aerobic activity in your chart.  The aerobic\n",
    "point totals are for 7 day intervals.\n\n",
};
const char* const ADVICE[] = {
    "A minimum of 20 minutes of easy exercise, 4 days a week is adequate.\n",
    "Strive for 30 minutes, 3 to 4 times a week.  At the optimum level,\n",
    "women should have at least 27 points per week.  And men a minimum\n",
    "of 35 points.  See books on aerobics for details.\n\n",
};

bool has_exercise(const chart::DayEntry* d) {
    return d && (d->ex1_code != 0 || d->ex2_code != 0 || d->ex3_code != 0);
}

// Day d stands at column 8 + 2d, and each label ends its number there: " 14 " from column 34 puts
// the 4 at column 36.
std::string date_bar(int days) {
    std::string bar = std::string(9, ' ') + std::string(static_cast<std::size_t>(2 * days - 1), '-') + "\n";
    put_at_column(bar, " 1 ", 9);
    put_at_column(bar, " 7 ", 21);
    put_at_column(bar, " 14 ", 34);
    put_at_column(bar, " 21 ", 48);
    put_at_column(bar, " 28", 62);
    // With 28 days the line feed itself sits at column 65, and this blank would overwrite it.
    if (days > 28) put_at_column(bar, " ", 65);
    return bar;
}

void put_entry(std::string& line, const chart::ExerciseEntry& e) {
    put_at_column(line, exercise::exercise_name(e.code), 12);
    if (e.points > 0.0f) put_at_column(line, ui::format("%5.1f", static_cast<double>(e.points)), 36);
    if (e.time != 0) put_at_column(line, chart::duration_clock_text(e.time), 47);
    if (e.rate != 0.0f) {
        put_at_column(line, ui::format("%5.0f ", static_cast<double>(e.rate)), 58);
        std::string label;
        exercise::rate_unit_label(label, e.code);
        put_at_column(line, label, 64);
    }
    exercise::select_unit_texts(e.code);
    if (e.dist > 0.0f) {
        if (exercise::is_treadmill(e.code)) {
            // For a treadmill dist is shown as the elevation; column 73 leaves the rate and its
            // unit standing.
            put_at_column(line, ui::format("%2.0f%% Elv", static_cast<double>(e.dist)), 73);
        } else if (e.code == exercise::PERSONAL_CODE) {
            put_at_column(line,
                          ui::format("%6.1f %s", static_cast<double>(e.dist),
                                     chart::text_of(chart::current.header.po_units).c_str()),
                          60);
        } else if (chart::settings.distance_english) {
            put_at_column(line, ui::format("%6.1f %s", static_cast<double>(e.dist), exercise::units.english),
                          60);
        } else {
            put_at_column(line, ui::format("%6.1f %s", static_cast<double>(e.dist_m), exercise::units.metric),
                          60);
        }
    }
}

// One month's pages as they are written.
struct Pages {
    int month;
    MonthInfo m;
    plat::WindowHandle w;
    std::int16_t to_screen;
    // Body lines on the current page, the head not counted.
    std::int16_t line_count = 0;

    void header() { exercise_page_header(w, to_screen, month, m.days, m.weekday, m.first_day); }
    bool pause() { return !to_screen || report_pause(month); }

    // The step after every body line: a pause on the screen at the page's 20th
    // line, the footer after the month's last line, a new page when this one is full.
    std::int16_t exercise_page_break(bool last_line) {
        ++line_count;
        if (to_screen && line_count == 20 && !report_pause(month)) return ESCAPED;
        const PageLayout& l = reports.layout;
        // Tested ahead of the full page, so a month that ends on a full page gets its footer but
        // no further head.
        if (last_line) {
            if (!pause()) return ESCAPED;
            exercise_page_footer(line_count, to_screen, w);
        } else if (line_count + l.top_margin + l.footer_margin + 23 >= l.footer_line) {
            // With the default layout a page is full at 37 body lines, as 37 + 0 + 4 + 23 = 64;
            // the footer then has its 4 blank lines above it.
            if (!pause()) return ESCAPED;
            exercise_page_footer(line_count, to_screen, w);
            // Only after the footer, which needs the old count for its fill.
            line_count = 0;
            header();
        }
        return 0;
    }

    // Writes one line for a day without exercise, else one for each entry with a code. Escape at a
    // pause ends it at once, with no footer for that page.
    std::int16_t body(bool english) {
        for (int i = 0; i < m.days; ++i) {
            std::string line(LINE_WIDTH, ' ');
            put_at_column(line, ui::format("%2d", i + 1), 2);
            const chart::DayEntry* d = month_record(m.first_day, i);
            if (d) put_weight(line, *d, english);
            bool last_day = i == m.days - 1;
            if (!has_exercise(d)) {
                report_line(line + "\n", to_screen, w);
                if (exercise_page_break(last_day) == ESCAPED) return ESCAPED;
                continue;
            }
            chart::ExerciseEntry entries[3];
            int last_entry = 0;
            for (int n = 1; n <= 3; ++n) {
                chart::read_exercise_entry(*d, n, entries[n - 1]);
                // The last filled entry marks the month's last line. With entries 1 and 2 used on
                // the last day and 3 empty, last_entry is 2; waiting for entry 3 would leave the
                // month without its footer.
                if (entries[n - 1].code != 0) last_entry = n;
            }
            for (int n = 1; n <= 3; ++n) {
                const chart::ExerciseEntry& e = entries[n - 1];
                if (e.code == 0) continue;
                put_entry(line, e);
                report_line(line + "\n", to_screen, w);
                // Blanked so that the day number and weight stand only on the day's first line.
                line.assign(LINE_WIDTH, ' ');
                if (exercise_page_break(last_day && n == last_entry) == ESCAPED) return ESCAPED;
            }
        }
        return 0;
    }
};
}  // namespace

// Runs for every page and gathers splats and totals anew from the chart. days has to be at least
// 1, as the date bar is 2 * days - 1 long.
void exercise_page_header(plat::WindowHandle w, std::int16_t to_screen, int month, int days, int weekday,
                          int first_day) {
    const chart::ChartHeader& h = chart::current.header;
    write_top_margin(to_screen, w);
    std::string title = ui::format("EXERCISE DIARY FOR:    %s   %s %d", chart::current.title.c_str(),
                                   std::string(chart::month_name(month)).c_str(), h.year);
    report_line(centred(title, LINE_WIDTH) + "\n\n\n", to_screen, w);

    float weeks[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string splats(75, ' ');
    for (int i = 0; i < days; ++i) {
        const chart::DayEntry* d = month_record(first_day, i);
        if (!has_exercise(d)) continue;
        splats[static_cast<std::size_t>(9 + 2 * i)] = '*';
        // Day 8 (i = 7) falls into week 1. From day 29 on a day gets its splat but is in none of
        // the totals.
        if (i < 28) weeks[i / 7] += d->ex1_points + d->ex2_points + d->ex3_points;
    }
    report_line(splats + "\n", to_screen, w);
    std::string bar = date_bar(days);
    report_line(bar, to_screen, w);
    report_line(std::string(9, ' ') + weekday_initials(weekday, days) + "\n", to_screen, w);
    report_line(bar, to_screen, w);
    const std::string b12(12, ' '), b4(4, ' '), b6(6, ' ');
    report_line(ui::format("%s%4.1f pts", b12.c_str(), static_cast<double>(weeks[0])) +
                    ui::format("%s%4.1f pts", b4.c_str(), static_cast<double>(weeks[1])) +
                    ui::format("%s%4.1f pts", b6.c_str(), static_cast<double>(weeks[2])) +
                    ui::format("%s%4.1f pts\n\n", b6.c_str(), static_cast<double>(weeks[3])),
                to_screen, w);
    for (const char* text : EXPLANATION) report_line(std::string(9, ' ') + text, to_screen, w);
    for (const char* text : ADVICE) report_line(std::string(5, ' ') + text, to_screen, w);
    std::string dashes(LINE_WIDTH, '-');
    report_line(dashes + "\n", to_screen, w);
    report_line(ui::format("DATE  %s        EXERCISE          POINTS       TIME      OTHER INFORMATION\n",
                           chart::settings.weight_english ? "LBS" : "KGS"),
                to_screen, w);
    report_line(dashes + "\n", to_screen, w);
}

void exercise_page_footer(int line_count, std::int16_t to_screen, plat::WindowHandle w) {
    const PageLayout& l = reports.layout;
    // With the default layout 31 body lines give 64 - 0 - 31 - 23 = 10 line feeds, so 22 + 31 + 10
    // = 63 lines precede the footer. A page already past that point gets none.
    int fill = l.footer_line - l.top_margin - line_count - (HEAD_LINES + 1);
    report_line(std::string(static_cast<std::size_t>(fill > 0 ? fill : 0), '\n'), to_screen, w);
    write_footer(to_screen, w);
}

// A month left with Escape returns 0, just like a finished one.
std::int16_t exercise_report(int month, plat::WindowHandle w, std::int16_t to_screen) {
    Pages pages{month, month_info(month), w, to_screen};
    clear_hint(to_screen, w);
    if (!month_has_entries(pages.m)) return no_entries_notice(month, to_screen, w);
    show_progress(month, to_screen, w);
    pages.header();
    // On the screen the first head waits for a key before the body runs; the heads of later pages
    // do not.
    if (to_screen && !report_pause(month)) return 0;
    if (pages.body(chart::settings.weight_english != 0) == ESCAPED) return 0;
    if (to_screen) {
        ui::show_status(pause_text(month));
        plat::wait_key();
    }
    return 0;
}
}  // namespace report
