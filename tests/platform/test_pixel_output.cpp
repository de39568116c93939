// The framebuffer's output forms decoded back, the query's replies, and the
// terminal display's choices, on a scripted terminal and on a silent pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "chart/model.h"
#include "graph/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/pixel_output.h"
#include "platform/png.h"
#include "platform/screen.h"
#include "platform/term_style.h"
#include "tests/busy_chart.h"
#include "tests/ecma48.h"
#include "tests/pipe_terminal.h"

namespace {
// A frame with something of every kind: lines in several colours, a marker,
// dashes, text, and a background that is not black.
void draw_sample_frame(std::uint8_t background = 0) {
    // Starts from a full reset so that the frame depends on the background argument alone,
    // whatever a test drew before.
    gfx::reset();
    gfx::set_mode(gfx::Mode::Ega);
    gfx::set_background(background);
    for (int c = 1; c < 16; ++c) {
        gfx::set_colour(static_cast<std::uint8_t>(c));
        // The 15 lines all run through the middle of the screen, where later colours overwrite
        // earlier ones, so neighbouring pixels change colour often and put the encoders' run
        // handling to work.
        gfx::move_to(10 * c, 0);
        gfx::line_to(639 - 10 * c, 349);
    }
    gfx::set_colour(2);
    graph::plot_marker(100, 80);
    // Set after the solid lines because a pattern stays in force for the lines that follow.
    gfx::set_line_pattern(0x0FFF);
    gfx::set_colour(4);
    gfx::move_to(37, 257);
    gfx::line_to(630, 257);
    gfx::set_text_colour(7);
    gfx::set_text_position(13, 1);
    gfx::out_text("Year's High: 171");
}

// Collects six bits a character and gives out a byte whenever eight are there. For "TW", 19 and 22
// make 19 << 6 | 22 = 1238 with 12 bits held; 1238 >> 4 is 77, the letter 'M', and four bits wait
// for the next character.
std::string base64_decode(const std::string& in) {
    std::string out;
    int val = 0, bits = 0;
    for (char c : in) {
        // clang-format off
        int d = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        // clang-format on
        if (d < 0) break;  // padding ends the data
        val = val << 6 | d;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Used bits are not cleared from val; they move up out of the way, and the mask picks
            // out the one byte wanted.
            out += static_cast<char>((val >> bits) & 0xFF);
        }
    }
    // Fewer than eight bits can be left here; they are filler of the last group and are dropped.
    return out;
}

struct Kitty {
    std::vector<std::string> controls;  // the keys of each chunk
    // Still base64, joined from all chunks in order.
    std::string payload;
};
Kitty decode_kitty(const std::string& s) {
    Kitty k;
    for (std::size_t i = s.find("\x1b_G"); i != std::string::npos; i = s.find("\x1b_G", i + 1)) {
        std::size_t semi = s.find(';', i), end = s.find("\x1b\\", i);
        EXPECT_NE(end, std::string::npos);
        // The search for the semicolon may run into a later chunk, or find none, when this one has
        // no data. Cutting it back to the end leaves the keys whole and the payload empty.
        if (semi > end) semi = end;
        k.controls.push_back(s.substr(i + 3, semi - i - 3));
        if (semi < end) k.payload += s.substr(semi + 1, end - semi - 1);
    }
    return k;
}

// A sixel decoder: the colours of every pixel of the picture, by palette index.
struct Sixel {
    int width = 0, height = 0;
    // Three percentages of 0 to 100 packed a byte each, not 8-bit colour values; percent_rgb
    // brings an expected colour into the same form.
    std::map<int, std::uint32_t> palette;
    std::vector<int> pixels;  // -1 where nothing was painted
};
// Plays the stream like a terminal: a current colour, a column and a band of six pixel rows, with
// later paint covering earlier. It expects the size header and reads it first, since the pixel
// array is laid out from it.
Sixel decode_sixel(const std::string& s) {
    Sixel out;
    std::size_t i = s.find("\x1bP");
    EXPECT_NE(i, std::string::npos);
    i = s.find('q', i) + 1;
    // Reads digits at the shared position and leaves it on the first character after them; with no
    // digits it gives 0. The increments between calls step over the separators.
    auto number = [&s, &i]() {
        int v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
        return v;
    };
    EXPECT_EQ(s[i], '"');
    ++i;
    // The first two numbers are the pixel aspect, which the decoder does not need; width and
    // height come after them.
    number();
    ++i;
    number();
    ++i;
    out.width = number();
    ++i;
    out.height = number();
    // Filled with -1 so that a pixel the stream never painted cannot pass for colour 0.
    out.pixels.assign(static_cast<std::size_t>(out.width * out.height), -1);
    int colour = 0, x = 0, band = 0;
    while (i < s.size() && s[i] != '\x1b') {
        char c = s[i];
        if (c == '#') {
            ++i;
            colour = number();
            // With parameters, '#' defines a colour as well as selecting it; without them it only
            // selects one defined earlier.
            if (s[i] == ';') {
                ++i;
                number();  // colour space 2: RGB percentages
                ++i;
                int r = number();
                ++i;
                int g = number();
                ++i;
                int b = number();
                out.palette[colour] = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
            }
            continue;
        }
        int repeat = 1;
        // "!12~" stands for twelve '~'. After the count, c becomes the character to repeat and
        // goes through the same branches as a single one.
        if (c == '!') {
            ++i;
            repeat = number();
            c = s[i];
        }
        ++i;
        if (c == '$') {
            // Back to the left edge of the same band, so another colour can be laid over it; '-'
            // also moves six rows down.
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
        } else if (c >= 63 && c <= 126) {
            // The character less 63 is a column of six pixels, lowest bit on top: '@' gives 1, the
            // top pixel alone, and '~' gives 63, all six. The column advances even when no bit is
            // set, and clear bits leave what is already there.
            for (int n = 0; n < repeat; ++n, ++x)
                for (int bit = 0; bit < 6; ++bit)
                    if ((c - 63) & (1 << bit)) {
                        int y = band * 6 + bit;
                        // A height need not be a multiple of six. With 350 rows, band 58 starts at
                        // row 348 and just its first two bits fall inside the picture.
                        if (x < out.width && y < out.height)
                            out.pixels[static_cast<std::size_t>(y * out.width + x)] = colour;
                    }
        }
    }
    return out;
}

std::uint32_t percent_rgb(std::uint32_t rgb) {
    // Rounds down: 0xAA is 170, and 170 * 100 / 255 gives 66; 0x55 gives 33. The encoder has to
    // round the same way for the palettes to agree.
    auto p = [](std::uint32_t v) { return v * 100 / 255; };
    return p(rgb >> 16 & 255) << 16 | p(rgb >> 8 & 255) << 8 | p(rgb & 255);
}

// Lets the probe see neither multiplexer variable, then gives the environment back afterwards,
// including after a test that sets those variables itself.
class PixelOutput : public ::testing::Test {
  protected:
    // Not inside tmux or screen, whatever terminal the tests run in.
    void SetUp() override {
        plat::set_backend(&plat::default_headless());
        for (auto& [name, value] : multiplexer_) {
            // Copied into a string before the variable is removed, as the pointer from getenv need
            // not stay valid after that.
            if (const char* v = std::getenv(name)) value = v;
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        gfx::reset();
        for (const auto& [name, value] : multiplexer_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    // The optional keeps a variable that was not set apart from one set to nothing, so TearDown
    // restores exactly what was there.
    std::pair<const char*, std::optional<std::string>> multiplexer_[2] = {{"TMUX", {}}, {"STY", {}}};
};
}  // namespace

TEST_F(PixelOutput, KittyFrameDecodesToTheFramebuffersColours) {
    // Background 1 makes this the test of the background as well: pixels are compared through
    // shown(), the colour seen, and not the stored value.
    draw_sample_frame(1);
    const gfx::Framebuffer& fb = gfx::framebuffer();
    const std::string s = gfx::kitty_frame(fb, 7);
    EXPECT_EQ(s.substr(0, 2),
              "\x1b"
              "7")
        << "the cursor is saved";
    EXPECT_EQ(s.substr(s.size() - 2),
              "\x1b"
              "8")
        << "and given back";
    Kitty k = decode_kitty(s);
    ASSERT_GE(k.controls.size(), 1u);
    // Cuts off the chunk marker, whose value depends on how many chunks the image took. The rest
    // is fixed: a PNG placed over 80 by 25 cells, cursor left alone, replies off, under the id
    // passed in.
    EXPECT_EQ(k.controls[0].substr(0, k.controls[0].rfind(",m=")), "a=T,f=100,c=80,r=25,C=1,q=2,p=1,i=7");
    // Every chunk keeps replies off: a reply would come in as typed keys.
    for (std::size_t i = 1; i + 1 < k.controls.size(); ++i) EXPECT_EQ(k.controls[i], "m=1,q=2");
    // With a single chunk the last is also the first and carries all the keys, so the comparison
    // starts at "m=". There q=2 came earlier and does not follow the marker.
    EXPECT_EQ(k.controls.back().substr(k.controls.back().find("m=")),
              k.controls.size() > 1 ? "m=0,q=2" : "m=0");
    const std::string png = base64_decode(k.payload);
    std::string message;
    const auto rgb =
        plat::decode_png(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), message);
    ASSERT_TRUE(rgb) << message;
    ASSERT_EQ(rgb->width, gfx::WIDTH);
    ASSERT_EQ(rgb->height, gfx::HEIGHT);
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 224000 of them.
    for (int y = 0; y < gfx::HEIGHT; ++y)
        for (int x = 0; x < gfx::WIDTH; ++x)
            ASSERT_EQ(rgb->pixels[static_cast<std::size_t>(y * gfx::WIDTH + x)], gfx::ega_rgb(fb.shown(x, y)))
                << x << "," << y;
    // A 16-colour palette image at 4 bits a pixel.
    ASSERT_GT(png.size(), 26u);
    // A PNG has eight signature bytes and a four-byte length before the chunk type at 12. Width
    // and height take 16 to 23, which puts the bit depth at 24 and the colour type at 25.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<int>(png[24]), 4) << "bit depth";
    EXPECT_EQ(static_cast<int>(png[25]), 3) << "palette colour type";
    EXPECT_EQ(gfx::kitty_delete(7), "\x1b_Ga=d,d=I,q=2,i=7\x1b\\");
}

TEST_F(PixelOutput, SixelFrameDecodesToTheFramebufferOneToOneAndScaled) {
    draw_sample_frame();
    const gfx::Framebuffer& fb = gfx::framebuffer();
    // One to one, enlarged, reduced, and enlarged with the last text row left out.
    struct Case {
        int w, h, rows;
    } cases[] = {{640, 350, 25}, {800, 500, 25}, {560, 300, 25}, {800, 480, 24}};
    for (auto [w, h, rows] : cases) {
        const std::string s = gfx::sixel_frame(fb, w, h, rows);
        EXPECT_NE(s.find("\x1bP0;1q"), std::string::npos);
        Sixel six = decode_sixel(s);
        ASSERT_EQ(six.width, w);
        ASSERT_EQ(six.height, h);
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(six.palette[c], percent_rgb(gfx::ega_rgb(static_cast<std::uint8_t>(c))));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(six.pixels[static_cast<std::size_t>(y * w + x)],
                          fb.pixel(x * gfx::WIDTH / w, y * rows * gfx::CELL_H / h))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST_F(PixelOutput, SixelSizeFollowsTheReportedCellSize) {
    struct Case {
        gfx::TerminalGraphics t;
        // The terminal's line count; with 0 all 25 rows go into the picture.
        int lines;
        int w, h, rows;
    } cases[] = {
        {{}, 0, 640, 350, 25},
        {{}, 25, 640, 350, 25},
        {{false, true, 10, 20, 0, 0}, 40, 800, 500, 25},
        {{false, true, 10, 20, 0, 0}, 25, 800, 480, 24},     // off the last line, 24 rows at their scale
        {{false, true, 9, 18, 1000, 400}, 0, 720, 400, 25},  // kept within the largest sixel
        {{false, true, 0, 20, 0, 0}, 0, 640, 350, 25},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0, rows = 0;
        // The size is 80 cells across and rows cells down: 10 x 20 gives 800 x 500, or 800 x 480
        // when just 24 rows fit above the last line. At 9 x 18 the height of 450 is cut to the
        // limit of 400 and the width stays 720. If either cell measure is missing, the frame's own
        // 640 x 350 is used.
        gfx::sixel_size(c.t, c.lines, w, h, rows);
        EXPECT_EQ(std::tuple(w, h, rows), std::tuple(c.w, c.h, c.rows)) << c.t.cell_w << "x" << c.t.cell_h;
    }
}

TEST_F(PixelOutput, BrailleCellsShowDotsInTheCommonColourAndTextAsCharacters) {
    gfx::reset();
    gfx::set_mode(gfx::Mode::Ega);
    // Cell (row 1, column 2): x 8..15, y 0..13. A red pixel top left, a longer
    // green run bottom right: green wins, both dots show.
    gfx::set_colour(4);
    gfx::set_pixel(8, 0);
    gfx::set_colour(2);
    gfx::move_to(12, 13);
    gfx::line_to(15, 13);
    gfx::set_text_colour(14);
    gfx::set_text_position(3, 5);
    gfx::out_text("A");
    gfx::set_text_colour(0);  // text in black is a blank
    gfx::set_text_position(3, 6);
    gfx::out_text("B");
    std::vector<gfx::BrailleCell> cells = gfx::braille_cells(gfx::framebuffer());
    auto at = [&cells](int row, int col) {
        // Rows and columns count from 1 here, as in the text positions, while the cells lie row
        // after row from index 0.
        return cells[static_cast<std::size_t>((row - 1) * 80 + col - 1)];
    };
    // Dot n sets bit n - 1 above U+2800, so dots 1 and 8 give 0x01 + 0x80 = 0x81. The green run
    // starts at x = 12, the right half of the cell, and y = 13 falls in the lowest dot row.
    EXPECT_EQ(at(1, 2), (gfx::BrailleCell{U'\u2881', 2})) << "dots 1 and 8";
    EXPECT_EQ(at(3, 5), (gfx::BrailleCell{U'A', 14}));
    EXPECT_EQ(at(3, 6), (gfx::BrailleCell{U' ', 0}));
    // An untouched cell is a plain space, not the empty braille pattern U+2800.
    EXPECT_EQ(at(1, 1), (gfx::BrailleCell{U' ', 0}));
    // The diamond of a marker spreads over the dot rows of one cell.
    gfx::clear_screen();
    gfx::set_colour(4);
    graph::plot_marker(4, 6);
    // Bits 1, 2, 4 and 5 add up to 2 + 4 + 16 + 32 = 54, which is 0x36.
    EXPECT_EQ(gfx::braille_cells(gfx::framebuffer())[0], (gfx::BrailleCell{U'\u2836', 4}))
        << "dots 2, 3, 5, 6: pixel rows 4..8 are the second and third dot rows, x 2..6 both columns";

    const std::string utf8 = gfx::braille_frame(gfx::framebuffer(), plat::ColourDepth::Full256, true);
    EXPECT_NE(utf8.find("\xE2\xA0\xB6"), std::string::npos) << "U+2836 in UTF-8";
    EXPECT_NE(utf8.find("\x1b[0;38;5;124;"), std::string::npos) << "red as xterm-256 colour 124";
    EXPECT_NE(utf8.find("\x1b[25;1H"), std::string::npos);
    // Without UTF-8 no braille lead byte may appear, and '#' stands in for the dots.
    const std::string ascii = gfx::braille_frame(gfx::framebuffer(), plat::ColourDepth::Eight, false);
    EXPECT_EQ(ascii.find("\xE2"), std::string::npos);
    EXPECT_NE(ascii.find('#'), std::string::npos);
}

TEST_F(PixelOutput, ProbeRepliesTellKittySixelAndTheCellSize) {
    // Complete means that the device attributes reply, ending in 'c', has fully arrived. The
    // fourth reply breaks off before it, so it is not complete and the torn part comes back in
    // other. Sixel is attribute 4 in that reply's list, Kitty needs an OK, and the cell size
    // arrives height first: "6;20;10t" is 10 wide and 20 high.
    struct Case {
        std::string replies;
        bool complete, kitty, sixel;
        int cell_w, cell_h;
        std::string other;
    } cases[] = {
        {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;22c", true, true, false, 10, 20, ""},
        {"\x1b[?2;0;1000;1000S\x1b[6;18;9t\x1b[?63;1;2;4;6;9c", true, false, true, 9, 18, ""},
        {"\x1b[?1;2c", true, false, false, 0, 0, ""},
        {"\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62;4", false, false, false, 0, 0, "\x1b[?62;4"},
        {"3\r\x1b[A\x1b[?64;4c", true, false, true, 0, 0, "3\r\x1b[A"},  // keys typed meanwhile
        {"", false, false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::probe_complete(c.replies), c.complete);
        std::string other;
        // Whatever is no reply is handed back in its order, so that keys typed during the query
        // are not lost.
        gfx::TerminalGraphics t = gfx::parse_probe_replies(c.replies, &other);
        EXPECT_EQ(t.kitty, c.kitty);
        EXPECT_EQ(t.sixel, c.sixel);
        EXPECT_EQ(t.cell_w, c.cell_w);
        EXPECT_EQ(t.cell_h, c.cell_h);
        EXPECT_EQ(other, c.other);
    }
    const std::string_view req = gfx::probe_request();
    EXPECT_NE(req.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"), std::string::npos);
    // The device attributes are asked last because terminals answer in order: once that reply is
    // in, any answer to the earlier questions has come before it.
    EXPECT_EQ(req.substr(req.size() - 3), "\x1b[c");
}

namespace {
// A terminal that answers with a fixed reply and records what it was sent.
struct ScriptedTty : gfx::Tty {
    std::string reply, sent, unread_bytes;
    int reads = 0, timeout = 0;
    int rows = 0, cols = 0;
    int lines() override { return rows; }
    int columns() override { return cols; }
    void write(std::string_view b) override { sent += b; }
    // Returns the whole reply at once, whatever the time-out or the completion test, and gives the
    // same reply on every call; the count of reads shows how often it was asked.
    std::string read_reply(int t, const std::function<bool(std::string_view)>&) override {
        ++reads;
        timeout = t;
        return reply;
    }
    void unread(std::string_view b) override { unread_bytes += b; }
};
}  // namespace

TEST_F(PixelOutput, TerminalDisplayAsksOnceAndSendsFramesInTheFormFound) {
    draw_sample_frame();
    struct Case {
        std::string reply;
        gfx::DisplayKind kind;
        std::string frame_mark;
    } cases[] = {
        {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", gfx::DisplayKind::Kitty, "\x1b_Ga=T"},
        {"\x1b[6;20;10t\x1b[?62;4c", gfx::DisplayKind::Sixel, "\"1;1;800;500"},
        {"\x1b[?62c", gfx::DisplayKind::Braille, "\x1b[1;1H"},
        {"", gfx::DisplayKind::Braille, "\x1b[1;1H"},  // no answer within the time-out
    };
    for (const Case& c : cases) {
        ScriptedTty tty;
        // The 'x' plays a key pressed while the query was under way.
        tty.reply = "x" + c.reply;
        gfx::TerminalDisplay d(tty, plat::ColourDepth::Full256, true);
        EXPECT_EQ(d.probe(), c.kind);
        EXPECT_EQ(tty.sent, std::string(gfx::PROBE_HOME) + std::string(gfx::probe_request()));
        EXPECT_EQ(tty.timeout, gfx::PROBE_TIMEOUT_MS);
        EXPECT_EQ(tty.unread_bytes, "x") << "a key typed meanwhile goes back to the input";
        EXPECT_EQ(d.probe(), c.kind);
        EXPECT_EQ(tty.reads, 1) << "asked once";
        // Drops the query so that the next check sees the frame alone.
        tty.sent.clear();
        d.show(gfx::framebuffer());
        EXPECT_NE(tty.sent.find(c.frame_mark), std::string::npos);
        tty.sent.clear();
        d.end();
        // A Kitty image stays stored in the terminal until it is deleted by id, so ending has to
        // send that; the other two forms send nothing.
        EXPECT_EQ(tty.sent, c.kind == gfx::DisplayKind::Kitty ? gfx::kitty_delete(4107) : "");
    }
}

// tmux and screen show no kitty pictures and take the kitty query for a title:
// inside them only the device attributes are asked, which they answer.
TEST_F(PixelOutput, InsideTmuxOrScreenOnlyTheDeviceAttributesAreAsked) {
    struct Case {
        const char* variable;  // null: neither is set
        const char* value;
        std::string_view request;
    } cases[] = {
        {nullptr, nullptr, gfx::probe_request()},
        {"TMUX", "/tmp/tmux-1000/default,4242,0", "\x1b[c"},
        {"STY", "4242.pts-1.host", "\x1b[c"},
        {"TMUX", "", gfx::probe_request()},  // set but empty: not inside tmux
    };
    // Each case starts with both variables unset, otherwise the one set by the case before would
    // still count.
    for (const Case& c : cases) {
        ::unsetenv("TMUX");
        ::unsetenv("STY");
        if (c.variable) ::setenv(c.variable, c.value, 1);
        ScriptedTty tty;
        tty.reply = "\x1b[?1;2c";
        gfx::TerminalDisplay d(tty, plat::ColourDepth::Full256, true);
        // The reply lists no attribute 4, so the outcome is Braille in all the cases and the
        // request sent is what differs.
        EXPECT_EQ(d.probe(), gfx::DisplayKind::Braille) << (c.variable ? c.variable : "neither");
        EXPECT_EQ(tty.sent, std::string(gfx::PROBE_HOME) + std::string(c.request))
            << (c.variable ? c.variable : "neither");
    }
}

TEST_F(PixelOutput, QueryOnASilentTerminalEndsAtItsTimeOut) {
    int fds[2];
    // The write end stays open for the whole test. A closed one would report end of file at once
    // instead of a terminal that says nothing.
    ASSERT_EQ(::pipe(fds), 0);
    std::FILE* out = std::tmpfile();
    auto tty = gfx::make_terminal_tty(out, fds[0]);
    const long long start = plat::monotonic_ms();
    EXPECT_EQ(tty->read_reply(150, gfx::probe_complete), "");
    EXPECT_GE(plat::monotonic_ms() - start, 150);

    // An answer ends the wait at once.
    const std::string answer = "\x1b[?62;4c";
    ASSERT_EQ(::write(fds[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    // The long limit is the point: if the wait did not end on a complete reply, the test would
    // hang for a minute instead of passing by chance.
    EXPECT_EQ(tty->read_reply(60000, gfx::probe_complete), answer);

    tty->write("abc");
    // Flushes what was written and goes back to the start; a stream open for both needs this step
    // between writing and reading.
    std::rewind(out);
    // The zeros end the string for the comparison below, and the spare room would let surplus
    // bytes show up in the count.
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, out), 3u);
    EXPECT_STREQ(buf, "abc");
    std::fclose(out);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(PixelOutput, SixelInATerminalOfTwentyFiveLinesKeepsEveryTextRowOnItsLine) {
    draw_sample_frame();
    const std::string wipe =
        "\x1b"
        "7\x1b[0m\x1b[2J\x1b"
        "8";
    // Cell size known: rows 1 to 24 as a picture at their own scale, the last
    // row as cells (nothing of the text screen is left showing under it).
    ScriptedTty tty;
    tty.reply = "\x1b[6;20;10t\x1b[?62;4c";
    // With exactly 25 lines a full picture would reach the last line, where a sixel image can make
    // the terminal scroll.
    tty.rows = 25;
    tty.cols = 80;
    gfx::TerminalDisplay d(tty, plat::ColourDepth::Full256, true);
    ASSERT_EQ(d.probe(), gfx::DisplayKind::Sixel);
    tty.sent.clear();
    d.show(gfx::framebuffer());
    // The last argument of braille_frame is the number of rows to skip, so the picture's 24 rows
    // and the one row of cells meet without overlapping.
    EXPECT_EQ(tty.sent, gfx::sixel_frame(gfx::framebuffer(), 800, 480, 24) +
                            gfx::braille_frame(gfx::framebuffer(), plat::ColourDepth::Full256, true, 24));
    EXPECT_NE(tty.sent.find("\x1b[25;1H"), std::string::npos);
    EXPECT_EQ(tty.sent.find("\x1b[24;1H"), std::string::npos);

    // Cell size unknown: a picture of 640 x 350 pixels covers only part of the
    // cells, so the terminal is wiped before the first frame and after a resize.
    ScriptedTty plain;
    plain.reply = "\x1b[?62;4c";
    plain.rows = 25;
    plain.cols = 80;
    gfx::TerminalDisplay p(plain, plat::ColourDepth::Full256, true);
    ASSERT_EQ(p.probe(), gfx::DisplayKind::Sixel);
    std::vector<bool> wiped;
    auto frame = [&] {
        plain.sent.clear();
        p.show(gfx::framebuffer());
        // Searching backwards from position 0 can match just at the start, so this asks whether
        // the frame begins with the wipe.
        wiped.push_back(plain.sent.rfind(wipe, 0) == 0);
        EXPECT_NE(plain.sent.find("\"1;1;640;350"), std::string::npos);
    };
    frame();
    frame();
    // A changed line count is what the display takes for a resize.
    plain.rows = 30;
    frame();
    p.end();
    frame();
    // Wiped on the first frame, not on the second, again after the resize, and again after end(),
    // which makes the next frame a first one.
    EXPECT_EQ(wiped, (std::vector<bool>{true, false, true, true}));
}

namespace {
// What a kitty terminal keeps of a stream: the images' data with their ids. A
// transmission (a=T or a=t, its chunks joined) stores an image; one sent to an id
// still in use counts as another, as the old one's placement may keep its data.
// A delete by id that frees the data (d=I; d=i keeps it) takes them away.
struct KittyTerminal {
    // A multimap, so sending to an id still in use adds an entry instead of hiding the old one.
    // That is how a missing delete becomes visible.
    std::multimap<std::string, std::size_t> images;
    std::size_t most_images = 0, most_bytes = 0;
    std::string receiving_id, data;
    bool receiving = false;

    // Finds the value of one key in a comma-separated list, matching the name only at the start of
    // an entry; an absent key gives an empty string.
    static std::string key(const std::string& controls, const std::string& name) {
        for (std::size_t i = 0; i < controls.size();) {
            std::size_t end = controls.find(',', i);
            if (end == std::string::npos) end = controls.size();
            std::string kv = controls.substr(i, end - i);
            if (kv.rfind(name + "=", 0) == 0) return kv.substr(name.size() + 1);
            i = end + 1;
        }
        return "";
    }
    void feed(const std::string& s) {
        for (std::size_t i = s.find("\x1b_G"); i != std::string::npos; i = s.find("\x1b_G", i + 1)) {
            std::size_t end = s.find("\x1b\\", i), semi = s.find(';', i);
            ASSERT_NE(end, std::string::npos);
            if (semi > end) semi = end;
            const std::string controls = s.substr(i + 3, semi - i - 3);
            const std::string payload = semi < end ? s.substr(semi + 1, end - semi - 1) : "";
            const std::string action = key(controls, "a");
            // Later chunks carry no action, so actions are looked at only between transmissions.
            if (!receiving && action == "d") {
                if (key(controls, "d") == "I") images.erase(key(controls, "i"));
                continue;
            }
            if (!receiving) {
                ASSERT_TRUE(action == "T" || action == "t") << controls;
                receiving = true;
                receiving_id = key(controls, "i");
                data.clear();
            }
            data += payload;
            // A chunk without m=1 is the last, and that includes an image sent in one piece with
            // no m at all. Only then is the joined data decoded and its size stored.
            if (key(controls, "m") != "1") {
                receiving = false;
                images.emplace(receiving_id, base64_decode(data).size());
            }
            std::size_t bytes = 0;
            for (const auto& [id, size] : images) bytes += size;
            // The peaks are taken after each chunk and not once per frame, so old and new image
            // held together for a moment would count as two. The old one must be deleted before
            // the new one is complete.
            most_images = std::max(most_images, images.size());
            most_bytes = std::max(most_bytes, bytes);
        }
    }
};

}  // namespace

TEST_F(PixelOutput, KittyKeepsOneImageThroughALongSessionOfPans) {
    testing_support::make_busy_chart();
    ScriptedTty tty;
    tty.reply = "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c";
    gfx::TerminalDisplay d(tty, plat::ColourDepth::Full256, true);
    ASSERT_EQ(d.probe(), gfx::DisplayKind::Kitty);
    // The global display now points at a local object and has to be put back before this test
    // returns.
    gfx::set_display(&d);
    KittyTerminal kitty;
    std::vector<std::size_t> held;  // the terminal's image data after each frame
    // Runs as a scripted step between two keys: the frame for the last key is out by then and the
    // next key has not been read.
    auto frame_sent = [&] {
        kitty.feed(tty.sent);
        tty.sent.clear();
        std::size_t bytes = 0;
        for (const auto& [id, size] : kitty.images) bytes += size;
        held.push_back(bytes);
    };
    constexpr int PANS = 200;
    // Twenty steps right, then twenty left, over and over, so the view keeps changing.
    for (int i = 0; i < PANS; ++i)
        plat::default_headless().script(
            {plat::Step::check(frame_sent), i % 40 < 20 ? key::RIGHT : key::LEFT});
    // One more check after the last pan makes 201 in all; ESC then leaves the view.
    plat::default_headless().script({plat::Step::check(frame_sent), key::ESC});
    // Removes the probe's bytes: feed accepts only transmissions and deletes, and the query's a=q
    // would fail there.
    tty.sent.clear();
    graph::sliding_view(true, 150);
    gfx::set_display(nullptr);
    // Takes in what was sent after the last check, which has to include the final delete.
    kitty.feed(tty.sent);
    ASSERT_EQ(held.size(), static_cast<std::size_t>(PANS + 1));
    EXPECT_EQ(kitty.most_images, 1u) << "each frame replaces the one before";
    // The peak may not exceed the largest amount held after any single frame, so two frames' data
    // never add up in between.
    EXPECT_LE(kitty.most_bytes, *std::max_element(held.begin(), held.end()));
    EXPECT_TRUE(kitty.images.empty()) << "leaving the view frees the picture";
    chart::reset_chart_state();
}

namespace {
// The first cell the terminal does not show as the braille cells say, as text;
// empty when every cell agrees.
std::string braille_differences(const testing_support::Ecma48Terminal& t, const gfx::Framebuffer& fb) {
    const std::vector<gfx::BrailleCell> cells = gfx::braille_cells(fb);
    for (int i = 0; i < plat::ROWS * plat::COLS; ++i) {
        const gfx::BrailleCell& want = cells[static_cast<std::size_t>(i)];
        testing_support::TermCell got = t.at(i / plat::COLS, i % plat::COLS);
        // A cell drawn in reverse looks the same as one with its colours exchanged, and looks are
        // what is compared.
        if (got.reverse) std::swap(got.fg, got.bg);
        const plat::CellStyle st = plat::cell_style(want.colour, plat::ColourDepth::Full256);
        bool same = got.ch == want.ch && got.bg == st.bg;
        // On a blank only the background can be seen, so its foreground and boldness may differ.
        if (want.ch != U' ') same = same && got.fg == st.fg && got.bold == st.bold;
        if (!same)
            return "row " + std::to_string(i / plat::COLS) + " col " + std::to_string(i % plat::COLS) +
                   ": want U+" + std::to_string(want.ch) + " in " + std::to_string(st.fg) + ", got U+" +
                   std::to_string(got.ch) + " in " + std::to_string(got.fg) + " on " + std::to_string(got.bg);
    }
    return "";
}
}  // namespace

TEST_F(PixelOutput, BraillePicturesGoByDifferenceAndLeaveTheTextScreenKnown) {
    testing_support::PipeTerminal pipe("xterm-256color");
    ASSERT_TRUE(pipe.term) << pipe.error;
    testing_support::Ecma48Terminal t(plat::ROWS, plat::COLS);
    plat::Screen text;
    text.cells.fill(plat::Cell{' ', 0x17});
    for (int c = 0; c < 30; ++c) text.cells[static_cast<std::size_t>(3 * plat::COLS + c)] = {'m', 0x1E};
    pipe.term->present(text);
    // sent() hands over what was written since the last call, so each call here stands for one
    // step of the test.
    t.feed(pipe.sent());

    // A picture over the text screen, then one with a line moved (a pan): each
    // shows the braille cells exactly, the second sends only what changed.
    draw_sample_frame();
    // A copy, as the drawing below goes on in the global framebuffer and would change a reference
    // too.
    const gfx::Framebuffer first = gfx::framebuffer();
    ASSERT_TRUE(pipe.term->show_picture(gfx::braille_screen(first)));
    t.feed(pipe.sent());
    EXPECT_EQ(braille_differences(t, first), "");
    EXPECT_FALSE(t.cursor_visible()) << "hidden in the same write";
    gfx::set_colour(14);
    gfx::move_to(300, 100);
    // From (300, 100) to (340, 140) the line stays within cell columns 37 to 42 and rows 7 to 10
    // counted from 0, which is why so few bytes are enough.
    gfx::line_to(340, 140);
    const gfx::Framebuffer second = gfx::framebuffer();
    ASSERT_TRUE(pipe.term->show_picture(gfx::braille_screen(second)));
    const std::string pan = pipe.sent();
    t.feed(pan);
    EXPECT_EQ(braille_differences(t, second), "");
    EXPECT_NE(braille_differences(t, first), "") << "the line shows";
    EXPECT_LT(pan.size(), 200u) << "only the cells the line crosses";
    EXPECT_LT(pan.size() * 10, gfx::braille_frame(second, plat::ColourDepth::Full256, true).size());

    // The cells' frames wait while the picture shows, and come back by difference.
    text.cells[5] = {'x', 0x1F};
    pipe.term->present(text);
    EXPECT_EQ(pipe.sent(), "");
    // Until this call the terminal holds back the text frames; after it the next present() paints
    // over the picture.
    pipe.term->redraw();
    pipe.term->present(text);
    const std::string back = pipe.sent();
    t.feed(back);
    EXPECT_EQ(t.differences(text, plat::ColourDepth::Full256), "");
    EXPECT_EQ(back.find("\x1b[2J"), std::string::npos) << "no clear: the writer knew the picture";
    EXPECT_EQ(t.scrolls(), 0);
    EXPECT_EQ(t.unknown(), "");
}

TEST_F(PixelOutput, AQueryTheTerminalPrintsIsWipedOutCellByCell) {
    EXPECT_EQ(gfx::probe_marks(gfx::probe_request()), 31) << "the kitty query's text";
    EXPECT_EQ(gfx::probe_marks("\x1b[c"), 0);
    testing_support::PipeTerminal pipe("xterm-256color");
    ASSERT_TRUE(pipe.term) << pipe.error;
    // Screen output has to go to this terminal, so that the probe and the flush after it act on
    // the same known cells.
    plat::set_backend(pipe.term.get());
    plat::clear_screen(0x17);
    plat::put_text(0, 0, std::string(80, '='), 0x1E);
    plat::flush();
    // A terminal that knows no APC string: the kitty query's text lands on the title.
    testing_support::Ecma48Terminal t(plat::ROWS, plat::COLS), clean(plat::ROWS, plat::COLS);
    const std::string first = pipe.sent();
    t.feed(first);
    // Both terminals start alike, but only t gets the query later; clean shows how the screen
    // should look.
    clean.feed(first);
    // Reading gives end of file at once, so the probe finds no answer and settles on Braille.
    std::FILE* no_input = std::fopen("/dev/null", "r");
    ASSERT_NE(no_input, nullptr);
    auto tty = gfx::make_terminal_tty(no_input, fileno(no_input));
    gfx::TerminalDisplay d(*tty, plat::ColourDepth::Full256, true);
    EXPECT_EQ(d.probe(), gfx::DisplayKind::Braille);
    const std::string query = pipe.sent();
    t.feed(query);
    EXPECT_NE(t.looks(), clean.looks()) << "the query left marks";
    plat::flush();
    // The repaint goes to both. It has to remove the marks on t and must not change how clean
    // looks.
    const std::string repaint = pipe.sent();
    t.feed(repaint);
    clean.feed(repaint);
    EXPECT_EQ(t.looks(), clean.looks()) << "the marks are gone";
    EXPECT_EQ(clean.differences(plat::screen(), plat::ColourDepth::Full256), "");
    EXPECT_LT(repaint.size(), 80u) << "only the cells the query could mark";
    // The global backend points into pipe, which is destroyed when the test ends, so it is
    // replaced first.
    plat::set_backend(&plat::default_headless());
    std::fclose(no_input);
}
