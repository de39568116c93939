// The EGA framebuffer: lines, patterns, clipping, text cells, the font and the
// text-mode side of the same operations.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"

namespace {
using Points = std::set<std::pair<int, int>>;

// Every pixel of a colour in the framebuffer.
Points pixels_of(std::uint8_t colour) {
    Points p;
    // Scans the raw values from pixel() rather than shown(), and over the whole frame, so a stray
    // pixel anywhere makes a comparison fail.
    const gfx::Framebuffer& fb = gfx::framebuffer();
    for (int y = 0; y < gfx::HEIGHT; ++y)
        for (int x = 0; x < gfx::WIDTH; ++x)
            if (fb.pixel(x, y) == colour) p.insert({x, y});
    // A set drops drawing order and repeats: a line drawn backwards or a corner drawn twice
    // compares equal as long as the same pixels are lit.
    return p;
}

// Gives each test an empty EGA frame on the headless backend. Graphics state is global, so it is
// reset before the test and again after it, or a colour, clip or mode would leak into the next
// one.
class Graphics : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::set_backend(&plat::default_headless());
        plat::default_headless().reset();
        gfx::reset();
        // Comes after the reset, since the reset would otherwise undo the mode the tests draw in.
        gfx::set_mode(gfx::Mode::Ega);
    }
    void TearDown() override { gfx::reset(); }
};

TEST_F(Graphics, ModeStartsWithBrightWhiteSolidLinesAndClearScreen) {
    EXPECT_EQ(gfx::colour(), 15);
    gfx::move_to(10, 10);
    gfx::line_to(13, 10);
    // Both end points belong to the line, so 10 to 13 lights four pixels.
    EXPECT_EQ(pixels_of(15), (Points{{10, 10}, {11, 10}, {12, 10}, {13, 10}}));
    gfx::set_mode(gfx::Mode::Text);
    gfx::set_mode(gfx::Mode::Ega);
    EXPECT_TRUE(pixels_of(15).empty()) << "entering the mode clears it";
}

// The minor axis is rounded at each step of the major one. From (0,0) to (5,2) y grows by 0.4 a
// step: 0.4 stays 0, 0.8 gives 1, 1.2 stays 1 and 1.6 gives 2. In the steep case (0,4) to (2,0) y
// leads, and x at 0.5 and 1.5 goes forward to 1 and 2.
TEST_F(Graphics, LinesFollowTheIntegerAlgorithmInBothDirections) {
    struct Case {
        int x0, y0, x1, y1;
        Points expected;
    } cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {0, 4, 2, 0, {{0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
        {7, 7, 7, 7, {{7, 7}}},
    };
    for (const Case& c : cases) {
        // The expected sets hold one line each, so the line of the case before has to go first.
        gfx::clear_screen();
        gfx::move_to(c.x0, c.y0);
        gfx::line_to(c.x1, c.y1);
        EXPECT_EQ(pixels_of(15), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST_F(Graphics, LineToContinuesFromTheLastPoint) {
    gfx::move_to(0, 0);
    gfx::line_to(2, 0);
    gfx::line_to(2, 2);
    EXPECT_EQ(pixels_of(15), (Points{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST_F(Graphics, PatternGoesPixelByPixelFromBit15AndZeroBitsLeavePixels) {
    // A background the dashes must not wipe.
    gfx::set_colour(1);
    // Lays 65 pixels, x 36 to 100 inclusive, which the patterned line then crosses on the same
    // path.
    gfx::move_to(36, 5);
    gfx::line_to(100, 5);
    gfx::set_colour(3);
    gfx::set_line_pattern(0x0080);
    gfx::move_to(36, 5);
    gfx::line_to(100, 5);
    Points dots;
    // Bit 15 belongs to the first pixel, so bit 7, the one set in 0x0080, is eight pixels further
    // on. The pattern repeats every 16, giving x = 44, 60, 76 and 92; the other 61 pixels keep
    // colour 1.
    for (int x = 36 + 8; x <= 100; x += 16) dots.insert({x, 5});
    EXPECT_EQ(pixels_of(3), dots);
    EXPECT_EQ(pixels_of(1).size(), 65u - dots.size());

    // Dashed 0x0FFF: four off, twelve on, and again; each line starts the pattern anew.
    gfx::clear_screen();
    gfx::set_line_pattern(0x0FFF);
    gfx::move_to(0, 20);
    gfx::line_to(31, 20);
    gfx::move_to(0, 21);
    gfx::line_to(5, 21);
    Points dash;
    for (int x = 0; x <= 31; ++x)
        if (x % 16 >= 4) dash.insert({x, 20});
    // This line has six pixels, x 0 to 5; the pattern's four leading zero bits skip 0 to 3.
    dash.insert({4, 21});
    dash.insert({5, 21});
    EXPECT_EQ(pixels_of(3), dash);
}

TEST_F(Graphics, ClippingKeepsPixelsInsideTheRectangleOnly) {
    gfx::set_clip(36, 186, 639, 313);
    gfx::move_to(30, 180);
    gfx::line_to(50, 200);
    gfx::set_pixel(35, 190);
    gfx::set_pixel(36, 313);
    gfx::set_pixel(36, 314);
    Points expected;
    // The diagonal runs through (30 + i, 180 + i). Left edge 36 and top edge 186 are both first
    // reached at i = 6, and the edges themselves count as inside.
    for (int i = 6; i <= 20; ++i) expected.insert({30 + i, 180 + i});
    expected.insert({36, 313});
    EXPECT_EQ(pixels_of(15), expected);
    gfx::clear_clip();
    gfx::set_pixel(0, 0);
    gfx::set_pixel(639, 349);
    gfx::set_pixel(640, 10);  // off the screen: nothing
    gfx::set_pixel(-1, 10);
    // Just the two opposite corners of the screen are added once the clip is gone.
    EXPECT_EQ(pixels_of(15).size(), expected.size() + 2);
}

TEST_F(Graphics, RedrawingInColourZeroErasesALayerOnly) {
    // Draws the same two joined lines for whatever colour it is given. Erasing depends on that:
    // colour 0 must follow exactly the path of the first drawing.
    auto layer = [](std::uint8_t c) {
        gfx::set_colour(c);
        gfx::move_to(40, 190);
        gfx::line_to(200, 250);
        gfx::line_to(300, 200);
    };
    gfx::set_colour(3);
    gfx::move_to(36, 220);
    gfx::line_to(630, 220);  // another layer, crossed by the first
    // Taken before the red layer goes on, because red overwrites the crossing points.
    Points grid = pixels_of(3);
    layer(4);
    Points red = pixels_of(4);
    ASSERT_FALSE(red.empty());
    layer(0);
    EXPECT_TRUE(pixels_of(4).empty());
    Points kept;
    for (const auto& p : grid)
        if (!red.count(p)) kept.insert(p);
    EXPECT_EQ(pixels_of(3), kept) << "only the crossing points go";
    // Makes sure the layers really crossed; without a shared pixel the check above would hold
    // trivially.
    EXPECT_LT(kept.size(), grid.size());
}

TEST_F(Graphics, TextPaintsWholeCellsInTheFontAndFillsTheTextLayer) {
    gfx::set_colour(4);
    // Rows count from 1 and are 14 pixels high, so row 13 starts at 12 * 14 = 168 and ends at 181.
    for (int y = 168; y < 182; ++y) {  // row 13 full of red
        gfx::move_to(0, y);
        gfx::line_to(639, y);
    }
    gfx::set_text_colour(7);
    gfx::set_text_position(13, 1);
    gfx::out_text("Hi");
    // Goes on where the last text stopped: "Hi" took columns 1 and 2, so this lands in column 3.
    gfx::out_text("!");
    const gfx::Framebuffer& fb = gfx::framebuffer();
    const char* text = "Hi!";
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t ch = static_cast<std::uint8_t>(text[i]);
        EXPECT_EQ(fb.cell(13, 1 + i), (gfx::TextCell{ch, 7, true}));
        // The high bit of a glyph byte is the leftmost pixel. Zero bits must read 0, not the red
        // drawn before: text paints its background too.
        for (int r = 0; r < gfx::CELL_H; ++r)
            for (int b = 0; b < gfx::CELL_W; ++b)
                ASSERT_EQ(fb.pixel(i * 8 + b, 168 + r), (gfx::FONT8X14[ch][r] & (0x80 >> b)) ? 7 : 0)
                    << "char " << i << " row " << r << " bit " << b;
    }
    EXPECT_EQ(fb.pixel(24, 170), 4) << "the next cell keeps its pixels";
    EXPECT_FALSE(fb.cell(13, 4).written);

    // Clipped at column 80 and outside the rows.
    gfx::set_text_position(25, 79);
    // Starting at column 79, 'a' and 'b' fill the last two columns and 'c' has no place left.
    gfx::out_text("abc");
    EXPECT_EQ(fb.cell(25, 80).ch, 'b');
    gfx::set_text_position(26, 1);
    gfx::out_text("x");
    gfx::clear_screen();
    EXPECT_FALSE(fb.cell(13, 1).written);
    EXPECT_TRUE(pixels_of(4).empty());
}

TEST(GraphicsFont, GlyphsComeThroughTheUnicodeTable) {
    // True when all 14 row bytes of the glyph are zero.
    auto blank = [](int c) {
        for (int r = 0; r < 14; ++r)
            if (gfx::FONT8X14[c][r]) return false;
        return true;
    };
    EXPECT_TRUE(blank(' '));
    EXPECT_TRUE(blank(0));
    EXPECT_TRUE(blank(255));
    EXPECT_FALSE(blank('A'));
    EXPECT_NE(std::memcmp(gfx::FONT8X14['A'], gfx::FONT8X14['B'], 14), 0);
    // Block and line characters: full block solid; half blocks split at row 7;
    // the vertical line one column in every row; the horizontal line one row.
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(gfx::FONT8X14[cp437::FULL_BLOCK][r], 0xFF);
        EXPECT_EQ(gfx::FONT8X14[cp437::UPPER_HALF][r], r < 7 ? 0xFF : 0x00) << r;
        EXPECT_EQ(gfx::FONT8X14[cp437::LOWER_HALF][r], r < 7 ? 0x00 : 0xFF) << r;
        EXPECT_NE(gfx::FONT8X14[cp437::VBAR][r], 0) << r;
    }
    int hbar_rows = 0;
    // Each comparison adds 0 or 1, so this counts the rows that are solid across the cell.
    for (int r = 0; r < 14; ++r) hbar_rows += gfx::FONT8X14[cp437::HBAR][r] == 0xFF;
    EXPECT_EQ(hbar_rows, 1);
}

TEST_F(Graphics, TextModeWritesCellsAndClearsInTheBackground) {
    gfx::set_mode(gfx::Mode::Text);
    // Fills the screen with another attribute first, so that the clear below visibly takes its
    // own: background 0 and text colour 7 make 0x07.
    plat::clear_screen(0x1F);
    gfx::set_background(0);
    gfx::set_text_colour(7);
    gfx::clear_screen();
    EXPECT_EQ(plat::get_cell(5, 5), (plat::Cell{' ', 0x07}));
    gfx::set_text_colour(4);
    gfx::set_text_position(8, 10);
    gfx::out_text("x");
    // Text positions count from 1 while get_cell counts from 0, so (8, 10) is read back at (7, 9).
    EXPECT_EQ(plat::get_cell(7, 9), (plat::Cell{'x', 0x04}));
    gfx::set_text_colour(15);
    gfx::set_text_position(1, 80);
    gfx::out_text("ab");
    EXPECT_EQ(plat::get_cell(0, 79), (plat::Cell{'a', 0x0F}));
    EXPECT_EQ(plat::get_cell(1, 0), (plat::Cell{' ', 0x07})) << "no wrap to the next row";
    gfx::move_to(0, 0);
    gfx::line_to(10, 10);
    EXPECT_TRUE(pixels_of(15).empty()) << "no drawing outside the graphics mode";
}

TEST_F(Graphics, FramesGoToTheDisplayAndLeavingEndsThePicture) {
    gfx::HeadlessDisplay& d = gfx::headless_display();
    gfx::set_pixel(3, 4);
    gfx::present();
    EXPECT_EQ(d.shown, 1);
    EXPECT_EQ(d.last.pixel(3, 4), 15);
    // The key is queued beforehand; wait_key then has something to return at once.
    plat::default_headless().script({key::ESC});
    EXPECT_EQ(gfx::wait_key(), key::ESC);
    EXPECT_EQ(d.shown, 2) << "waiting for a key shows the frame";
    EXPECT_EQ(gfx::frames_shown(), 2);
    // The terminal repainted its cells after a resize: the picture goes out again.
    plat::repainted();
    EXPECT_EQ(d.shown, 3);
    gfx::restore_mode();
    EXPECT_EQ(gfx::mode(), gfx::Mode::Text);
    EXPECT_EQ(d.ended, 1);
    plat::repainted();
    EXPECT_EQ(d.shown, 3) << "no picture once the text mode is back";
}

TEST_F(Graphics, AdapterQueryAsksTheDisplayUnlessMonochrome) {
    gfx::headless_display().kind = gfx::DisplayKind::Sixel;
    EXPECT_EQ(gfx::query_adapter(), gfx::Adapter::Ega);
    EXPECT_EQ(gfx::display_kind(), gfx::DisplayKind::Sixel);
    gfx::headless_display().kind = gfx::DisplayKind::None;
    EXPECT_EQ(gfx::query_adapter(), gfx::Adapter::Mono);
    gfx::headless_display().kind = gfx::DisplayKind::Kitty;
    plat::default_headless().set_monochrome(true);
    // Monochrome wins over the display: it could show Kitty pictures, yet the adapter is Mono and
    // the kind None.
    EXPECT_EQ(gfx::query_adapter(), gfx::Adapter::Mono);
    EXPECT_EQ(gfx::display_kind(), gfx::DisplayKind::None);
}

TEST(GraphicsPalette, EgaColoursInCgaOrder) {
    EXPECT_EQ(gfx::ega_rgb(0), 0x000000u);
    EXPECT_EQ(gfx::ega_rgb(4), 0xAA0000u);
    // Colour 6 is brown, with green at half strength, not the dark yellow 0xAAAA00 that the bit
    // pattern alone would give.
    EXPECT_EQ(gfx::ega_rgb(6), 0xAA5500u);
    EXPECT_EQ(gfx::ega_rgb(15), 0xFFFFFFu);
}
}  // namespace
