// The scrolling list viewer and the shared row buffers, on the headless screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "ui/colours.h"
#include "ui/list_rows.h"
#include "ui/list_view.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::HeadlessTest;
using ui::LIST_CANCELLED;
using ui::list_view;

namespace {
// Zero-based screen cell where a window's first row and column stand, then its size in cells. The
// tests open the window and read the screen back from the same four numbers, so a change here
// moves both together.
struct Geometry {
    int row, col, width, height;
};
constexpr Geometry EXERCISES{6, 24, 23, 7};  // the exercise picker's list window
constexpr Geometry CHARTS{6, 31, 33, 5};     // the chart picker's
constexpr Geometry REVIEW{5, 4, 71, 14};     // the reviews'
// Row 5 lies just above the exercise window, which covers rows 6 to 12, so list drawing and prefix
// echo never share a cell.
constexpr int ECHO_ROW = 5, ECHO_COL = 42;

// Row texts and the pointers the viewer takes; neither copied nor moved, so the
// pointers stay valid.
struct Rows {
    std::vector<std::string> text;
    std::vector<const char*> ptr;
    // The pointers are taken after the strings have reached their final place in text, which is
    // initialised first. Adding to text later could reallocate it, and even short strings would
    // then leave ptr dangling.
    explicit Rows(std::vector<std::string> t) : text(std::move(t)) {
        for (const std::string& s : text) ptr.push_back(s.c_str());
    }
    Rows(const Rows&) = delete;
    Rows(Rows&&) = delete;
    std::span<const char* const> span() const { return ptr; }
    int count() const { return static_cast<int>(ptr.size()); }
};

// Builds texts such as "Row 007" padded with blanks to the window width. The padding lets shows()
// compare whole rows and makes a redraw visible in the last column too.
std::vector<std::string> numbered(int n, int width) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Row %03d", i);
        std::string s = buf;
        s.resize(static_cast<std::size_t>(width), ' ');
        v.push_back(s);
    }
    return v;
}

// The 45 exercise names in the picker's list order.
std::vector<std::string> exercise_names() {
    // The texts are 23 characters wide, like the exercise window. The speed scroll cases rely on
    // this order: index 16 is Golf, 20 Jogging, 36 the first Tennis, 40 Volleyball and 44
    // Wrestling, so moving a name changes their expected numbers.
    return {"   <Personal Option>   ", "Aerial Tennis (singles)", "Aerial Tennis (doubles)",
            "Aerobic Dancing        ", "Badminton     (singles)", "Badminton     (doubles)",
            "Basketball             ", "Blade Skating          ", "Boxing                 ",
            "Calisthenics           ", "Circuit Weights        ", "Cross Country Skiing   ",
            "Cycling (road touring) ", "Cycling  (stationary)  ", "Fencing                ",
            "Football               ", "Golf                   ", "Handball               ",
            "Hockey                 ", "Ice Skating            ", "Jogging                ",
            "Lacrosse               ", "Minitrampoline         ", "NordicTrack            ",
            "Racketball             ", "Roller Skating         ", "Rowing  (two oars)     ",
            "Running                ", "Skiing  (downhill)     ", "Skipping Rope          ",
            "Soccer                 ", "Squash                 ", "Stair Climbing         ",
            "Stationary Running     ", "Super Circuit Weights  ", "Swimming               ",
            "Tennis  (singles)      ", "Tennis  (doubles)      ", "Treadmill Walking      ",
            "Treadmill Running      ", "Volleyball             ", "Walking  (flats)       ",
            "Walking  (hills)       ", "Water Skiing           ", "Wrestling              "};
}

// The F10 action is handed over as a plain function without a context argument, so its count is
// kept here and cleared in SetUp.
int g_f10_calls = 0;
// An F10 action that leaves a mark on window row 5 of the exercise geometry, so
// a test can see which rows the viewer writes afterwards.
void mark_row_five() {
    ++g_f10_calls;
    // Column 22 is the last one of the 23-wide window. A redraw of this row with a padded text
    // replaces the star with a blank.
    plat::put_cell(EXERCISES.row + 5, EXERCISES.col + 22, '*', 0x4F);
}

// Fixture for the viewer tests. The shared row buffers outlive a test, so they are reset on both
// sides of it; a test that stops at a failed assertion then leaves no occupied slot or pending
// refusal to the next one.
class ListView : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ui::reset_list_rows();
        g_f10_calls = 0;
    }
    // The rows are reset before the base class takes its own set-up down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        ui::reset_list_rows();
        HeadlessTest::TearDown();
    }

    // A plain window has no frame here: its first text cell is g.row, g.col itself, which is where
    // shows() starts reading.
    plat::WindowHandle open_list(const Geometry& g) {
        return plat::wn_open(plat::WinKind::Plain, g.row, g.col, g.width, g.height, ui::colours.menu,
                             ui::colours.menu);
    }
    void add(const std::vector<Step>& steps) {
        for (const Step& s : steps) headless().add(s);
    }

    // The bar's attribute is derived from the menu colour, not fixed: with 0x70 for the menu it is
    // 0x07, the pair the chart picker test spells out.
    std::uint8_t bar() const { return ui::highlight_attr(ui::colours.menu); }

    // Every window row shows row top + r of `rows`, the bar (reversed attribute
    // over the whole row) only on window row `cursor`.
    ::testing::AssertionResult shows(const Geometry& g, const Rows& rows, int top, int cursor) {
        for (int r = 0; r < g.height; ++r) {
            // There is no bounds check, so top + g.height must not exceed the number of rows.
            // Lists shorter than the window have to be checked cell by cell, as the short list
            // test does.
            const std::string& want = rows.text[static_cast<std::size_t>(top + r)];
            std::string got = plat::screen_text(g.row + r, g.col, g.width);
            if (got != want.substr(0, static_cast<std::size_t>(g.width)))
                return ::testing::AssertionFailure()
                       << "window row " << r << " shows '" << got << "', want '" << want << "'\n"
                       << dump();
            std::uint8_t attr = r == cursor ? bar() : ui::colours.menu;
            // The first and the last column are enough to tell a bar across the whole row from one
            // that stops at the end of the text.
            for (int c : {0, g.width - 1})
                if (plat::attr_at(g.row + r, g.col + c) != attr)
                    return ::testing::AssertionFailure()
                           << "window row " << r << " column " << c << " has attribute 0x" << std::hex
                           << int(plat::attr_at(g.row + r, g.col + c)) << ", want 0x" << int(attr) << "\n"
                           << dump();
        }
        return ::testing::AssertionSuccess();
    }
};

// --- keys -------------------------------------------------------------------

TEST_F(ListView, KeysMoveBarAndViewAsTheTableSays) {
    // One run of the viewer: the list, the start and the keys, then the expected state. The field
    // top is the list index shown on the first window row and cursor is the bar's window row, so
    // the returned index is their sum. The mode is an int so that a value outside the known start
    // modes, 9, can be tried as well.
    struct Case {
        const char* what;
        int count;
        Geometry g;
        int initial, mode;
        std::vector<KeyCode> keys;
        int top, cursor;
    };
    using namespace key;
    // Worked numbers: End on 20 rows in 7 gives top 20 - 7 = 13 and cursor 6, which is row 19.
    // PgUp then lifts the bar to window row 0, and a second one scrolls by 7 - 1 = 6 to top 7. In
    // mode 2, row 2 of the 14-row window would need top 2 - 7, which is clamped to 0 while the bar
    // stays on window row 7, so Return gives 7 and not 2. Mode 3 on row 365 gives top 365 - 13 =
    // 352, the last page of 366.
    const Case cases[] = {
        // ends of the list
        {"Up on the first row", 20, EXERCISES, 0, 1, {UP}, 0, 0},
        {"PgUp on the first row of the first page", 20, EXERCISES, 0, 1, {PGUP}, 0, 0},
        {"Home at the top", 20, EXERCISES, 0, 1, {HOME}, 0, 0},
        {"End", 20, EXERCISES, 0, 1, {END}, 13, 6},
        {"Down with the last row under the bar", 20, EXERCISES, 0, 1, {END, DOWN}, 13, 6},
        {"PgDn with the last row under the bar", 20, EXERCISES, 0, 1, {END, PGDN}, 13, 6},
        {"Home from the end", 20, EXERCISES, 0, 1, {END, HOME}, 0, 0},
        // one row
        {"Down within the page", 20, EXERCISES, 0, 1, {DOWN, DOWN, DOWN}, 0, 3},
        {"Down on the last window row scrolls", 20, EXERCISES, 0, 1, {PGDN, DOWN}, 1, 6},
        {"Up on the first window row scrolls", 20, EXERCISES, 0, 1, {END, PGUP, UP}, 12, 0},
        // pages
        {"PgDn jumps to the last window row", 366, REVIEW, 0, 1, {PGDN}, 0, 13},
        {"second PgDn: old last row becomes first", 366, REVIEW, 0, 1, {PGDN, PGDN}, 13, 13},
        {"PgUp twice back to the top", 366, REVIEW, 0, 1, {PGDN, PGDN, PGUP, PGUP}, 0, 0},
        {"PgUp scrolls a page less one", 20, EXERCISES, 0, 1, {END, PGUP, PGUP}, 7, 0},
        // half pages (half = 3 for 7 rows, 7 for 14)
        {"Right moves the bar half a page", 20, EXERCISES, 0, 1, {RIGHT}, 0, 3},
        {"Right near the bottom scrolls", 20, EXERCISES, 0, 1, {RIGHT, RIGHT}, 3, 3},
        {"Right at the end", 20, EXERCISES, 0, 1, {END, RIGHT}, 13, 6},
        {"Right in 14 rows", 366, REVIEW, 0, 1, {RIGHT, RIGHT}, 7, 7},
        {"Left above half moves the bar", 20, EXERCISES, 0, 1, {END, LEFT}, 13, 3},
        {"Left at half scrolls back", 20, EXERCISES, 0, 1, {END, LEFT, LEFT}, 10, 3},
        {"Left at the top of the list", 20, EXERCISES, 0, 1, {DOWN, DOWN, LEFT}, 0, 2},
        {"Left on the first row at the top", 20, EXERCISES, 0, 1, {LEFT}, 0, 0},
        // start modes
        {"mode 1 clamps the view, not the bar", 20, REVIEW, 10, 1, {}, 6, 0},
        {"mode 1 inside the list", 366, REVIEW, 10, 1, {}, 10, 0},
        {"mode 2 puts the row in the middle", 366, REVIEW, 100, 2, {}, 93, 7},
        {"mode 2 near the top", 366, REVIEW, 2, 2, {}, 0, 7},
        {"mode 3 puts the row at the bottom", 366, REVIEW, 100, 3, {}, 87, 13},
        {"mode 3 near the end", 366, REVIEW, 365, 3, {}, 352, 13},
        {"unknown mode starts like mode 1", 20, EXERCISES, 4, 9, {}, 4, 0},
        // keys that mean nothing here, letters too with the speed scroll off
        {"ignored keys", 20, EXERCISES, 0, 1, {F2, TAB, from_char('w'), SPACE, F10}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows(numbered(c.count, c.g.width));
        plat::WindowHandle w = open_list(c.g);
        for (KeyCode k : c.keys) headless().add(Step(k));
        headless().add(Step(key::RET));
        // Starts as true so that the check below fails if the viewer leaves the flag unwritten on
        // Return.
        bool cancelled = true;
        // The null is the F10 action, so F10 has no effect. The three zeros are echo row, column
        // and attribute; called this way the viewer ignores letters.
        std::int16_t got = list_view(c.initial, rows.count(), static_cast<ui::StartMode>(c.mode), c.g.height,
                                     rows.span(), w, ui::colours.menu, nullptr, 0, 0, 0, &cancelled);
        EXPECT_EQ(got, c.top + c.cursor);
        EXPECT_FALSE(cancelled);
        EXPECT_TRUE(shows(c.g, rows, c.top, c.cursor));
        // Closed after the screen checks, because the next case opens a window of its own and may
        // use another geometry.
        plat::wn_close(w);
    }
}

// With 500 rows, 444 is a real index, and 444 + 14 is still inside the list, so the view is not
// clamped and Return gives exactly 444. The flag tells a choice from a cancelled list whatever
// number comes back.
TEST_F(ListView, EscIsToldApartFromRow444) {
    Rows rows(numbered(500, REVIEW.width));
    plat::WindowHandle w = open_list(REVIEW);
    auto run = [&](KeyCode k, bool* cancelled) {
        headless().add(Step(k));
        return list_view(444, rows.count(), ui::StartMode::AtTop, REVIEW.height, rows.span(), w,
                         ui::colours.menu, nullptr, 0, 0, 0, cancelled);
    };
    bool cancelled = true;
    EXPECT_EQ(run(key::RET, &cancelled), 444);
    EXPECT_FALSE(cancelled);
    // The flag is still false from the call before, so finding it true proves that Esc sets it.
    EXPECT_EQ(run(key::ESC, &cancelled), LIST_CANCELLED);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(run(key::ESC, nullptr), LIST_CANCELLED) << "the flag is optional";
}

// Uses the star from mark_row_five as a probe: it survives as long as the viewer does not write
// window row 5 again.
TEST_F(ListView, BarMovesRedrawOnlyTwoRowsAndF10DoesNotRedraw) {
    Rows rows(numbered(20, EXERCISES.width));
    plat::WindowHandle w = open_list(EXERCISES);
    auto run = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys) headless().add(Step(k));
        return list_view(0, rows.count(), ui::StartMode::AtTop, EXERCISES.height, rows.span(), w,
                         ui::colours.menu, &mark_row_five, 0, 0, 0);
    };
    // Every move stays within the page and never passes window row 5.
    EXPECT_EQ(run({key::F10, key::DOWN, key::DOWN, key::PGDN, key::PGUP, key::RIGHT, key::RET}), 3);
    EXPECT_EQ(g_f10_calls, 1);
    EXPECT_EQ(plat::get_cell(EXERCISES.row + 5, EXERCISES.col + 22).ch, '*') << dump();

    // Home, even at the top, draws the whole view again.
    EXPECT_EQ(run({key::F10, key::HOME, key::RET}), 0);
    EXPECT_EQ(g_f10_calls, 2);
    // Row 5 is compared over its full 23 columns, so a star left in the last one would fail here.
    EXPECT_TRUE(shows(EXERCISES, rows, 0, 0));
}

// --- help window ------------------------------------------------------------

TEST_F(ListView, F1ShowsTheHelpWindow) {
    Rows rows(numbered(20, EXERCISES.width));
    plat::WindowHandle w = open_list(EXERCISES);
    // F1 is the whole script. When the help asks for a key there is none, and KeysExhausted leaves
    // list_view with the help still on the screen for the checks below.
    headless().add(Step(key::F1));  // the script ends while the help waits for its key
    EXPECT_THROW(list_view(0, rows.count(), ui::StartMode::AtTop, EXERCISES.height, rows.span(), w,
                           ui::colours.menu, nullptr, 0, 0, 0),
                 plat::KeysExhausted);
    const std::string up_down{char(cp437::ARROW_UP), char(cp437::ARROW_DOWN)};
    const std::string left_right{char(cp437::ARROW_LEFT), char(cp437::ARROW_RIGHT)};
    struct Line {
        int row;
        std::string text;
    } lines[] = {
        {8, "ARROWS (" + up_down + "): Move cursor bar one line."},
        {9, "ARROWS (" + left_right + "): Scroll half a page."},
        {10, "PAGEUP and PAGEDN: Move a whole page at a time."},
        {11, "HOME:  Jump to top.   END: Jump to bottom."},
        {13, "RETURN: Selects highlighted item for next action."},
    };
    for (const Line& l : lines) {
        EXPECT_EQ(plat::screen_text(l.row, 14, static_cast<int>(l.text.size())), l.text) << dump();
        EXPECT_EQ(plat::attr_at(l.row, 14), ui::colours.menu);
    }
    // The empty line between the key list and the RETURN line, checked over the full inner width
    // of 52, columns 13 to 64.
    EXPECT_EQ(plat::screen_text(12, 13, 52), std::string(52, ' '));
    // Both border texts are centred on the frame, 54 columns wide from column 12: (54 - 22) / 2 +
    // 12 = 28 for the title and, rounded down, (54 - 27) / 2 + 12 = 25 for the prompt.
    EXPECT_EQ(plat::screen_text(6, 28, 22), " Perusing the Display ");
    EXPECT_EQ(plat::screen_text(15, 25, 27), " Press Any Key to Continue ");
    // Codes 201 and 188 are the double-line corners of code page 437, top left and bottom right.
    EXPECT_EQ(plat::get_cell(6, 12).ch, 201) << "frame corner at row 6, column 12";
    EXPECT_EQ(plat::attr_at(6, 12), ui::colours.menu);
    // Column 12 + 52 + 1 = 65 and row 6 + 8 + 1 = 15; the shadow cell lies one row and one column
    // further out.
    EXPECT_EQ(plat::get_cell(15, 65).ch, 188) << "52 x 8 inside the frame";
    EXPECT_EQ(plat::attr_at(16, 66), 0x08) << "shadow";
}

// Compares whole screens with the star in place. If the viewer drew its list again after the help,
// the star would be gone and the second picture would differ from the first.
TEST_F(ListView, ClosingTheHelpRestoresTheScreenWithoutRedraw) {
    Rows rows(numbered(20, EXERCISES.width));
    plat::WindowHandle w = open_list(EXERCISES);
    auto run = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys) headless().add(Step(k));
        return list_view(0, rows.count(), ui::StartMode::AtTop, EXERCISES.height, rows.span(), w,
                         ui::colours.menu, &mark_row_five, 0, 0, 0);
    };
    EXPECT_EQ(run({key::F10, key::RET}), 0);
    // Taken while the star from the first run stands in window row 5; the second run has to set it
    // again with F10 before it opens the help.
    plat::ScreenCells before = plat::save_screen();
    // The key that closes the help is not a command (Down would move the bar).
    EXPECT_EQ(run({key::F10, key::F1, key::DOWN, key::RET}), 0);
    EXPECT_TRUE(plat::save_screen() == before) << dump();
}

TEST_F(ListView, HelpWithoutMemoryShowsTheMessageAndGoesOn) {
    Rows rows(numbered(20, EXERCISES.width));
    plat::WindowHandle w = open_list(EXERCISES);
    // Set after the list window is open, since a refusal before that would hit open_list instead
    // of the help.
    plat::kit_refuse_windows(true);
    keys({key::F1, key::SPACE, key::DOWN, key::RET});  // Space answers the memory message
    // The result 1 shows both halves: Space was used up by the message, and Down reached the list
    // as a command afterwards.
    EXPECT_EQ(list_view(0, rows.count(), ui::StartMode::AtTop, EXERCISES.height, rows.span(), w,
                        ui::colours.menu, nullptr, 0, 0, 0),
              1);
    EXPECT_EQ(plat::screen_text(testing_support::STATUS_ROW, 0, 38),
              "*Not enough system memory to continue!");
}

// --- speed scroll -------------------------------------------------------------

TEST_F(ListView, SpeedScrollFindsNamesAndEchoesThePrefix) {
    // One search from a fresh viewer. Steps mix typed text, single keys and pauses, because the
    // age of a prefix matters as much as its letters.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int top, cursor;
        std::string echo;  // what stands at the echo position at the end
        // Seconds since midnight, nine o'clock by default. The midnight case starts at 86399, the
        // last second of the day, so its pause carries the clock into the next day.
        long start_seconds = 9 * 3600;
    };
    using key::DOWN;
    using key::END;
    // The last page starts at 45 - 7 = 38. A name before that is brought to the first window row,
    // while "v" finds row 40 and so gives top 38 with the bar on 2. After a failed search the view
    // stays and the bar goes to the window row of the last match, or to row 0 if nothing has
    // matched yet: End then "x" leaves 38 and 0, "v" then "x" leaves 38 and 2.
    const Case cases[] = {
        // one of the last seven names: the last page with the bar on that name
        {"V", {"v"}, 38, 2, "v"},
        {"W", {"W"}, 38, 3, "W"},
        {"Wr", {"wr"}, 38, 6, "wr"},
        {"Tr", {"TR"}, 38, 0, "TR"},
        // earlier names come to the first window row
        {"S", {"s"}, 28, 0, "s"},
        {"Sw", {"sw"}, 35, 0, "sw"},
        {"case folds letters only", {"bLaDe S"}, 7, 0, "bLaDe S"},
        {"blanks and marks compare exactly", {"   <"}, 0, 0, "   <"},
        // no match: the view stays
        {"no match after a match", {"j", "x"}, 20, 0, "jx"},
        {"no match at the end, nothing matched before", {Step(END), "x"}, 38, 0, "x"},
        {"no match at the end after a match", {"v", "x"}, 38, 2, "vx"},
        {"no match after moving", {Step(DOWN), Step(DOWN), "q"}, 0, 0, "q"},
        // the prefix's age
        {"pauses of 3 seconds: one letter each time",
         {"t", Step::pause(3), "w", Step::pause(3), "v"},
         38,
         2,
         "v"},
        {"2 seconds already end the prefix", {"t", Step::pause(2), "r"}, 24, 0, "r"},
        {"letters within 2 seconds build one prefix", {"t", Step::pause(1), "r"}, 38, 0, "tr"},
        {"a pause across midnight", {"t", Step::pause(3), "r"}, 24, 0, "r", 86399},
        // the prefix's length
        {"20 letters stay", {"Cycling (road tourin", Step::pause(0), "g"}, 12, 0, "Cycling (road touring"},
        {"21 letters are forgotten", {"Cycling (road touring", Step::pause(0), "g"}, 16, 0, "g"},
    };
    Rows rows(exercise_names());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, so that pauses in an earlier case do not shift the start time
        // of this one.
        plat::set_test_clock(plat::Date{1992, 12, 19}, c.start_seconds);
        // Taken before the window opens. The echo lies outside the window, so restoring this
        // picture at the end of the pass is what removes the old prefix.
        plat::ScreenCells clean = plat::save_screen();
        plat::WindowHandle w = open_list(EXERCISES);
        add(c.steps);
        headless().add(Step(key::RET));
        std::int16_t got = list_view(0, rows.count(), ui::StartMode::AtTop, EXERCISES.height, rows.span(), w,
                                     ui::colours.menu, nullptr, ECHO_ROW, ECHO_COL, ui::colours.bar);
        EXPECT_EQ(got, c.top + c.cursor);
        EXPECT_TRUE(shows(EXERCISES, rows, c.top, c.cursor));
        int n = static_cast<int>(c.echo.size());
        // Reads one cell more than the prefix. That cell must be blank, which catches letters left
        // over from a longer or older prefix.
        EXPECT_EQ(plat::screen_text(ECHO_ROW, ECHO_COL, n + 1), c.echo + " ") << dump();
        for (int i = 0; i < n; ++i) EXPECT_EQ(plat::attr_at(ECHO_ROW, ECHO_COL + i), ui::colours.bar);
        // The cell to the left of the echo must be as it was. The saved screen is one run of 80
        // cells a row, so the cell is at index 5 * 80 + 41 = 441.
        EXPECT_EQ(plat::get_cell(ECHO_ROW, ECHO_COL - 1), clean[ECHO_ROW * 80 + ECHO_COL - 1]);
        plat::wn_close(w);
        plat::restore_screen(clean);
    }
}

// "Ab" matches while "a" and "ab" are typed, but not "abc", which moves on to row 1. Row 2 answers
// "ABD" although the cases differ.
TEST_F(ListView, SpeedScrollNeedsTheWholePrefixInTheRow) {
    // A row shorter than the prefix does not match, even when it is the prefix's start.
    Rows rows({"Ab", "ABC row", "abd row", "filler", "filler"});
    plat::WindowHandle w = open_list(EXERCISES);
    // Three scripts in one queue; every run reads up to its own Return. Each call also begins with
    // an empty prefix, or the second would be searching for "abcABD".
    keys({"abc", key::RET, "ABD", key::RET, "ab", key::RET});
    auto run = [&] {
        return list_view(0, rows.count(), ui::StartMode::AtTop, 3, rows.span(), w, ui::colours.menu, nullptr,
                         ECHO_ROW, ECHO_COL, ui::colours.bar);
    };
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(run(), 0);
}

TEST_F(ListView, EchoCellsAreBlankedAndTheBufferNeverOverflows) {
    Rows rows(exercise_names());
    plat::WindowHandle w = open_list(EXERCISES);
    auto run = [&] {
        return list_view(0, rows.count(), ui::StartMode::AtTop, EXERCISES.height, rows.span(), w,
                         ui::colours.menu, nullptr, ECHO_ROW, ECHO_COL, ui::colours.bar);
    };
    // A sentinel just past the cell after a full prefix (that cell is blanked too).
    plat::put_cell(ECHO_ROW, ECHO_COL + ui::PREFIX_CAPACITY + 1, '#', 0x1F);

    // A burst longer than the buffer keeps the first letters and drops the rest.
    headless().add(Step(std::string(40, 'x')));
    keys({key::RET});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(plat::screen_text(ECHO_ROW, ECHO_COL, ui::PREFIX_CAPACITY + 2),
              std::string(ui::PREFIX_CAPACITY, 'x') + " #");

    // Then, no key waiting: the echo is blanked in the echo attribute back to its column.
    plat::put_text(ECHO_ROW, ECHO_COL, std::string(ui::PREFIX_CAPACITY, ' '), 0x07);
    headless().add(Step(std::string(25, 'x')));
    // The zero pause gives the viewer a moment with no key waiting, in which it drops the full
    // prefix. "w" then starts a new one and finds row 41, and the two seconds end that one too, so
    // its echo is blanked before Return arrives.
    keys({Step::pause(0), "w", Step::pause(2), key::RET});
    EXPECT_EQ(run(), 41) << "the search starts again after the blanking";
    const int cap = ui::PREFIX_CAPACITY;
    EXPECT_EQ(plat::screen_text(ECHO_ROW, ECHO_COL, cap + 2), std::string(cap + 1, ' ') + "#");
    // The upper bound is inclusive because the cell after a full prefix is blanked in the echo
    // attribute as well.
    for (int c = ECHO_COL; c <= ECHO_COL + cap; ++c)
        EXPECT_EQ(plat::attr_at(ECHO_ROW, c), ui::colours.bar) << "column " << c;
    EXPECT_EQ(plat::attr_at(ECHO_ROW, ECHO_COL + cap + 1), 0x1F) << "nothing past the echo";
}

// --- odd calls ----------------------------------------------------------------

TEST_F(ListView, ShortListsAndNullWindowDoNotBreak) {
    Rows three(numbered(3, EXERCISES.width));
    plat::WindowHandle w = open_list(EXERCISES);
    // The count is passed separately from the rows so that it can disagree with them, and the
    // window can be null.
    auto run = [&](const Rows& rows, int count, plat::WindowHandle win, const std::vector<KeyCode>& keys,
                   bool* cancelled = nullptr) {
        for (KeyCode k : keys) headless().add(Step(k));
        return list_view(0, count, ui::StartMode::AtTop, EXERCISES.height, rows.span(), win, ui::colours.menu,
                         nullptr, ECHO_ROW, ECHO_COL, ui::colours.bar, cancelled);
    };
    using namespace key;
    // Three rows in a window of seven: the bar stops on row 2, the last text, and not on the last
    // window row. A fourth Down changes nothing.
    EXPECT_EQ(run(three, 3, w, {DOWN, DOWN, DOWN, DOWN, RET}), 2);
    EXPECT_EQ(run(three, 3, w, {END, PGDN, RIGHT, RET}), 2);
    // End puts the bar on row 2. Left leaves it there, as it is less than half a page down with
    // the list already at its top, and PgUp takes it to 0.
    EXPECT_EQ(run(three, 3, w, {END, LEFT, PGUP, RET}), 0);
    EXPECT_EQ(plat::screen_text(EXERCISES.row + 2, EXERCISES.col, 7), "Row 002");
    EXPECT_EQ(plat::screen_text(EXERCISES.row + 3, EXERCISES.col, 7), std::string(7, ' '))
        << "rows past the list stay as the window has them";
    EXPECT_EQ(run(three, 50, w, {END, RET}), 2) << "a count above the texts is cut to them";

    bool cancelled = false;
    // With a count of 0, Return does not end the call, and neither do the moves or the letter. Esc
    // is needed to get out.
    EXPECT_EQ(run(three, 0, w, {RET, DOWN, END, from_char('r'), ESC}, &cancelled), LIST_CANCELLED);
    EXPECT_TRUE(cancelled) << "an empty list offers nothing to choose";

    Rows names(exercise_names());
    // Without a window the keys still work on the list: "w" finds Walking at index 41.
    EXPECT_EQ(run(names, 45, nullptr, {DOWN, from_char('w'), RET}), 41);
}

// --- the shared rows ----------------------------------------------------------

TEST_F(ListView, ListRowsSlotsAllocateZeroedAndFree) {
    using namespace ui;
    char* r = ui::alloc_row(5);
    ASSERT_NE(r, nullptr);
    // The length is given explicitly so that the comparison covers the whole buffer and does not
    // end at its first zero byte.
    EXPECT_EQ(std::string(r, ui::ROW_BYTES), std::string(ui::ROW_BYTES, '\0'));
    // Puts text into the buffer, so that the next alloc_row on this slot has something to clear.
    std::snprintf(r, ui::ROW_BYTES, "text");
    EXPECT_EQ(ui::alloc_row(5), r) << "an occupied slot keeps its buffer";
    EXPECT_EQ(r[0], 0) << "and is zero-filled again";
    EXPECT_EQ(ui::alloc_row(-1), nullptr);
    EXPECT_EQ(ui::alloc_row(ui::LIST_SLOTS), nullptr);
    EXPECT_NE(ui::alloc_row(ui::LIST_SLOTS - 1), nullptr);
    // Slot 5 counts once although it was allocated twice, and the last slot is the second; the two
    // calls out of range added nothing.
    EXPECT_EQ(ui::rows_in_use(), 2);
    EXPECT_EQ(ui::row_texts(10)[5], r);
    EXPECT_EQ(ui::row_texts(10)[4], nullptr);
    // A count beyond the table is cut to the table's size.
    EXPECT_EQ(ui::row_texts(5000).size(), std::size_t(ui::LIST_SLOTS));

    // One more allocation succeeds and the next is refused. The refused slot must stay null, so
    // that it does not count as in use.
    ui::refuse_rows_after(1);
    EXPECT_NE(ui::alloc_row(0), nullptr);
    EXPECT_EQ(ui::alloc_row(1), nullptr);
    EXPECT_EQ(ui::list_rows.slots[1], nullptr);

    // Slots 0 and 5 are occupied and the ones around them empty, so the call also has to pass over
    // null slots.
    ui::free_rows(0, 10);
    ui::free_row(ui::LIST_SLOTS - 1);
    ui::free_row(ui::LIST_SLOTS);  // out of range: nothing
    EXPECT_EQ(ui::rows_in_use(), 0);
    ui::reset_list_rows();
    EXPECT_NE(ui::alloc_row(1), nullptr) << "a reset ends the refusal";
}

TEST_F(ListView, ChartPickerShapedListFromTheSharedRows) {
    // Each text is 2 + 1 + 2 + 28 = 33 characters, the full width of the chart window. From the
    // fourth row on there is just a number followed by blanks.
    for (int n = 0; n < 20; ++n) {
        char* r = ui::alloc_row(n);
        ASSERT_NE(r, nullptr);
        std::snprintf(r, ui::ROW_BYTES, "%2d.  %-28s", n + 1, n < 3 ? "Chart" : "");
    }
    plat::WindowHandle w = open_list(CHARTS);
    // The first PgDn puts the bar on window row 4, the second scrolls by four to top 4, and Down
    // scrolls once more to top 5. The bar is then on 5 + 4 = 9, the row whose text is number 10.
    keys({key::PGDN, key::PGDN, key::DOWN, key::RET});
    EXPECT_EQ(list_view(0, 20, ui::StartMode::AtTop, CHARTS.height, ui::row_texts(20), w, ui::colours.menu,
                        nullptr, 0, 0, 0),
              9);
    EXPECT_EQ(plat::screen_text(CHARTS.row, CHARTS.col, 33), std::string(" 6.") + std::string(30, ' '));
    EXPECT_EQ(plat::screen_text(CHARTS.row + 4, CHARTS.col, 4), "10. ");
    EXPECT_EQ(plat::attr_at(CHARTS.row + 4, CHARTS.col + 32), 0x07) << "the bar in menu colours";
    EXPECT_EQ(plat::attr_at(CHARTS.row + 3, CHARTS.col + 32), 0x70);
}
}  // namespace
