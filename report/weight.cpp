// The weight diary of one month: title, goal line, an 11-line graph of the
// month's weights, the caution and advice, one row per day and the footer.
#include "report/weight.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "chart/calendar.h"
#include "chart/model.h"
#include "report/output.h"
#include "ui/text.h"

namespace report {
namespace {
// The month's weight range in the chart's unit.
struct Range {
    // The start values lie outside the readings so that the first weight replaces both. Without
    // any weight the spread is negative and rapid stays false.
    int hi_lb = 0, lo_lb = 999;
    float hi_kg = 0.0f, lo_kg = 999.0f;
    bool rapid = false;
};

// Zero weights count towards neither end, and days without a record are skipped.
Range month_range(const MonthInfo& m, bool english) {
    Range r;
    for (int i = 0; i < m.days; ++i) {
        const chart::DayEntry* d = month_record(m.first_day, i);
        if (!d) continue;
        if (d->weight_lb > r.hi_lb) r.hi_lb = d->weight_lb;
        if (d->weight_lb > 0 && d->weight_lb < r.lo_lb) r.lo_lb = d->weight_lb;
        if (d->weight_kg > r.hi_kg) r.hi_kg = d->weight_kg;
        if (d->weight_kg > 0.0f && d->weight_kg < r.lo_kg) r.lo_kg = d->weight_kg;
    }
    // 190 and 180 pounds set the flag, as a spread of 10 is enough; 86.0 and 80.0 kilograms do
    // not, as the spread must exceed 6.
    r.rapid =
        english ? r.hi_lb - r.lo_lb >= 10 : static_cast<double>(r.hi_kg) - static_cast<double>(r.lo_kg) > 6.0;
    return r;
}

// Graph line n's label: one pound a line, or half a kilogram with a dash on the
// odd lines.
std::string graph_label(const Range& r, bool english, int n) {
    // The three forms of label are five characters wide, which keeps the grid in its column.
    if (english) return ui::format("%5d", r.hi_lb - n);
    if (n % 2) return "    -";
    return ui::format("%5.1f", static_cast<double>(r.hi_kg) - n / 2);
}

// Fills the lines that obtain_graph_lines provided, so that call must have succeeded. Seven blanks
// and the label put grid position 0 at index 12; the marks at 1, 11, 21 and so on therefore stand
// on days 1, 6, 11, 16, 21 and 26, two characters to a day.
void build_graph(const MonthInfo& m, const Range& r, bool english) {
    std::string grid(64, ' ');
    for (int p : {1, 11, 21, 31, 41, 51}) grid[static_cast<std::size_t>(p)] = '!';
    grid += '\n';
    for (int n = 0; n < GRAPH_LINE_COUNT; ++n) {
        std::string text = std::string(7, ' ') + graph_label(r, english, n) + grid;
        GraphLine& line = *reports.graph_lines[static_cast<std::size_t>(n)];
        std::memcpy(line.data(), text.data(), std::min(text.size(), line.size() - 1));
    }
    for (int i = 0; i < m.days; ++i) {
        const chart::DayEntry* d = month_record(m.first_day, i);
        if (!d || d->weight_lb == 0) continue;
        int n = english ? r.hi_lb - d->weight_lb
                        : static_cast<int>((static_cast<double>(r.hi_kg) - d->weight_kg) / 0.5);
        if (n >= 0 && n <= 10)
            (*reports.graph_lines[static_cast<std::size_t>(n)])[13 + 2 * static_cast<std::size_t>(i)] = '*';
    }
}

std::string day_row(const MonthInfo& m, int i, bool english) {
    std::string row(40, ' ');
    // The dots go in first so that the stars of the strategies overwrite them. Bit k - 1 belongs
    // to column 25 + k: a value of 5 marks columns 26 and 28, under the 1 and 3 of the table
    // heading.
    put_at_column(row, "........", 26);
    put_at_column(row, ui::format("%2d", i + 1), 2);
    if (const chart::DayEntry* d = month_record(m.first_day, i)) {
        put_weight(row, *d, english);
        if (d->activity >= 1 && d->activity <= 5) put_at_column(row, chart::activity_name(d->activity), 12);
        for (int k = 1; k <= 8; ++k)
            if (d->strategies & (1u << (k - 1))) put_at_column(row, "*", 25 + k);
        // The fixed part is 40 characters and the note is cut to 40, which keeps the row to 80.
        row += chart::text_of(d->note).substr(0, 40);
    }
    return row + "\n";
}

// Everything after the goal line. False when the user left at a pause.
bool write_page_body(int month, const MonthInfo& m, const Range& r, bool english, std::int16_t to_screen,
                     plat::WindowHandle w) {
    show_progress(month, to_screen, w);
    build_graph(m, r, english);
    for (const auto& line : reports.graph_lines) report_line(line->data(), to_screen, w);

    std::string numbers(81, ' ');
    put_at_column(numbers, "1", 14);
    put_at_column(numbers, "6", 24);
    // Two-digit numbers start a column early, so their second digit keeps the ten-column step of
    // the marks.
    put_at_column(numbers, "11", 33);
    put_at_column(numbers, "16", 43);
    put_at_column(numbers, "21", 53);
    put_at_column(numbers, "26", 63);
    numbers.resize(74);
    report_line(numbers + "\n", to_screen, w);
    // Thirteen blanks match index 13, where build_graph puts day 1.
    report_line(std::string(13, ' ') + weekday_initials(m.weekday, m.days), to_screen, w);
    // Both texts hold two line ends, so the caution does not change the length of the page.
    report_line(
        r.rapid ? "\n       CAUTION:  RAPID WEIGHT LOSS IS NOT THE BEST LONG TERM STRATEGY\n" : "\n\n",
        to_screen, w);
    report_line(ui::format("%sAim for a %s loss per week.\n\n", std::string(21, ' ').c_str(),
                           english ? "1 to 2 pound" : "1/2 to 1 kilogram"),
                to_screen, w);
    if (to_screen && !report_pause(month)) return false;

    std::string dashes(80, '-');
    report_line(dashes + "\n", to_screen, w);
    report_line(
        ui::format("DATE  %s  BEHAVIOR     STRATEGIES                  COMMENTS\n", english ? "LBS" : "KGS"),
        to_screen, w);
    std::string marked = dashes;
    put_at_column(marked, " 12345678 ", 25);
    report_line(marked + "\n", to_screen, w);
    for (int i = 0; i < m.days; ++i) {
        report_line(day_row(m, i, english), to_screen, w);
        if (to_screen && i == 19 && !report_pause(month)) return false;
    }

    int below = reports.layout.footer_line - reports.layout.top_margin - 56;
    report_line(std::string(static_cast<std::size_t>(31 - m.days + (below > 0 ? below : 0)), '\n'), to_screen,
                w);
    write_footer(to_screen, w);
    // Nothing is left to skip after the footer, so the answer to this last pause is not used.
    if (to_screen) report_pause(month);
    return true;
}
}  // namespace

std::int16_t weight_report(int month, plat::WindowHandle w, std::int16_t to_screen) {
    // From here on the graph lines are held, and the ways out below release them.
    if (!obtain_graph_lines()) return 0;
    MonthInfo m = month_info(month);
    bool has_entries = month_has_entries(m);
    clear_hint(to_screen, w);
    if (!has_entries) {
        release_graph_lines();
        return no_entries_notice(month, to_screen, w);
    }
    const chart::ChartHeader& h = chart::current.header;
    bool english = chart::settings.weight_english != 0;
    Range r = month_range(m, english);

    write_top_margin(to_screen, w);
    std::string title = ui::format("WEIGHT DIARY FOR: %s %s %d", chart::current.title.c_str(),
                                   std::string(chart::month_name(month)).c_str(), h.year);
    report_line(centred(title, 80) + "\n\n", to_screen, w);
    // The goal in the line's own unit: whole kilograms beside the kilogram figures.
    std::string goal =
        english ? ui::format("Goal: %d   Month:  %d - %d  Year: %d - %d", h.goal_lb, r.hi_lb, r.lo_lb,
                             h.max_lb, h.min_lb)
                : ui::format("Goal: %d   Month:  %.1f - %.1f  Year: %.1f - %.1f", static_cast<int>(h.goal_kg),
                             static_cast<double>(r.hi_kg), static_cast<double>(r.lo_kg),
                             static_cast<double>(h.max_kg), static_cast<double>(h.min_kg));
    report_line(centred(goal, 80) + "\n\n\n", to_screen, w);
    // The result is not needed: leaving at a pause also goes on to the release below. A
    // PrintAborted passes it by, and run_monthly_reports then releases the lines.
    write_page_body(month, m, r, english, to_screen, w);
    release_graph_lines();
    return 0;
}
}  // namespace report
