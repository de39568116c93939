// The year views: the scale, the weekly summary's cells and the big picture's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model.h"
#include "graph/views.h"
#include "graph/year_views.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"

using plat::Step;
using testing_support::HeadlessTest;

namespace {
// One day of a test chart. A weight of 0 stands for no weight and an exercise code of 0 for no
// exercise, so {50, 0, 4} is a day with exercise alone.
struct Day {
    int day, lb, ex1 = 0, ex2 = 0;
};

// A chart of `year` with goal `goal` and the given days, statistics computed.
void make_chart(int year, int goal, const std::vector<Day>& days, int measures = 0) {
    // Starts a new chart before the goal and the days go in, so a case in a loop does not build on
    // the days of the case before it.
    chart::setup_new_chart("Year", year);
    chart::current.header.goal_lb = static_cast<std::uint16_t>(goal);
    chart::settings.graph_measures = static_cast<std::uint8_t>(measures);
    for (const Day& d : days) {
        auto e = std::make_unique<chart::DayEntry>();
        e->day = static_cast<std::int16_t>(d.day);
        e->weight_lb = static_cast<std::uint16_t>(d.lb);
        // The kilograms follow the pounds, so the Metric cases can be worked out by hand: 176 /
        // 2.2 is 80.0.
        e->weight_kg = static_cast<float>(d.lb / 2.2);
        e->ex1_code = static_cast<std::int16_t>(d.ex1);
        e->ex2_code = static_cast<std::int16_t>(d.ex2);
        chart::current.days[static_cast<std::size_t>(d.day)] = std::move(e);
    }
    // Must come after the loop, because the statistics are computed from the days; the scale takes
    // its highest weight from them.
    chart::compute_chart_stats();
}

// The scale runs from the highest weight down towards the goal in at most 21 rows. The step is the
// difference divided by 20 and rounded up, at least 1: 201 to 100 is 101, so the step is 6, and
// 101 / 6 + 1 gives 17 rows ending at 201 - 16 * 6 = 105. The goal therefore gets a label only
// when the step divides the difference. A goal above the highest weight gives no rows.
TEST(YearScale, StepLabelsAndMonthRow) {
    struct Case {
        int max, goal, measures, step, rows;
        std::vector<std::string> labels;  // first, second, last label
    };
    // The Metric labels still step in pounds and convert each one: 176, 175 and 174 lb show as
    // 80.0, 79.5 and 79.1, which is why the gaps look uneven.
    const Case cases[] = {
        {190, 150, 0, 2, 21, {"190", "188", "150"}},   {200, 100, 0, 5, 21, {"200", "195", "100"}},
        {201, 100, 0, 6, 17, {"201", "195", "105"}},   {150, 150, 0, 1, 1, {"150"}},
        {160, 150, 2, 1, 11, {"160", "159", "150"}},  // Mixed labels in pounds
        {176, 174, 1, 1, 3, {"80.0", "79.5", "79.1"}}, {150, 190, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        chart::ChartHeader h;
        h.max_lb = static_cast<std::int16_t>(c.max);
        h.min_lb = static_cast<std::int16_t>(c.max);
        h.goal_lb = static_cast<std::uint16_t>(c.goal);
        graph::YearScale s = graph::year_scale(h, c.measures);
        SCOPED_TRACE(std::to_string(c.max) + " down to " + std::to_string(c.goal));
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.label_rows, c.rows);
        // One blank row separates the last label from the month letters, so 21 label rows put the
        // letters on row 23, and no labels put them on row 2.
        EXPECT_EQ(s.month_row(), c.rows + 2);
        if (!c.labels.empty()) {
            EXPECT_EQ(s.label(1), c.labels.front());
            EXPECT_EQ(s.label(c.rows), c.labels.back());
        }
        // Lists of one label have no second row to compare, and an empty list has no label at all.
        if (c.labels.size() == 3) {
            EXPECT_EQ(s.label(2), c.labels[1]);
        }
    }
}

// The column is 20 + (day - 1) / 7 in whole numbers: day 7 gives 20, day 8 gives 21, and days 365
// and 366 both give 20 + 52 = 72. Weeks are counted from January 1, whatever weekday that is.
TEST(YearScale, WeekColumns) {
    EXPECT_EQ(graph::week_column(1), 20);
    EXPECT_EQ(graph::week_column(7), 20);
    EXPECT_EQ(graph::week_column(8), 21);
    EXPECT_EQ(graph::week_column(364), 71);
    EXPECT_EQ(graph::week_column(365), 72);
    EXPECT_EQ(graph::week_column(366), 72);
}

// The expected text screen: blanks in grey on black plus the listed texts at
// 1-based rows and columns.
struct Put {
    int row, col;
    std::string text;
    std::uint8_t attr;
};
// Text attributes with a black background; the low bits pick the foreground colour.
constexpr std::uint8_t GREY = 0x07, GREEN = 0x02, RED = 0x04;
// Single bytes of the screen's character set, held as strings so that they can be joined to the
// legend texts.
const std::string BAR(1, '\xB3'), SHADE(1, '\xB2');

// The two legend rows that close every weekly summary. The weights text is 18 characters long from
// column 24, so the goal follows directly at column 42.
std::vector<Put> legend(int goal) {
    return {{25, 24, BAR + " Plots weights.  ", RED},
            {25, 42, std::to_string(goal) + " is Goal Weight.", RED},
            {24, 24, SHADE + " Indicates aerobic exercise.", GREEN}};
}
// The letters start at column 20 and stand roughly where week_column puts the first of the month:
// February 1 is day 32, and 20 + 31 / 7 is 24, where the F stands.
const std::string MONTHS = "J   F   M   A    M   J   J    A   S    O   N    D";

// Compares the whole screen, so a stray character or a wrong colour fails as surely as a missing
// mark. Blank cells must be grey on black as well.
void expect_screen(std::vector<Put> puts) {
    plat::ScreenCells want;
    want.fill(plat::Cell{' ', GREY});
    // Turns 1-based places into an index into the cells: row 1, column 20 is index 19. Where two
    // texts overlap, the later one in the list wins.
    for (const Put& p : puts)
        for (std::size_t i = 0; i < p.text.size(); ++i)
            want[static_cast<std::size_t>((p.row - 1) * plat::COLS + p.col - 1) + i] =
                plat::Cell{static_cast<std::uint8_t>(p.text[i]), p.attr};
    const plat::ScreenCells& got = plat::screen().cells;
    int wrong = 0;
    // Stops after ten wrong cells, so a shifted picture does not bury the report; the full dump
    // follows once.
    for (int i = 0; i < plat::ROWS * plat::COLS && wrong < 10; ++i) {
        if (got[i] == want[i]) continue;
        ++wrong;
        ADD_FAILURE() << "row " << i / plat::COLS + 1 << " column " << i % plat::COLS + 1 << ": got '"
                      << got[i].ch << "'/" << int(got[i].attr) << ", want '" << want[i].ch << "'/"
                      << int(want[i].attr);
    }
    if (wrong) ADD_FAILURE() << plat::screen_dump();
}

class WeeklySummary : public HeadlessTest {};

TEST_F(WeeklySummary, WeeksOfWeightsAndExerciseDays) {
    // Days 1 and 7 share the first week's column; day 8 starts the next. Day 9
    // exercised only in its second entry and is not marked.
    make_chart(1993, 150, {{1, 190}, {7, 170, 5}, {8, 151, 20}, {9, 0, 0, 20}, {365, 180}});
    // A weight's row is (highest - weight) / step + 1, so with step 2 the weights 190, 170, 151
    // and 180 land on rows 1, 11, 20 and 6.
    graph::draw_weekly_summary();
    std::vector<Put> p;
    for (int r = 1; r <= 21; ++r) p.push_back({r, 15, std::to_string(192 - 2 * r), GREY});
    p.push_back({23, 20, MONTHS, GREY});
    p.push_back({1, 20, BAR, RED});
    p.push_back({11, 20, BAR, RED});
    // Exercise is marked one row below the year's lowest weight, not below that day's own weight:
    // 151 is on row 20, so both weeks with exercise are marked on row 21.
    p.push_back({21, 20, SHADE, GREEN});  // (190 - 151) / 2 + 2
    p.push_back({20, 21, BAR, RED});
    p.push_back({21, 21, SHADE, GREEN});
    p.push_back({6, 72, BAR, RED});
    for (const Put& l : legend(150)) p.push_back(l);
    expect_screen(p);
}

TEST_F(WeeklySummary, SpecialCases) {
    struct Case {
        const char* what;
        int year, goal, measures;
        std::vector<Day> days;
        std::vector<Put> marks;  // labels, month letters and marks; the legend is added
    };
    // The placing rule holds throughout. Without a goal the step is 180 / 20 = 9, so 160 is on row
    // 20 / 9 + 1 = 3 and exercise on row 4. In the last case the step is 1, so 100 and 140 would
    // need rows 71 and 31 and the exercise mark row 72; none of them is drawn, and only the bar
    // for 170 remains.
    const Case cases[] = {
        {"no goal: the scale runs down to 0 in steps of 9",
         1993,
         0,
         0,
         {{10, 180, 1}, {20, 160}},
         {{1, 15, "180", GREY},  {2, 15, "171", GREY},   {3, 15, "162", GREY},  {4, 15, "153", GREY},
          {5, 15, "144", GREY},  {6, 15, "135", GREY},   {7, 15, "126", GREY},  {8, 15, "117", GREY},
          {9, 15, "108", GREY},  {10, 15, " 99", GREY},  {11, 15, " 90", GREY}, {12, 15, " 81", GREY},
          {13, 15, " 72", GREY}, {14, 15, " 63", GREY},  {15, 15, " 54", GREY}, {16, 15, " 45", GREY},
          {17, 15, " 36", GREY}, {18, 15, " 27", GREY},  {19, 15, " 18", GREY}, {20, 15, "  9", GREY},
          {21, 15, "  0", GREY}, {23, 20, MONTHS, GREY}, {1, 21, BAR, RED},     {4, 21, SHADE, GREEN},
          {3, 22, BAR, RED}}},
        {"goal above the highest weight: no labels, letters on row 2",
         1993,
         160,
         0,
         {{1, 155, 3}, {15, 157}},
         {{2, 20, MONTHS, GREY}, {3, 20, BAR, RED}, {4, 20, SHADE, GREEN}, {1, 22, BAR, RED}}},
        {"a single weight at the goal, Metric labels",
         1993,
         176,
         1,
         {{100, 176, 2}},
         {{1, 15, "80.0", GREY}, {3, 20, MONTHS, GREY}, {1, 34, BAR, RED}, {2, 34, SHADE, GREEN}}},
        {"no weights: the goal alone, exercise below it",
         1993,
         150,
         0,
         {{50, 0, 4}, {51, 0, 0, 4}},
         {{1, 15, "150", GREY}, {3, 20, MONTHS, GREY}, {2, 27, SHADE, GREEN}}},
        {"leap year: day 366 in the last week's column",
         1992,
         150,
         0,
         {{366, 152, 1}},
         {{1, 15, "152", GREY},
          {2, 15, "151", GREY},
          {3, 15, "150", GREY},
          {5, 20, MONTHS, GREY},
          {1, 72, BAR, RED},
          {2, 72, SHADE, GREEN}}},
        {"weights far below the goal stop above the legend",
         1993,
         150,
         0,
         {{1, 170}, {2, 100}, {8, 140, 1}},
         {{1, 15, "170", GREY},  {2, 15, "169", GREY},   {3, 15, "168", GREY},  {4, 15, "167", GREY},
          {5, 15, "166", GREY},  {6, 15, "165", GREY},   {7, 15, "164", GREY},  {8, 15, "163", GREY},
          {9, 15, "162", GREY},  {10, 15, "161", GREY},  {11, 15, "160", GREY}, {12, 15, "159", GREY},
          {13, 15, "158", GREY}, {14, 15, "157", GREY},  {15, 15, "156", GREY}, {16, 15, "155", GREY},
          {17, 15, "154", GREY}, {18, 15, "153", GREY},  {19, 15, "152", GREY}, {20, 15, "151", GREY},
          {21, 15, "150", GREY}, {23, 20, MONTHS, GREY}, {1, 20, BAR, RED}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_chart(c.year, c.goal, c.days, c.measures);
        // Nothing clears the screen between the cases, so the drawing must itself replace all of
        // the previous picture for the full comparison to hold.
        graph::draw_weekly_summary();
        std::vector<Put> p = c.marks;
        for (const Put& l : legend(c.goal)) p.push_back(l);
        expect_screen(p);
    }
}

// Goes through weekly_summary, which draws and then waits for a key; the tests above call the
// drawing alone. The cursor must still be hidden afterwards.
TEST_F(WeeklySummary, AnyKeyEndsTheView) {
    make_chart(1993, 150, {{1, 160}});
    keys({'q'});
    graph::weekly_summary();
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_FALSE(plat::screen().cursor_visible);
}

class BigPicture : public HeadlessTest {};

// What the text layer holds from a 1-based row and column, and in which colour.
std::string layer_text(int row, int col, std::size_t n, std::uint8_t colour) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        gfx::TextCell c = gfx::framebuffer().cell(row, col + static_cast<int>(i));
        // A cell in another colour reads as '?', so one string comparison checks both the text and
        // its colour.
        s += c.colour == colour ? static_cast<char>(c.ch) : '?';
    }
    return s;
}

// One pixel column of a day: red from y0 to the weight's level, a green dot.
struct Column {
    int day;
    int from = 0, to = -1;  // red span (either order), none when to < from and from == 0
    bool red = false;
    // Far outside the rows examined, so by default no green pixel is expected.
    int dot = -1000;  // green pixel's y
};

// Checks the day columns x = 161..526 above the legend: the expected marks
// exactly, black elsewhere except for the month letters' glyphs on their row.
void expect_day_columns(const std::vector<Column>& cols, int month_row) {
    const gfx::Framebuffer& fb = gfx::framebuffer();
    int wrong = 0;
    // Day d is drawn at x = 160 + d, so the range covers days 1 to 366. Columns of days that are
    // not listed must be black.
    for (int x = 161; x <= 526 && wrong < 10; ++x) {
        const Column* c = nullptr;
        for (const Column& k : cols)
            if (160 + k.day == x) c = &k;
        // Text rows are 14 pixels high, so this stops at the end of row 23, just above the legend
        // on rows 24 and 25.
        for (int y = 0; y < 23 * 14; ++y) {
            int want = 0;
            // The span runs from the goal's level to the weight's and includes both ends. It may
            // go either way: 190 gives 287 up to 7, while 148, below the goal, gives 287 down to
            // 301.
            if (c && c->red && y >= std::min(c->from, c->to) && y <= std::max(c->from, c->to)) want = 4;
            // Tested after the line, because a dot is drawn over it: day 5 of the first test is
            // red from 287 to 301 with green at 294.
            if (c && y == c->dot) want = 2;
            bool letters = y >= (month_row - 1) * 14 && y < month_row * 14;
            // Glyph pixels of the month letters are not predicted, so on their row only the
            // expected marks are compared.
            if (letters && want == 0) continue;
            if (fb.pixel(x, y) != want) {
                if (++wrong <= 10)
                    ADD_FAILURE() << "day " << x - 160 << " y " << y << ": colour " << int(fb.pixel(x, y))
                                  << ", want " << want;
                // One report per day is enough; going on would use up the limit of ten on a single
                // misplaced line.
                break;
            }
        }
    }
}

TEST_F(BigPicture, DailyLinesFromTheGoalLevelAndExerciseDots) {
    // Scale 190 down to 150 in steps of 2: the goal level is y 287, the dots y 294.
    make_chart(1992, 150, {{1, 190}, {2, 170, 0, 9}, {3, 0, 7}, {5, 148, 7}, {366, 160}});
    // A weight's level is 7 + (highest - weight) * 14 / step, the middle of its text row: 170
    // gives 7 + 20 * 14 / 2 = 147 and the goal 7 + 280 = 287. The dots lie 7 pixels below the
    // goal's level. Day 2 has exercise only in its second entry, so it gets no dot, and day 3 has
    // a dot but no weight, so no line.
    graph::draw_big_picture();
    EXPECT_EQ(gfx::mode(), gfx::Mode::Ega);
    expect_day_columns({{1, 287, 7, true},
                        {2, 287, 147, true},
                        {3, 0, -1, false, 294},
                        {5, 287, 301, true, 294},
                        {366, 287, 217, true}},
                       23);
    EXPECT_EQ(layer_text(1, 15, 3, 7), "190");
    EXPECT_EQ(layer_text(2, 15, 3, 7), "188");
    EXPECT_EQ(layer_text(21, 15, 3, 7), "150");
    EXPECT_EQ(layer_text(23, 20, 44, 7), "J   F   M   A   M   J  J   A   S   O   N   D");
    EXPECT_EQ(layer_text(25, 20, 32, 4), "      Lines plot daily weight.  ");
    EXPECT_EQ(layer_text(25, 52, 19, 4), "150 is Goal Weight.");
    EXPECT_EQ(layer_text(24, 28, 39, 2), "Dots indicate days of aerobic exercise.");
}

TEST_F(BigPicture, SpecialCases) {
    struct Case {
        const char* what;
        int goal, measures;
        std::vector<Day> days;
        std::vector<Column> cols;
        int month_row;                    // label rows + 2
        std::vector<std::string> labels;  // the first ones
    };
    // The same formula explains these values. With a goal of 160 and a highest weight of 155 the
    // goal's level is 7 - 5 * 14 = -63, so the lines enter from the top edge. Without a goal the
    // step is 9, and 160 lies at 7 + 20 * 14 / 9, cut to 38.
    const Case cases[] = {
        // The goal level lies above the screen: lines come down to each weight,
        // the dots fall outside.
        {"goal above the highest weight",
         160,
         0,
         {{10, 155, 1}, {11, 150}},
         {{10, -63, 7, true}, {11, -63, 77, true}},
         2,
         {}},
        {"no goal: the scale runs down to 0",
         0,
         0,
         {{1, 180}, {2, 160, 4}},
         {{1, 287, 7, true}, {2, 287, 38, true, 294}},
         23,
         {"180", "171"}},
        {"a single weight at the goal, Metric labels",
         176,
         1,
         {{40, 176, 3}},
         {{40, 7, 7, true, 14}},
         3,
         {"80.0"}},
        {"no weights: exercise below the goal's row",
         150,
         0,
         {{60, 0, 2}},
         {{60, 0, -1, false, 14}},
         3,
         {"150"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_chart(1993, c.goal, c.days, c.measures);
        graph::draw_big_picture();
        expect_day_columns(c.cols, c.month_row);
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(layer_text(static_cast<int>(i) + 1, 15, c.labels[i].size(), 7), c.labels[i]);
        EXPECT_EQ(layer_text(c.month_row, 20, 1, 7), "J");
        // This is the blank row between the last label and the month letters, or row 1 when the
        // scale has no labels.
        EXPECT_FALSE(gfx::framebuffer().cell(c.month_row - 1, 15).written) << "no label below the goal";
    }
}

TEST_F(BigPicture, AnyKeyEndsTheViewInTheTextMode) {
    make_chart(1993, 150, {{1, 160}});
    keys({'x'});
    graph::big_picture();
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
    EXPECT_GE(gfx::headless_display().shown, 1);
    // The mode is already text again, so the picture is looked for in the last frame that was
    // shown. Day 1 has the highest weight, and its line therefore starts at y 7 in red.
    EXPECT_EQ(gfx::headless_display().last.pixel(161, 7), 4) << "the frame shown held the picture";
}

TEST_F(BigPicture, ViewsMenuItemsTwoAndFourShowTheYearAndGiveTheMenuBack) {
    make_chart(1992, 150, {{1, 160, 3}});
    plat::ScreenCells menu{};
    // Taken again for each view, because the bar stands on a different item each time.
    auto keep = [&menu] { menu = plat::save_screen(); };
    auto menu_back = [&menu] {
        EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
        EXPECT_TRUE(plat::save_screen() == menu) << plat::screen_dump();
    };
    // Each view takes one 'k' and must then give back the text mode and the saved menu; the last
    // ESC leaves the menu.
    keys({views_menu::WEEKLY_SUMMARY_ITEM, Step::check(keep), key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(0, 14, 3), "160") << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(24, 41, 19), "150 is Goal Weight.");
          }),
          'k', Step::check(menu_back), views_menu::BIG_PICTURE_ITEM, Step::check(keep), key::RET,
          Step::check([] {
              EXPECT_EQ(gfx::mode(), gfx::Mode::Ega);
              EXPECT_EQ(gfx::framebuffer().pixel(161, 7), 4);
          }),
          'k', Step::check(menu_back), key::ESC});
    graph::views_menu();
}
}  // namespace
