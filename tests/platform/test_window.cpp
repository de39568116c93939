// Window kit tests: restoring what lies beneath, frames, shadows, border texts,
// clipping, scrolling output, null windows and refused windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/window.h"

namespace {
using namespace plat;

// A screen where every cell differs from its neighbours in character and attribute,
// so any cell put back from the wrong place shows.
void paint_pattern() {
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c)
            put_cell(r, c, static_cast<std::uint8_t>('!' + (r * 7 + c) % 90),
                     static_cast<std::uint8_t>((r * 13 + c * 3) & 0xFF));
}

class WindowKit : public ::testing::Test {
  protected:
    void SetUp() override {
        set_backend(&default_headless());
        default_headless().reset();
        kit_reset();
        clear_screen(0x07);
    }
};

TEST_F(WindowKit, OverlappingWindowsClosedInOrderRestoreTheScreen) {
    paint_pattern();
    const ScreenCells before = save_screen();
    kit_set_delay(100);  // the growing window runs its animation too
    WindowHandle a = wn_open(WinKind::Shadow, 3, 5, 30, 10, 0x1F, 0x1E);
    wn_puts(a, 2, 2, "first");
    const ScreenCells with_a = save_screen();
    WindowHandle b = wn_open(WinKind::Bordered, 8, 20, 40, 8, 0x70, 0x74);
    wn_printf(b, "second\nline");
    WindowHandle c = wn_open(WinKind::Grow, 6, 60, 25, 18, 0x4F, 0x4E);  // runs off the screen
    WindowHandle d = wn_open(WinKind::Plain, 0, 0, 80, 1, 0x30, 0x30);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(kit_open_windows(), 4);
    wn_close(d);
    wn_close(c);
    wn_close(b);
    EXPECT_TRUE(save_screen() == with_a);
    wn_close(a);
    EXPECT_TRUE(save_screen() == before) << screen_dump();
    EXPECT_EQ(kit_open_windows(), 0);
}

TEST_F(WindowKit, GrowingWindowAnimatesBrieflyWhateverTheDelay) {
    struct Case {
        int delay, width, height;
        bool animates;
    } cases[] = {
        {100, 78, 23, true},
        {100000, 78, 23, true},
        {100000, 6, 2, true},
        {0, 78, 23, false},
    };
    for (const Case& c : cases) {
        default_headless().reset();
        kit_set_delay(c.delay);
        WindowHandle w = wn_open(WinKind::Grow, 0, 0, c.width, c.height, 0x17, 0x1E);
        wn_close(w);
        SCOPED_TRACE(c.delay);
        EXPECT_EQ(default_headless().paused_ms() > 0, c.animates);
        EXPECT_LE(default_headless().paused_ms(), 150);
    }
}

TEST_F(WindowKit, DoubleFrameCornersAndEdgesInBorderAttribute) {
    WindowHandle w = wn_open(WinKind::Bordered, 2, 3, 10, 4, 0x1F, 0x1E);
    ASSERT_TRUE(w);
    // frame rows 2..7, columns 3..14
    struct Expect {
        int row, col;
        std::uint8_t ch;
    } cells[] = {
        {2, 3, 201}, {2, 14, 187}, {7, 3, 200}, {7, 14, 188},  // corners
        {2, 4, 205}, {2, 13, 205}, {7, 8, 205},                // top and bottom edges
        {3, 3, 186}, {6, 14, 186},                             // sides
    };
    for (const Expect& e : cells) {
        EXPECT_EQ(get_cell(e.row, e.col).ch, e.ch) << e.row << "," << e.col;
        EXPECT_EQ(attr_at(e.row, e.col), 0x1E) << e.row << "," << e.col;
    }
    EXPECT_EQ(screen_text(3, 4, 10), std::string(10, ' '));
    EXPECT_EQ(attr_at(3, 4), 0x1F);
    EXPECT_EQ(attr_at(6, 13), 0x1F);
    EXPECT_EQ(get_cell(8, 3).ch, ' ');  // nothing below the frame
    EXPECT_EQ(attr_at(2, 15), 0x07);    // nor right of it
}

TEST_F(WindowKit, ShadowTwoColumnsRightOneRowBelowOnBlack) {
    paint_pattern();
    const ScreenCells before = save_screen();
    // frame rows 4..8, columns 10..21; shadow columns 22..23 rows 5..9, row 9 columns 12..21
    WindowHandle w = wn_open(WinKind::Shadow, 4, 10, 10, 3, 0x1F, 0x1E);
    ASSERT_TRUE(w);
    auto shaded = [&](int r, int c) {
        Cell now = get_cell(r, c), old = before[r * COLS + c];
        return now.ch == old.ch && (now.attr & 0x70) == 0 && now.attr != old.attr;
    };
    for (int r = 5; r <= 9; ++r)
        for (int c = 22; c <= 23; ++c) EXPECT_TRUE(shaded(r, c)) << r << "," << c;
    for (int c = 12; c <= 21; ++c) EXPECT_TRUE(shaded(9, c)) << c;
    // The cells just outside the shadow keep their old look.
    for (auto [r, c] : {std::pair{4, 22}, {4, 23}, {9, 10}, {9, 11}, {10, 22}, {5, 24}})
        EXPECT_TRUE(get_cell(r, c) == before[r * COLS + c]) << r << "," << c;
    wn_close(w);
    EXPECT_TRUE(save_screen() == before);
}

TEST_F(WindowKit, BorderTextsAtTheirSixPositions) {
    // frame rows 5..9, columns 10..31 (22 wide)
    struct Case {
        BorderPos pos;
        int row, col;
    } cases[] = {
        {BorderPos::TopRight, 5, 27},    {BorderPos::TopLeft, 5, 11},    {BorderPos::TopCentre, 5, 19},
        {BorderPos::BottomRight, 9, 27}, {BorderPos::BottomLeft, 9, 11}, {BorderPos::BottomCentre, 9, 19},
    };
    for (const Case& c : cases) {
        kit_reset();
        clear_screen(0x07);
        WindowHandle w = wn_open(WinKind::Bordered, 5, 10, 20, 3, 0x1F, 0x1E);
        wn_bordertext(w, "abcd", c.pos);
        EXPECT_EQ(screen_text(c.row, c.col, 4), "abcd") << "position " << static_cast<int>(c.pos);
        EXPECT_EQ(attr_at(c.row, c.col), 0x1E);
        EXPECT_EQ(get_cell(c.row, 10).ch, c.row == 5 ? 201 : 200);  // corners stay
        EXPECT_EQ(get_cell(c.row, 31).ch, c.row == 5 ? 187 : 188);
        // Longer than the frame: nothing is written.
        std::string frame_row = screen_row(c.row);
        wn_bordertext(w, std::string(23, 'x'), c.pos);
        EXPECT_EQ(screen_row(c.row), frame_row) << "position " << static_cast<int>(c.pos);
    }
}

TEST_F(WindowKit, BorderTextAsLongAsTheFrameIsShown) {
    // A 21-character message box (25 inside, 27 with the frame) still carries the
    // 27-character key prompt; one column less and it is left out.
    const std::string prompt = " Press Any Key to Continue ";
    WindowHandle w = wn_open(WinKind::Shadow, 8, 27, 25, 3, 0x4F, 0x4E);
    wn_bordertext(w, prompt, BorderPos::BottomCentre);
    EXPECT_EQ(screen_text(12, 27, 27), prompt);
    WindowHandle narrow = wn_open(WinKind::Shadow, 14, 27, 24, 3, 0x4F, 0x4E);
    wn_bordertext(narrow, prompt, BorderPos::BottomCentre);
    EXPECT_EQ(screen_text(18, 28, 24), std::string(24, static_cast<char>(205)));
}

TEST_F(WindowKit, TextIsCutAtTheRightEdge) {
    WindowHandle w = wn_open(WinKind::Bordered, 2, 2, 8, 3, 0x1F, 0x1E);
    wn_puts(w, 0, 5, "abcdefgh");
    EXPECT_EQ(screen_text(3, 3, 8), "     abc");
    EXPECT_EQ(get_cell(3, 11).ch, 186);  // the frame stays
    wn_putsa(w, 1, -2, "xyz", 0x4E);     // starts left of the window
    EXPECT_EQ(screen_text(4, 3, 2), "z ");
    EXPECT_EQ(attr_at(4, 3), 0x4E);
    wn_puts(w, 3, 0, "outside");  // below the last row
    EXPECT_EQ(get_cell(6, 3).ch, 205);
}

TEST_F(WindowKit, PrintfScrollsAndCutsLongLines) {
    WindowHandle w = wn_open(WinKind::Plain, 10, 0, 10, 3, 0x70, 0x70);
    EXPECT_EQ(wn_printf(w, "one\ntwo\n%s\n%d", "three", 4), 1);
    EXPECT_EQ(screen_text(10, 0, 10), "two       ");
    EXPECT_EQ(screen_text(11, 0, 10), "three     ");
    EXPECT_EQ(screen_text(12, 0, 10), "4         ");
    EXPECT_EQ(attr_at(12, 9), 0x70);
    wn_clr(w);
    wn_printf(w, "0123456789abc\nnext");
    EXPECT_EQ(screen_text(10, 0, 11), "0123456789 ");
    EXPECT_EQ(screen_text(11, 0, 4), "next");
    // Output after a text that fills its line does not overwrite the line's end.
    wn_clr(w);
    wn_puts(w, 0, 0, "0123456789");
    wn_printf(w, "x\nnext");
    EXPECT_EQ(screen_text(10, 0, 10), "0123456789");
    EXPECT_EQ(screen_text(11, 0, 4), "next");
    // A position set outside the window still writes inside it.
    wn_clr(w);
    wn_locate(w, 5, -2);
    wn_printf(w, "ab");
    EXPECT_EQ(screen_text(12, 0, 2), "ab");
    EXPECT_EQ(screen_row(13), std::string(80, ' '));
}

TEST_F(WindowKit, WritesIntoANullWindowDoNothing) {
    paint_pattern();
    const ScreenCells before = save_screen();
    WindowHandle none = nullptr;
    wn_puts(none, 0, 0, "x");
    wn_putsa(none, 0, 0, "x", 0x4F);
    EXPECT_EQ(wn_printf(none, "x\n"), 0);
    wn_clr(none);
    wn_title(none, " T ");
    wn_bordertext(none, "x", BorderPos::BottomRight);
    wn_locate(none, 1, 1);
    wn_sync(none, false);
    wn_close(none);
    EXPECT_TRUE(save_screen() == before);
}

TEST_F(WindowKit, RefusedWindowsOpenAsNull) {
    kit_refuse_windows(true);
    EXPECT_EQ(wn_open(WinKind::Shadow, 5, 5, 10, 3, 0x1F, 0x1E), nullptr);
    EXPECT_EQ(screen_row(5), std::string(80, ' '));
    kit_refuse_windows(false);
    kit_refuse_after(1);
    EXPECT_NE(wn_open(WinKind::Plain, 0, 0, 10, 1, 0x1F, 0x1F), nullptr);
    EXPECT_EQ(wn_open(WinKind::Plain, 1, 0, 10, 1, 0x1F, 0x1F), nullptr);
    EXPECT_EQ(kit_open_windows(), 1);
}
}  // namespace
