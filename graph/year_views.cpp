// The year views' scale and the weekly summary.
#include "graph/year_views.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "ui/text.h"

namespace graph {
namespace {
// Text attributes of the weekly summary: the colour on black.
constexpr std::uint8_t GREY = gfx::LIGHT_GREY, GREEN = gfx::GREEN, RED = gfx::RED;
constexpr std::uint8_t BAR = cp437::VBAR, SHADE = cp437::DENSE_SHADE;
// Steps of the weight scale from the year's highest weight down to the goal.
constexpr int SCALE_STEPS = 20;
// Marks stop above the two legend rows.
constexpr int LAST_MARK_ROW = 23;
// The scale labels, then the month letters from the first week's column on.
constexpr int LABEL_COL = 15, MONTHS_COL = FIRST_WEEK_COL;
// The big picture: day d in the pixel column DAY_ZERO_X + d; the exercise dots
// half a text row below the goal level.
constexpr int DAY_ZERO_X = 160, DOT_BELOW_GOAL = gfx::CELL_H / 2;

// Text at a 1-based row and column of the text screen.
void text_at(int row, int col, const std::string& s, std::uint8_t attr) {
    // Callers count from 1 and the platform from 0; gfx_text below passes its positions on
    // unchanged.
    plat::put_text(row - 1, col - 1, s, attr);
}
void gfx_text(int row, int col, const std::string& s) {
    gfx::set_text_position(row, col);
    gfx::out_text(s);
}
void mark_at(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    // Weights far below the goal can fall under row 23. They are dropped so that they don't
    // overwrite the legend.
    if (row >= 1 && row <= LAST_MARK_ROW) plat::put_cell(row - 1, col - 1, ch, attr);
}
}  // namespace

int year_step(int max_lb, int goal_lb) {
    int span = max_lb - goal_lb;
    return span <= SCALE_STEPS ? 1 : (span + SCALE_STEPS - 1) / SCALE_STEPS;
}

YearScale year_scale(const chart::ChartHeader& h, int graph_measures) {
    YearScale s;
    s.goal_lb = h.goal_lb;
    const bool has_weights = h.max_lb > 0;
    s.top_lb = has_weights ? h.max_lb : s.goal_lb;
    s.low_lb = has_weights ? h.min_lb : s.top_lb;
    s.step = year_step(s.top_lb, s.goal_lb);
    // With top 200, goal 155 and step 3 this gives 45 / 3 + 1 = 16 rows. The step limits it to 21
    // rows, which puts the month letters on row 23 at the lowest, just above the legend.
    s.label_rows = s.top_lb < s.goal_lb ? 0 : (s.top_lb - s.goal_lb) / s.step + 1;
    // Only 1 gives kilograms here, whereas graph_kilograms accepts every non-zero setting.
    s.metric = graph_measures == 1;
    return s;
}

std::string YearScale::label(int row) const {
    int lb = top_lb - (row - 1) * step;
    return metric ? ui::format("%4.1f", lb / 2.2) : ui::format("%3d", lb);
}

void draw_weekly_summary() {
    const chart::ChartState& c = chart::current;
    YearScale s = year_scale(c.header, chart::settings.graph_measures);
    plat::clear_screen(GREY);
    for (int r = 1; r <= s.label_rows; ++r) text_at(r, LABEL_COL, s.label(r), GREY);
    text_at(s.month_row(), MONTHS_COL, "J   F   M   A    M   J   J    A   S    O   N    D", GREY);

    int last = std::clamp<int>(c.header.days_in_year, 0, chart::MAX_DAY);
    for (int d = 1; d <= last; ++d) {
        const chart::DayEntry* e = c.days[static_cast<std::size_t>(d)].get();
        if (!e) continue;
        if (e->weight_lb != 0) mark_at(s.weight_row(e->weight_lb), week_column(d), BAR, RED);
        if (e->ex1_code != 0) mark_at(s.exercise_row(), week_column(d), SHADE, GREEN);
    }

    text_at(25, 24, std::string(1, static_cast<char>(BAR)) + " Plots weights.  ", RED);
    text_at(25, 42, std::to_string(s.goal_lb) + " is Goal Weight.", RED);
    text_at(24, 24, std::string(1, static_cast<char>(SHADE)) + " Indicates aerobic exercise.", GREEN);
}

void weekly_summary() {
    draw_weekly_summary();
    plat::hide_cursor();
    plat::wait_key();
}

void draw_big_picture() {
    const chart::ChartState& c = chart::current;
    YearScale s = year_scale(c.header, chart::settings.graph_measures);
    gfx::set_mode(gfx::Mode::Ega);
    gfx::set_text_colour(gfx::LIGHT_GREY);
    for (int r = 1; r <= s.label_rows; ++r) gfx_text(r, LABEL_COL, s.label(r));
    gfx_text(s.month_row(), MONTHS_COL, "J   F   M   A   M   J  J   A   S   O   N   D");

    // Weights rise above the goal level or hang beneath it; exercise dots sit
    // half a text row below it.
    const int y0 = s.pixel_y(s.goal_lb);
    int last = std::clamp<int>(c.header.days_in_year, 0, chart::MAX_DAY);
    for (int d = 1; d <= last; ++d) {
        const chart::DayEntry* e = c.days[static_cast<std::size_t>(d)].get();
        if (!e) continue;
        const int x = DAY_ZERO_X + d;
        gfx::move_to(x, y0);
        if (e->weight_lb != 0) {
            gfx::set_colour(gfx::RED);
            gfx::line_to(x, s.pixel_y(e->weight_lb));
        }
        if (e->ex1_code != 0) {
            gfx::set_colour(gfx::GREEN);
            gfx::set_pixel(x, y0 + DOT_BELOW_GOAL);
        }
    }

    gfx::set_text_colour(gfx::RED);
    gfx_text(25, 20, "      Lines plot daily weight.  ");
    gfx_text(25, 52, std::to_string(s.goal_lb) + " is Goal Weight.");
    gfx::set_text_colour(gfx::GREEN);
    gfx_text(24, 28, "Dots indicate days of aerobic exercise.");
}

void big_picture() {
    draw_big_picture();
    gfx::wait_key();
    gfx::set_text_colour(gfx::LIGHT_GREY);
    gfx::restore_mode();
}
}  // namespace graph
