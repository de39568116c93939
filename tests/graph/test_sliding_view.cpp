// The 36-day sliding view: the character chart cell by cell, the pixel chart in
// the framebuffer, the keys, and the views menu around them.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/model.h"
#include "graph/views.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/hangup.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "ui/colours.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::HeadlessTest;

namespace {
// One day of the fixture chart.
struct Day {
    int day;
    int weight_lb;
    unsigned strategies = 0;
    int activity = 0;
    int ex_code = 0;
    float dist = 0;
    int seconds = 0;
    float points = 0;
};

// Rows of the text chart.
constexpr int STRATEGIES_ROW = 0;      // the numbers of the strategies checked
constexpr int EXERCISE_ROW = 7;        // an x on each exercise day
constexpr int HIGH_ROW = 12;           // "Year's High: "
constexpr int TOP_WEIGHT_ROW = 13;     // the scale's highest weight
constexpr int BOTTOM_WEIGHT_ROW = 21;  // and its lowest
constexpr int LOW_ROW = 22;            // "Year's Low:  " and the axis
constexpr int WEEKDAY_ROW = 23, DATE_ROW = 24;

// A row of the text screen with the view's block and line characters made readable.
std::string chart_row(int row) {
    std::string s;
    for (int c = 0; c < plat::COLS; ++c) {
        const std::uint8_t ch = plat::get_cell(row, c).ch;
        switch (ch) {
            case cp437::FULL_BLOCK: s += '#'; break;
            case cp437::UPPER_HALF: s += '^'; break;
            case cp437::LOWER_HALF: s += '_'; break;
            case cp437::VBAR: s += '|'; break;
            case cp437::HBAR: s += '-'; break;
            case cp437::CORNER_LL: s += '+'; break;
            default: s += static_cast<char>(ch); break;
        }
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<std::string> chart_screen() {
    std::vector<std::string> rows;
    for (int r = 0; r < plat::ROWS; ++r) rows.push_back(chart_row(r));
    return rows;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

class SlidingView : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gfx::reset();
    }
    void TearDown() override {
        gfx::reset();
        chart::reset_chart_state();
        HeadlessTest::TearDown();
    }
    static void make_chart(int year, int goal_lb, const std::vector<Day>& days) {
        chart::reset_chart_state();
        chart::current.header.year = static_cast<std::int16_t>(year);
        chart::set_year_fields(chart::current.header);
        chart::current.header.goal_lb = static_cast<std::uint16_t>(goal_lb);
        for (const Day& d : days) {
            auto e = std::make_unique<chart::DayEntry>();
            e->day = static_cast<std::int16_t>(d.day);
            chart::day_to_date(d.day, year, e->month, e->mday);
            e->weight_lb = static_cast<std::uint16_t>(d.weight_lb);
            e->weight_kg = static_cast<float>(d.weight_lb / 2.2);
            e->strategies = d.strategies;
            e->activity = static_cast<std::int16_t>(d.activity);
            e->ex1_code = static_cast<std::int16_t>(d.ex_code);
            e->ex1_dist = d.dist;
            e->ex1_time = static_cast<std::uint16_t>(d.seconds);
            e->ex1_points = d.points;
            chart::current.days[static_cast<std::size_t>(d.day)] = std::move(e);
        }
        chart::compute_chart_stats();
    }
    // The view's screen when it first waits for a key (then ESC ends it).
    std::vector<std::string> text_view(int first_day, std::initializer_list<Step> before = {}) {
        std::vector<std::string> rows;
        headless().script(before);
        keys({Step::check([&rows] { rows = chart_screen(); }), key::ESC});
        graph::sliding_view(false, first_day);
        return rows;
    }
};

// A leap-year chart over the end of February: weights falling with a gap,
// strategies, every activity level, exercise on some days.
const std::vector<Day> LEAP_DAYS = {
    {40, 171},
    {55, 168, 0x05, 5, 1, 3.0f, 1800, 6.5f},
    {56, 167, 0x80, 1},
    {57, 166, 0x00, 2, 5, 1.0f, 900, 2.0f},
    {58, 166, 0xFF, 3},
    {59, 165, 0x00, 4, 1, 2.5f, 1500, 5.0f},
    {60, 164},
    {62, 163, 0x02, 2},
    {65, 0, 0x10, 3, 12, 0.0f, 0, 0.0f},
    {70, 160},
    {75, 158, 0x00, 0, 1, 4.0f, 2400, 8.0f},
    {80, 157},
    {88, 152},
    {100, 150},
};
}  // namespace

const std::vector<std::string> LEAP_VIEW50 = {
    "     |           1 8 * 1 *     2     5",
    "     |           3     2 *     *     *",
    "     |           *     3 *           *",
    "     |           *     4",
    "     |           *     5",
    "     |           *     6",
    " E   |                 7",
    " X   |           x   x 8 x           x                   x",
    " E   |                 *",
    "     |                 *",
    "     |",
    "     |",
    "Year's High: 171",
    "171  |",
    "169  |           _",
    "167  |           ^ # _ _",
    "165  |               ^ ^ # _",
    "163  |                     ^   #",
    "161  |                                         _",
    "159  |                                         ^         _",
    "157  |                                                   ^         #",
    "155  |",
    "Year's Low:  150--------------------------------------------------------------",
    "      Wed Fri Sun Tue Thr Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed Fri Sun Tue",
    "   Feb  20  22  24  26  28 Mar   3   5   7   9  11  13  15  17  19  21  23  25",
};

TEST_F(SlidingView, TextChartOfALeapYearOverTheEndOfFebruary) {
    make_chart(1992, 150, LEAP_DAYS);
    EXPECT_EQ(joined(text_view(50)), joined(LEAP_VIEW50));
    // Colours: axis bright white, strategies grey, exercise red, weight cyan.
    keys({Step::check([] {
              EXPECT_EQ(plat::get_cell(5, 5).attr, 0x0F);
              EXPECT_EQ(plat::get_cell(0, 17).attr, 0x07);
              EXPECT_EQ(plat::get_cell(7, 17).attr, 0x04);
              EXPECT_EQ(plat::get_cell(15, 19).attr, 0x03);
              EXPECT_EQ(plat::get_cell(14, 0).attr, 0x0F);
              EXPECT_EQ(plat::get_cell(24, 8).attr, 0x07);
          }),
          key::ESC});
    graph::sliding_view(false, 50);
}

TEST_F(SlidingView, TextChartAtTheEndOfTheYear) {
    const std::vector<Day> days = {{330, 180}, {340, 178, 1, 2}, {365, 175, 0, 0, 1, 1, 60, 1}};
    make_chart(1993, 150, days);
    const std::vector<std::string> common = {
        "     |                   1",
        "     |                   *",
        "     |",
        "     |",
        "     |",
        "     |",
        " E   |",
        " X   |                                                                     x",
        " E   |",
        "     |",
        "     |",
        "     |",
        "Year's High: 180",
        "180  |",
        "178  |                   #",
        "176  |                                                                     _",
        "174  |                                                                     ^",
        "172  |",
        "170  |",
        "168  |",
        "166  |",
        "164  |",
        "Year's Low:  175--------------------------------------------------------------",
        "      Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed Fri",
        "   Nov  28  30 Dec   4   6   8  10  12  14  16  18  20  22  24  26  28  30",
    };
    EXPECT_EQ(joined(text_view(331)), joined(common)) << "day 366 of a common year stays empty";

    // In a leap year the last column is 31 December; 26 November was a Thursday.
    make_chart(1992, 150, {{366, 176, 0x40, 0, 2}});
    std::vector<std::string> leap = text_view(331);
    EXPECT_EQ(leap[WEEKDAY_ROW],
              "      Thr Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed Fri Sun Tue Thr Sat Mon Wed");
    EXPECT_EQ(leap[DATE_ROW],
              "   Nov  27  29 Dec   3   5   7   9  11  13  15  17  19  21  23  25  27  29  31");
    EXPECT_EQ(leap[STRATEGIES_ROW].substr(77), "7");
    EXPECT_EQ(leap[EXERCISE_ROW].substr(77), "x");
    EXPECT_EQ(leap[TOP_WEIGHT_ROW],
              "176  |                                                                       #");
}

TEST_F(SlidingView, PanningRedrawsExactlyWhatAFreshViewShows) {
    // Weights within 18 pounds of the year's highest: every view's scale starts
    // at that highest weight, so a pan and a fresh view share their scale.
    std::vector<Day> days = LEAP_DAYS;
    for (Day& d : days)
        if (d.weight_lb) d.weight_lb = 171 - (171 - d.weight_lb) / 2;
    days.push_back({330, 165, 0x21, 3, 1, 1, 60, 1});
    days.push_back({345, 166});
    make_chart(1992, 150, days);
    struct Case {
        int from;
        KeyCode key;
        int to;
        // clang-format off
    } cases[] = {
        {50, key::LEFT, 64},   {64, key::RIGHT, 50}, {320, key::LEFT, 331}, {10, key::RIGHT, 1},
        {331, key::LEFT, 331}, {50, key::HOME, 1},   {50, key::END, 331},   {1, key::RIGHT, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<std::string> fresh = text_view(c.to);
        EXPECT_EQ(joined(text_view(c.from, {c.key})), joined(fresh))
            << "from " << c.from << " key " << std::hex << c.key;
    }
}

TEST_F(SlidingView, UpAndDownScrollTheWeightScale) {
    make_chart(1992, 150, LEAP_DAYS);
    auto top_label = [this](std::initializer_list<Step> ks) {
        return text_view(50, ks)[TOP_WEIGHT_ROW].substr(0, 3);
    };
    EXPECT_EQ(top_label({key::UP}), "169");
    EXPECT_EQ(top_label({key::UP, key::UP, key::DOWN}), "169");
    EXPECT_EQ(top_label({key::DOWN, key::DOWN}), "175");
    // After Down the 168 pounds of day 55 sit one row lower, and nothing stays behind.
    std::vector<std::string> down = text_view(50, {key::DOWN});
    EXPECT_EQ(down[15].substr(0, 20), "169  |           _");
    EXPECT_EQ(down[16].substr(0, 20), "167  |           ^ #");
    EXPECT_EQ(down[14].substr(0, 20), "171  |");

    // Up takes the scale no lower than 70, and never moves a lower one up to it.
    make_chart(1992, 60, {{10, 71}});
    EXPECT_EQ(top_label({key::UP}), " 70");
    EXPECT_EQ(top_label({key::UP, key::UP}), " 70");
    make_chart(1992, 40, {{10, 60}});
    EXPECT_EQ(top_label({key::UP}), " 60");
    EXPECT_EQ(top_label({key::DOWN}), " 62");
}

// The scale's top is the year's high while the window's lowest weight lies
// less than 18 pounds below it, and the window's own highest from 18 on.
TEST_F(SlidingView, ScaleTopFollowsTheWindowOnlyWhenItsLowestIs18BelowTheYearsHigh) {
    struct Case {
        int below;
        const char* top;
    } cases[] = {{16, "200"}, {17, "200"}, {18, "190"}};
    for (const Case& c : cases) {
        // The year's high far out of the window; in it a high of 190 and a low.
        make_chart(1992, 150, {{5, 200}, {60, 190}, {62, 200 - c.below}});
        EXPECT_EQ(text_view(50)[13].substr(0, 3), c.top) << c.below << " below";
    }
}

TEST_F(SlidingView, PageKeysAndOtherKeysEndTheTextChart) {
    make_chart(1992, 150, LEAP_DAYS);
    for (KeyCode k : {key::PGUP, key::PGDN, key::RET, key::from_char('q')}) {
        keys({k});
        graph::sliding_view(false, 50);
        EXPECT_EQ(headless().keys_left(), 0u);
    }
}

TEST_F(SlidingView, MetricAndMixedLabels) {
    make_chart(1992, 150, LEAP_DAYS);
    chart::settings.graph_measures = 1;  // Metric: kilogram labels throughout
    std::vector<std::string> metric = text_view(50);
    EXPECT_EQ(metric[HIGH_ROW], "Year's High: 77.7");
    EXPECT_EQ(metric[TOP_WEIGHT_ROW].substr(0, 5), "77.7 ");
    EXPECT_EQ(metric[BOTTOM_WEIGHT_ROW].substr(0, 5), "70.5 ");
    EXPECT_EQ(metric[LOW_ROW].substr(0, 17), "Year's Low:  68.2");
    chart::settings.graph_measures = 2;  // Mixed: kilogram statistics, pound scale
    std::vector<std::string> mixed = text_view(50);
    EXPECT_EQ(mixed[HIGH_ROW], "Year's High: 77.7");
    EXPECT_EQ(mixed[TOP_WEIGHT_ROW].substr(0, 5), "171  ");
    chart::settings.graph_measures = 0;
}

TEST(WeightRangeScan, WidensTheRangeAndReportsAWideOne) {
    struct Case {
        std::vector<std::pair<int, int>> weights;  // day, pounds
        int first, n;
        bool kilograms, wide;
        int low_lb, high_lb;
    } cases[] = {
        {{{1, 160}, {37, 150}}, 1, 36, false, true, 150, 160},  // 10 pounds, both ends included
        {{{1, 160}, {37, 151}}, 1, 36, false, false, 151, 160},
        {{{1, 160}, {38, 140}}, 1, 36, false, false, 160, 160},  // day 38 is past the stretch
        {{{5, 0}, {6, 150}}, 1, 36, false, false, 150, 150},     // a day without weight
        {{{365, 150}}, 340, 36, false, false, 150, 150},         // stops at the year's end
    };
    for (const Case& c : cases) {
        chart::reset_chart_state();
        chart::current.header.year = 1993;
        chart::set_year_fields(chart::current.header);
        for (auto [d, w] : c.weights) {
            chart::current.days[static_cast<std::size_t>(d)] = std::make_unique<chart::DayEntry>();
            chart::current.days[static_cast<std::size_t>(d)]->weight_lb = static_cast<std::uint16_t>(w);
        }
        graph::WeightRange r;
        EXPECT_EQ(graph::weight_range_scan(c.n, c.first, c.kilograms, r), c.wide);
        EXPECT_EQ(r.low_lb, c.low_lb);
        EXPECT_EQ(r.high_lb, c.high_lb);
    }
    // Kilograms: wide only above 6.0; the caller's range is widened, not replaced.
    chart::reset_chart_state();
    chart::current.header.year = 1993;
    chart::set_year_fields(chart::current.header);
    for (int d : {3, 4})
        chart::current.days[static_cast<std::size_t>(d)] = std::make_unique<chart::DayEntry>();
    chart::current.days[3]->weight_kg = 80.0f;
    chart::current.days[4]->weight_kg = 74.0f;
    graph::WeightRange kg;
    EXPECT_FALSE(graph::weight_range_scan(36, 1, true, kg));
    EXPECT_EQ(kg.low_kg, 74.0f);
    EXPECT_EQ(kg.high_kg, 80.0f);
    EXPECT_EQ(kg.high_lb, 0) << "the pound range stays as it was";
    kg.low_kg = 73.9f;
    EXPECT_TRUE(graph::weight_range_scan(36, 1, true, kg));
    chart::reset_chart_state();
}

namespace {
using Points = std::set<std::pair<int, int>>;

Points pixels_of(const gfx::Framebuffer& fb, std::uint8_t colour, int x0 = 0, int y0 = 0,
                 int x1 = gfx::WIDTH - 1, int y1 = gfx::HEIGHT - 1) {
    Points p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (fb.pixel(x, y) == colour) p.insert({x, y});
    return p;
}

Points diamond(int x, int y) {
    return {{x, y - 2}, {x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}, {x - 2, y},     {x - 1, y}, {x, y},
            {x + 1, y}, {x + 2, y},     {x - 1, y + 1}, {x, y + 1},     {x + 1, y + 1}, {x, y + 2}};
}

std::string text_layer(const gfx::Framebuffer& fb, int row, int col, int length) {
    std::string s;
    for (int c = col; c < col + length; ++c) s += static_cast<char>(fb.cell(row, c).ch);
    return s;
}

class PixelChart : public SlidingView {
  protected:
    // The frames the display was sent, one per pass, while keys `ks` are pressed; ESC ends.
    std::vector<gfx::Framebuffer> frames(int first_day, std::initializer_list<KeyCode> ks) {
        std::vector<gfx::Framebuffer> out;
        auto grab = [&out] { out.push_back(gfx::headless_display().last); };
        for (KeyCode k : ks) keys({Step::check(grab), k});
        keys({Step::check(grab), key::ESC});
        graph::sliding_view(true, first_day);
        return out;
    }
};
}  // namespace

TEST_F(PixelChart, ExerciseMarkersPerDisplayAndPageKeysRotateThem) {
    make_chart(1992, 150, LEAP_DAYS);
    chart::settings.graph_default = 2;  // points first
    chart::settings.graph_grid = 0;
    // Day 55 (column 5): 3.0 miles, 30 minutes, 6.5 points; day 65 (column 15): an
    // entry of no measures and no points.
    std::vector<gfx::Framebuffer> f = frames(50, {key::PGUP, key::PGUP, key::PGUP, key::PGDN});
    ASSERT_EQ(f.size(), 5u);
    auto green = [](const gfx::Framebuffer& fb) { return pixels_of(fb, 2, 36, 60, 639, 185); };
    auto has = [](const Points& all, const Points& part) {
        for (const auto& p : part)
            if (!all.count(p)) return false;
        return true;
    };
    Points points = green(f[0]);
    EXPECT_TRUE(has(points, diamond(140, 80 + 26)));
    EXPECT_TRUE(has(points, diamond(300, 80))) << "no points, still an exercise day";
    EXPECT_EQ(text_layer(f[0], 7, 2, 1) + text_layer(f[0], 8, 2, 1) + text_layer(f[0], 9, 2, 1), "PTS");

    Points distance = green(f[1]);  // PgUp: 2 -> 0
    EXPECT_TRUE(has(distance, diamond(140, 80 + static_cast<int>(3.0 / 0.1))));
    EXPECT_FALSE(distance.count({300, 80})) << "no distance, no mark";
    EXPECT_FALSE(distance.count({140, 106})) << "the points marks are gone";
    EXPECT_EQ(text_layer(f[1], 7, 2, 1) + text_layer(f[1], 10, 2, 1), "DT");

    Points duration = green(f[2]);  // 0 -> 1
    EXPECT_TRUE(has(duration, diamond(140, 80 + 1800 / 180)));
    EXPECT_FALSE(duration.count({300, 80}));
    EXPECT_EQ(text_layer(f[2], 7, 2, 1) + text_layer(f[2], 8, 2, 1), "TI");

    EXPECT_EQ(f[3].pixels, f[0].pixels) << "three PgUp come back to the points";
    EXPECT_EQ(f[4].pixels, f[2].pixels) << "PgDn goes back one";
    EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
    EXPECT_EQ(gfx::headless_display().ended, 1);

    // Cycling scale: 0.5 miles to the pixel.
    chart::settings.graph_default = 0;
    chart::settings.graph_scale = 1;
    EXPECT_TRUE(has(green(frames(50, {})[0]), diamond(140, 80 + 6)));
    chart::settings = chart::SystemSettings{};
}

// A day's marks stand for the sums of its stored single-precision values as they
// were typed: 3.8 + 6.7 points is 10.5 (42 pixels down), not 10.4999 cut to 10 and
// a pixel short. The sample chart's 12 February and 6 November, and a ride of 3.8
// and 6.7 miles at half a mile to the pixel.
TEST_F(PixelChart, MarksShowTheSumsAsTyped) {
    chart::reset_chart_state();
    chart::current.file_name = std::string(FITLEDGER_BUILD_DIR) + "/progfiles/sample.cht";
    chart::load_chart();
    chart::settings.graph_grid = 0;
    auto entry_values = [](int day, bool points) {
        std::vector<float> v;
        for (int n = 1; n <= 3; ++n) {
            chart::ExerciseEntry x;
            chart::read_exercise_entry(*chart::current.days[static_cast<std::size_t>(day)], n, x);
            if (x.code) v.push_back(points ? x.points : x.dist);
        }
        return v;
    };
    // The marks of day column 5 (x = 140) in the display given.
    auto column_marks = [this](int first_day, int display) {
        chart::settings.graph_default = static_cast<std::int16_t>(display);
        return pixels_of(frames(first_day, {})[0], 2, 138, 0, 142, gfx::HEIGHT - 1);
    };
    chart::settings.graph_scale = 0;
    ASSERT_TRUE(chart::current.days[43] && chart::current.days[311]);
    EXPECT_EQ(entry_values(43, true), (std::vector<float>{3.8f, 6.7f}));
    EXPECT_EQ(column_marks(38, 2), diamond(140, 80 + 42)) << "12 February: 10.5 points";
    EXPECT_EQ(entry_values(311, true), (std::vector<float>{10.2f, 0.8f}));
    EXPECT_EQ(column_marks(306, 2), diamond(140, 80 + 44)) << "6 November: 11.0 points";

    make_chart(1992, 150, {{100, 150, 0, 3, 3, 3.8f, 1200, 2.0f}});
    chart::ExerciseEntry second{3, 1500, 6.7f, 10.8f, 3.0f, 0};
    chart::write_exercise_entry(*chart::current.days[100], 2, second);
    chart::settings.graph_scale = 1;
    EXPECT_EQ(column_marks(95, 0), diamond(140, 80 + 21)) << "10.5 miles at half a mile to the pixel";
    chart::settings = chart::SystemSettings{};
}

TEST_F(PixelChart, GridAxisAndTextCells) {
    make_chart(1992, 150, LEAP_DAYS);
    chart::settings.graph_grid = 1;
    gfx::Framebuffer grid = frames(50, {})[0];
    Points dots;
    for (int x = 44; x <= 630; x += 16) dots.insert({x, 145});
    EXPECT_EQ(pixels_of(grid, 3, 0, 145, 639, 145), dots) << "the dotted line at y = 145";
    EXPECT_TRUE(pixels_of(grid, 3, 0, 146, 639, 158).empty());
    EXPECT_FALSE(pixels_of(grid, 3, 0, 33, 639, 33).count({140, 33})) << "text cells drawn later cover it";
    EXPECT_EQ(pixels_of(grid, 15, 36, 0, 36, 349).size(), 0u) << "no axis with the grid";
    EXPECT_EQ(text_layer(grid, 13, 1, 16), "Year's High: 171");
    EXPECT_EQ(grid.cell(13, 1).colour, 7);
    EXPECT_EQ(text_layer(grid, 14, 1, 3), "171");
    EXPECT_EQ(grid.cell(14, 1).colour, 15);
    EXPECT_EQ(text_layer(grid, 25, 4, 11), "Feb  20  22");
    EXPECT_EQ(text_layer(grid, 1, 18, 1), "1") << "strategies as text";

    chart::settings.graph_grid = 0;
    gfx::Framebuffer axis = frames(50, {})[0];
    EXPECT_TRUE(pixels_of(axis, 3).empty());
    for (int y : {5, 100, 300}) EXPECT_EQ(axis.pixel(36, y), 15) << y;
    for (int x : {200, 630}) EXPECT_EQ(axis.pixel(x, 320), 15) << x;
    EXPECT_EQ(axis.pixel(631, 320), 0);
    EXPECT_EQ(axis.pixel(36, 320), 0) << "the year's low, written on every pass, covers the corner";
    chart::settings = chart::SystemSettings{};
}

TEST_F(PixelChart, WeightLineJoinsWeighedDaysAndReachesPastTheWindow) {
    chart::settings.graph_grid = 0;
    // The oracle: the same lines drawn with the layer's primitives on an empty frame.
    auto expected = [](const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>& lines,
                       const std::vector<std::pair<int, int>>& markers, int goal_y) {
        gfx::set_mode(gfx::Mode::Ega);
        gfx::set_colour(4);
        gfx::set_clip(36, 186, 639, 313);
        for (const auto& [a, b] : lines) {
            gfx::move_to(a.first, a.second);
            gfx::line_to(b.first, b.second);
        }
        for (const auto& [x, y] : markers) graph::plot_marker(x, y);
        gfx::set_line_pattern(0x0FFF);
        gfx::move_to(37, goal_y);
        gfx::line_to(630, goal_y);
        Points p = pixels_of(gfx::framebuffer(), 4);
        gfx::reset();
        return p;
    };

    // Weighed days only before (day 10, 160) and after (day 60, 150) the window
    // from day 20: one straight line across it. The scale top is the year's
    // highest, 160; the goal 150 lies at y = 257.
    make_chart(1993, 150, {{10, 160}, {60, 150}});
    Points across = pixels_of(frames(20, {})[0], 4);
    // Day 19: 158.2 pounds, y 199.6; day 56: 150.8, y 251.4.
    EXPECT_EQ(across, expected({{{37, 199}, {630, 251}}}, {}, 257));

    // Inside the window: from the day before (interpolated) through each weighed
    // column, across a gap, and on to the day after the window's end.
    make_chart(1993, 0, {{10, 160}, {25, 158}, {30, 156}, {60, 150}});
    // Columns 5 and 10 (x 140, 220); day 19 at 160 - 9 * 2 / 15 = 158.8 (y 195.4);
    // day 56 at 156 - 26 * 6 / 30 = 150.8 (y 251.4). No goal: its line lies below.
    Points inside = pixels_of(frames(20, {})[0], 4);
    EXPECT_EQ(inside, expected({{{37, 195}, {140, 201}}, {{140, 201}, {220, 215}}, {{220, 215}, {630, 251}}},
                               {{140, 201}, {220, 215}}, 160 * 7 + 187));

    // Up redraws the weight alone, one scale step higher on the screen; Down back.
    std::vector<gfx::Framebuffer> f = frames(20, {key::UP, key::DOWN});
    ASSERT_EQ(f.size(), 3u);
    Points up = pixels_of(f[1], 4);
    EXPECT_TRUE(up.count({140, 201 - 14}));
    EXPECT_FALSE(up.count({140, 201})) << "the old line was erased";
    EXPECT_EQ(f[2].pixels, f[0].pixels);
}

TEST_F(PixelChart, EveryPassSendsOneFrameAndLeavingRedrawsTheTextScreen) {
    make_chart(1992, 150, LEAP_DAYS);
    const long before = gfx::frames_shown();
    frames(50, {key::LEFT, key::UP, key::PGUP});
    EXPECT_EQ(gfx::frames_shown() - before, 4);
    EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
}

TEST_F(PixelChart, AClosedTerminalEndsTheViewInTheTextMode) {
    make_chart(1992, 150, LEAP_DAYS);
    keys({Step::check([] { plat::record_end_signal(SIGHUP); }), key::LEFT});
    EXPECT_THROW(graph::sliding_view(true, 50), plat::TerminalGone);
    plat::clear_end_signal();
    EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
    EXPECT_EQ(gfx::headless_display().ended, 1) << "the picture is taken away";
}
