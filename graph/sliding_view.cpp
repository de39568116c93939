// The 36-day sliding view: strategies and splats at the top, exercise marks in
// the middle, the weight at the bottom, against a time line of weekdays and
// dates. The same drawing code serves the character chart (the graphics text
// operations then write into the cell screen) and the pixel chart. Only the
// layers a key touched are drawn again; a layer goes by being drawn over in
// black (pixels) or in blanks (characters).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/calendar.h"
#include "chart/model.h"
#include "graph/views.h"
#include "platform/cp437.h"
#include "platform/graphics.h"

namespace graph {
namespace {
constexpr int COLUMNS = SLIDING_DAYS;
constexpr int LAST_FIRST_DAY = 331;
constexpr int PAN_DAYS = 14;       // Left and Right move two weeks
constexpr int WEIGHT_LOWEST = 70;  // Up never takes the scale top below this

// The text layout (rows and columns from 1), the same in both charts: a column
// pair for each day, the weight scale at 2 pounds a row.
constexpr int FIRST_DAY_COL = 8, DAY_COL_STEP = 2;
constexpr int AXIS_COL = 6, AXIS_LABEL_ROW = 7, AXIS_LABEL_COL = 2;
constexpr int EXERCISE_ROW = 8;
constexpr int HIGH_ROW = 13, LOW_ROW = 23;
constexpr int WEIGHT_TOP_ROW = 14, WEIGHT_BOTTOM_ROW = 22, LB_PER_ROW = 2;
constexpr int WEIGHT_ROWS = WEIGHT_BOTTOM_ROW - WEIGHT_TOP_ROW + 1;
constexpr int AXIS_ROW = 23, WEEKDAY_ROW = 24, DATE_ROW = 25, DATES_COL = 7, MONTH_COL = 4;
constexpr int TIME_LINE_WIDTH = DAY_COL_STEP * COLUMNS;  // the weekdays and the dates below the days

// The pixel chart: a day's marks in the middle of its text columns, the plot
// area between its axes, the weight line at two pounds a text row as in the
// character chart, the exercise marks down from a base line.
constexpr int FIRST_DAY_X = (FIRST_DAY_COL - 1) * gfx::CELL_W + gfx::CELL_W / 2;
constexpr int DAY_X_STEP = DAY_COL_STEP * gfx::CELL_W;
constexpr int PLOT_LEFT = 36, PLOT_RIGHT = 630, PLOT_TOP = 5, PLOT_BOTTOM = 320;
constexpr int GRID_BOTTOM = 313, GRID_STEP = gfx::CELL_H;
constexpr int WEIGHT_TOP_Y = 187, WEIGHT_CLIP_TOP = 186, PX_PER_LB = gfx::CELL_H / LB_PER_ROW;
constexpr int EXERCISE_BASE_Y = 80;
constexpr int SECONDS_PER_PX = 180, PX_PER_POINT = 4;
// Distance a pixel stands for, by the graph scale option: on foot, cycling, swimming.
constexpr int GRAPH_SCALES = 3;
constexpr double DISTANCE_PER_PX[GRAPH_SCALES] = {0.1, 0.5, 10.0};
constexpr std::uint16_t SOLID = 0xFFFF, GRID_DOTS = 0x0080, GOAL_DASHES = 0x0FFF;

// Exercise displays: what the marks of the middle layer show. The first three
// are the pixel chart's, in the order of the graph default option and of the
// Page Up rotation.
enum class Display { Distance = 0, Duration = 1, Points = 2, DaysOnly = 3 };
constexpr int PIXEL_DISPLAYS = 3;

constexpr const char* AXIS_LABELS[4] = {"DIST", "TIME", "PTS ", "EXE "};
constexpr const char* WEEKDAYS =
    "Mon Wed Fri Sun Tue Thr Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed "
    "Fri Sun Tue Thr Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed Fri";
constexpr const char* DAY_NAMES[7] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
constexpr const char* MONTHS[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jly", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct View {
    bool graphics = false;
    int first_day = 1;
    int weight_top = 0;
    Display display = Display::DaysOnly;
    bool dates = true, strategies = true, exercise = true, weight = true, weekdays = true;
};

int year() { return chart::current.header.year; }
// The clamp keeps a day count from the header within the range entry may use as an index.
int last_day() { return std::clamp<int>(chart::current.header.days_in_year, 1, chart::MAX_DAY); }

// The pointer is borrowed from the chart. Null covers both a day outside the year and a day
// without a record, so callers need one test only.
const chart::DayEntry* entry(int day) {
    if (day < 1 || day > last_day()) return nullptr;
    return chart::current.days[static_cast<std::size_t>(day)].get();
}

// The weight of a day in pounds, 0 when it has none.
int weight_of(int day) {
    const chart::DayEntry* e = entry(day);
    return e ? e->weight_lb : 0;
}

void text_at(int row, int col, const std::string& s) {
    gfx::set_text_position(row, col);
    gfx::out_text(s);
}

int text_col(int i) { return FIRST_DAY_COL + DAY_COL_STEP * i; }
int pixel_x(int i) { return FIRST_DAY_X + DAY_X_STEP * i; }
int weight_y(const View& v, double w) {
    return static_cast<int>((v.weight_top - w) * PX_PER_LB + WEIGHT_TOP_Y);
}

double interpolate(int d, int a, double wa, int b, double wb) { return wa + (d - a) * (wb - wa) / (b - a); }

// The flag must agree with the format: true for %d, false for %f, as snprintf cannot check the
// argument's type.
std::string printf_text(const char* fmt, double value, bool integer) {
    char buf[32];
    if (integer) std::snprintf(buf, sizeof buf, fmt, static_cast<int>(value));
    else std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

void draw_axis_label(const View& v) {
    gfx::set_text_colour(gfx::LIGHT_GREY);
    for (int r = 0; r < 4; ++r)
        text_at(AXIS_LABEL_ROW + r, AXIS_LABEL_COL,
                std::string(1, AXIS_LABELS[static_cast<int>(v.display)][r]));
}

// Steps 1 and 2 of every pass: the year's high and low and the scale labels.
void draw_labels(const View& v) {
    const chart::ChartHeader& h = chart::current.header;
    gfx::set_text_colour(gfx::LIGHT_GREY);
    if (!graph_kilograms()) {
        text_at(HIGH_ROW, 1, printf_text("Year's High: %d", h.max_lb, true));
        text_at(LOW_ROW, 1, printf_text("Year's Low:  %d", h.min_lb, true));
    } else {
        text_at(HIGH_ROW, 1, printf_text("Year's High: %.1f", h.max_kg, false));
        text_at(LOW_ROW, 1, printf_text("Year's Low:  %.1f", h.min_kg, false));
    }
    gfx::set_text_colour(gfx::WHITE);
    for (int row = WEIGHT_TOP_ROW; row <= WEIGHT_BOTTOM_ROW; ++row) {
        const int value = v.weight_top - LB_PER_ROW * (row - WEIGHT_TOP_ROW);
        text_at(row, 1,
                chart::settings.graph_measures == 1 ? printf_text("%4.1f", value / 2.2, false)
                                                    : printf_text("%3d", value, true));
    }
}

void draw_dates(View& v, bool erase) {
    gfx::set_text_colour(gfx::LIGHT_GREY);
    if (v.weekdays && !erase) {
        int month = 1, mday = 1;
        chart::day_to_date(v.first_day, year(), month, mday);
        const int wd = chart::weekday_of_date(month, mday, year() - 1900);
        const char* from = std::strstr(WEEKDAYS, DAY_NAMES[wd]);
        text_at(WEEKDAY_ROW, DATES_COL, std::string(from, TIME_LINE_WIDTH));
        v.weekdays = false;
    }
    std::string labels;
    // A four-character label every second day.
    for (int k = 0; k < COLUMNS / 2; ++k) {
        const int day = v.first_day + 1 + 2 * k;
        int month = 1, mday = 1;
        chart::day_to_date(day, year(), month, mday);
        char buf[8];
        if (erase || day > last_day()) std::snprintf(buf, sizeof buf, "    ");
        else if (k > 0 && mday <= 2) std::snprintf(buf, sizeof buf, " %s", MONTHS[month]);
        else std::snprintf(buf, sizeof buf, "%4d", mday);
        labels += buf;
    }
    text_at(DATE_ROW, DATES_COL, labels);
    int month = 1, mday = 1;
    chart::day_to_date(v.first_day + 1, year(), month, mday);
    text_at(DATE_ROW, MONTH_COL, erase ? "   " : MONTHS[month]);
}

void draw_grid() {
    gfx::set_colour(gfx::CYAN);
    gfx::set_line_pattern(GRID_DOTS);
    for (int y = PLOT_TOP; y <= GRID_BOTTOM; y += GRID_STEP) {
        gfx::move_to(PLOT_LEFT, y);
        gfx::line_to(PLOT_RIGHT, y);
    }
    gfx::set_line_pattern(SOLID);
}

void draw_strategies(const View& v, bool erase) {
    for (int i = 0; i < COLUMNS; ++i) {
        const chart::DayEntry* e = entry(v.first_day + i);
        if (!e) continue;
        int row = 1;
        for (int b = 0; b < chart::STRATEGY_COUNT; ++b)
            if (e->strategies & (1u << b)) text_at(row++, text_col(i), erase ? "  " : std::to_string(b + 1));
        for (int s = 1; s < e->activity; ++s) text_at(row++, text_col(i), erase ? " " : "*");
    }
}

void draw_exercise(const View& v, bool erase) {
    if (v.display == Display::DaysOnly) {
        gfx::set_text_colour(gfx::RED);
        for (int i = 0; i < COLUMNS; ++i) {
            const chart::DayEntry* e = entry(v.first_day + i);
            if (e && e->ex1_code != 0) text_at(EXERCISE_ROW, text_col(i), erase ? " " : "x");
        }
        return;
    }
    const int scale = chart::settings.graph_scale;
    const double factor = DISTANCE_PER_PX[scale >= 0 && scale < GRAPH_SCALES ? scale : 0];
    gfx::set_colour(erase ? gfx::BLACK : gfx::GREEN);
    for (int i = 0; i < COLUMNS; ++i) {
        const chart::DayEntry* e = entry(v.first_day + i);
        if (!e) continue;
        // Added as they are stored, in single precision: 3.8 + 6.7 is then the 10.5
        // typed, where double precision gives 10.4999... and a mark a pixel short.
        float dist = 0, points = 0;
        long seconds = 0;
        bool in_use = false;
        for (int n = 1; n <= 3; ++n) {
            chart::ExerciseEntry x;
            chart::read_exercise_entry(*e, n, x);
            if (x.code == 0) continue;
            in_use = true;
            dist += x.dist;
            seconds += x.time;
            points += x.points;
        }
        if (v.display == Display::Distance && dist > 0)
            plot_marker(pixel_x(i), EXERCISE_BASE_Y + static_cast<int>(dist / factor));
        else if (v.display == Display::Duration && seconds != 0)
            plot_marker(pixel_x(i), EXERCISE_BASE_Y + static_cast<int>(seconds / SECONDS_PER_PX));
        else if (v.display == Display::Points && (points > 0 || in_use))
            plot_marker(pixel_x(i), EXERCISE_BASE_Y + static_cast<int>(PX_PER_POINT * points));
    }
}

void draw_weight_text(const View& v, bool erase) {
    static_assert(LB_PER_ROW == 2, "a half block stands for a pound");
    gfx::set_text_colour(gfx::CYAN);
    for (int i = 0; i < COLUMNS; ++i) {
        const int w = weight_of(v.first_day + i);
        if (w == 0 || w < v.weight_top - (WEIGHT_ROWS - 1) * LB_PER_ROW || w > v.weight_top) continue;
        const int d = v.weight_top - w;
        const int row = WEIGHT_TOP_ROW + d / LB_PER_ROW;
        if (d % LB_PER_ROW == 0) {
            text_at(row, text_col(i), erase ? " " : std::string(1, char(cp437::FULL_BLOCK)));
        } else {
            text_at(row + 1, text_col(i), erase ? " " : std::string(1, char(cp437::UPPER_HALF)));
            text_at(row, text_col(i), erase ? " " : std::string(1, char(cp437::LOWER_HALF)));
        }
    }
}

void draw_weight_pixels(const View& v, bool erase) {
    gfx::set_colour(erase ? gfx::BLACK : gfx::RED);
    gfx::set_line_pattern(SOLID);
    gfx::set_clip(PLOT_LEFT, WEIGHT_CLIP_TOP, gfx::WIDTH - 1, GRID_BOTTOM);
    const int first = v.first_day, end = last_day();

    int found = 0;  // first weighed day from first_day on
    for (int d = first; d <= end && !found; ++d)
        if (weight_of(d)) found = d;
    const bool found_inside = found && found < first + COLUMNS;
    if (found_inside) {
        gfx::move_to(pixel_x(found - first), weight_y(v, weight_of(found)));
        plot_marker(pixel_x(found - first), weight_y(v, weight_of(found)));
    }
    int before = 0;  // last weighed day before the window
    for (int d = first - 1; d >= 1 && !before; --d)
        if (weight_of(d)) before = d;
    if (found_inside && before) {
        const double w = interpolate(first - 1, before, weight_of(before), found, weight_of(found));
        gfx::move_to(PLOT_LEFT + 1, weight_y(v, w));
        gfx::line_to(pixel_x(found - first), weight_y(v, weight_of(found)));
    }
    int last_column_day = 0;
    for (int i = 0; i < COLUMNS && first + i <= end; ++i) {
        const int w = weight_of(first + i);
        if (!w) continue;
        gfx::line_to(pixel_x(i), weight_y(v, w));
        plot_marker(pixel_x(i), weight_y(v, w));
        last_column_day = first + i;
    }
    int after = 0;  // first weighed day from first_day + 37 on
    for (int d = first + COLUMNS + 1; d <= end && !after; ++d)
        if (weight_of(d)) after = d;
    if (last_column_day && after) {
        const double w = interpolate(first + COLUMNS, last_column_day, weight_of(last_column_day), after,
                                     weight_of(after));
        gfx::line_to(PLOT_RIGHT, weight_y(v, w));
    }
    if (!last_column_day && before && after) {
        gfx::move_to(PLOT_LEFT + 1,
                     weight_y(v, interpolate(first - 1, before, weight_of(before), after, weight_of(after))));
        gfx::line_to(PLOT_RIGHT, weight_y(v, interpolate(first + COLUMNS, before, weight_of(before), after,
                                                         weight_of(after))));
    }
    gfx::set_line_pattern(GOAL_DASHES);
    gfx::move_to(PLOT_LEFT + 1, weight_y(v, chart::current.header.goal_lb));
    gfx::line_to(PLOT_RIGHT, weight_y(v, chart::current.header.goal_lb));
    gfx::set_line_pattern(SOLID);
    gfx::set_colour(gfx::LIGHT_GREY);
    gfx::clear_clip();
}

void draw_weight(const View& v, bool erase) {
    if (v.graphics) draw_weight_pixels(v, erase);
    else draw_weight_text(v, erase);
}

void erase_all(View& v) {
    gfx::set_text_colour(gfx::LIGHT_GREY);
    draw_dates(v, true);
    gfx::set_text_colour(gfx::LIGHT_GREY);
    draw_strategies(v, true);
    draw_exercise(v, true);
    draw_weight(v, true);
}

void flag_all(View& v) { v.dates = v.strategies = v.exercise = v.weight = true; }

void set_up(View& v) {
    if (v.graphics) {
        gfx::set_mode(gfx::Mode::Ega);
        const int d = chart::settings.graph_default;
        v.display = d >= 0 && d < PIXEL_DISPLAYS ? static_cast<Display>(d) : Display::Points;
    } else {
        v.display = Display::DaysOnly;
    }
    gfx::set_background(gfx::BLACK);
    gfx::set_text_colour(gfx::LIGHT_GREY);
    gfx::clear_screen();

    WeightRange range;
    weight_range_scan(COLUMNS, v.first_day, graph_kilograms(), range);
    const int max_lb = chart::current.header.max_lb;
    v.weight_top = max_lb - WEIGHT_ROWS * LB_PER_ROW < range.low_lb ? max_lb : range.high_lb;

    draw_axis_label(v);
    gfx::set_text_colour(gfx::WHITE);
    if (v.graphics) {
        if (!chart::settings.graph_grid) {
            gfx::move_to(PLOT_LEFT, PLOT_TOP);
            gfx::line_to(PLOT_LEFT, PLOT_BOTTOM);
            gfx::line_to(PLOT_RIGHT, PLOT_BOTTOM);
        }
    } else {
        for (int row = 1; row < AXIS_ROW; ++row) text_at(row, AXIS_COL, std::string(1, char(cp437::VBAR)));
        text_at(AXIS_ROW, AXIS_COL, std::string(1, char(cp437::CORNER_LL)));
        text_at(AXIS_ROW, AXIS_COL + 1, std::string(TIME_LINE_WIDTH, char(cp437::HBAR)));
    }
    flag_all(v);
    v.weekdays = true;
}

void draw_pass(View& v) {
    draw_labels(v);
    if (v.dates) draw_dates(v, false);
    if (v.graphics && chart::settings.graph_grid) draw_grid();
    gfx::set_text_colour(gfx::LIGHT_GREY);
    if (v.strategies) draw_strategies(v, false);
    if (v.exercise) draw_exercise(v, false);
    if (v.weight) draw_weight(v, false);
    v.dates = v.strategies = v.exercise = v.weight = false;
}

// The pixel chart's display after a Page Up (one on) or a Page Down (one back).
Display rotated(Display d, bool up) {
    return static_cast<Display>((static_cast<int>(d) + (up ? 1 : PIXEL_DISPLAYS - 1)) % PIXEL_DISPLAYS);
}

// Moves the window of days; all layers come back, the weekdays unless the move
// was a whole two weeks.
void pan(View& v, int to, bool weekdays) {
    erase_all(v);
    to = std::clamp(to, 1, LAST_FIRST_DAY);
    if (weekdays || std::abs(to - v.first_day) != PAN_DAYS) v.weekdays = true;
    v.first_day = to;
    flag_all(v);
}

// Applies a key; false when the key ends the view.
bool apply_key(View& v, KeyCode k) {
    switch (k) {
        case key::LEFT: pan(v, v.first_day + PAN_DAYS, false); return true;
        case key::RIGHT: pan(v, v.first_day - PAN_DAYS, false); return true;
        case key::HOME: pan(v, 1, true); return true;
        case key::END: pan(v, LAST_FIRST_DAY, true); return true;
        case key::UP:
        case key::DOWN:
            draw_weight(v, true);
            if (k == key::UP)
                v.weight_top = std::max(v.weight_top - LB_PER_ROW, std::min(v.weight_top, WEIGHT_LOWEST));
            else v.weight_top += LB_PER_ROW;
            v.weight = true;
            return true;
        case key::PGUP:
        case key::PGDN:
            if (!v.graphics) return false;
            draw_exercise(v, true);
            v.display = rotated(v.display, k == key::PGUP);
            draw_axis_label(v);
            v.exercise = true;
            return true;
        default: return false;
    }
}

// A view from `first_day` with everything drawn for its first picture.
View first_picture(bool graphics, int first_day) {
    View v;
    v.graphics = graphics;
    v.first_day = std::clamp(first_day, 1, LAST_FIRST_DAY);
    set_up(v);
    draw_pass(v);
    return v;
}
}  // namespace

void plot_marker(int x, int y) {
    // clang-format off
    static constexpr int DIAMOND[13][2] = {{0, -2}, {-1, -1}, {0, -1}, {1, -1}, {-2, 0},
                                            {-1, 0}, {0, 0},   {1, 0},  {2, 0},  {-1, 1},
                                            {0, 1},  {1, 1},   {0, 2}};
    // clang-format on
    for (const auto& p : DIAMOND) gfx::set_pixel(x + p[0], y + p[1]);
}

void sliding_view(bool graphics, int first_day) {
    // The text mode comes back however the view ends (a closed terminal unwinds it).
    struct TextModeBack {
        bool graphics;
        ~TextModeBack() {
            if (graphics) gfx::restore_mode();
            gfx::set_text_colour(gfx::LIGHT_GREY);
        }
    } back{graphics};
    View v = first_picture(graphics, first_day);
    while (apply_key(v, gfx::wait_key())) draw_pass(v);
}

// No key is read and the graphics mode stays on, so the caller can copy the framebuffer and must
// restore the mode itself.
void draw_sliding_view(bool graphics, int first_day) { first_picture(graphics, first_day); }
}  // namespace graph
