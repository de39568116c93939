// Terminal backend: key translation, colour mapping, glyph choice, the exit text,
// and what the backend sends to a real terminfo terminal through a pipe.
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/cp437.h"
#include "platform/hangup.h"
#include "platform/term_keys.h"
#include "platform/term_style.h"
#include "platform/terminal.h"
#include "tests/harness.h"
#include "tests/pipe_terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

using plat::CellStyle;
using plat::ColourDepth;

TEST(TerminalKeys, CursesValuesMapToPcKeyCodes) {
    struct Case {
        int value;
        bool is_key;
        KeyCode want;
    };
    // clang-format off
    const Case cases[] = {
        {KEY_UP, true, key::UP},         {KEY_DOWN, true, key::DOWN},
        {KEY_LEFT, true, key::LEFT},     {KEY_RIGHT, true, key::RIGHT},
        {KEY_HOME, true, key::HOME},     {KEY_END, true, key::END},
        {KEY_FIND, true, key::HOME},     {KEY_SELECT, true, key::END},
        {KEY_PPAGE, true, key::PGUP},    {KEY_NPAGE, true, key::PGDN},
        {KEY_IC, true, key::INS},        {KEY_DC, true, key::DEL},
        {KEY_F(1), true, key::F1},       {KEY_F(10), true, key::F10},
        {KEY_F(11), true, 0x8500},       {KEY_F(12), true, 0x8600},
        {KEY_BTAB, true, 0x0F00},        {KEY_BACKSPACE, true, 0x0E08},
        {127, false, 0x0E08},            {8, false, 0x0E08},
        {KEY_ENTER, true, 0x1C0D},       {13, false, 0x1C0D},
        {10, false, 0x1C0D},             {9, false, key::TAB},
        {27, false, key::ESC},           {'a', false, 0x1E61},
        {'P', false, 0x1950},            {'5', false, 0x0635},
        {' ', false, key::SPACE},        {3, false, 0x2E03},  // Ctrl-C is a key
        {0xE9, false, 130},              // é typed in UTF-8: its CP437 code
        {KEY_RESIZE, true, 0},           {KEY_MOUSE, true, 0},
        {0x4E00, false, 0},              // no CP437 character
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(plat::translate_curses_key(c.value, c.is_key), c.want)
            << "value " << c.value << (c.is_key ? " (key)" : " (char)");
}

TEST(TerminalKeys, EscapeSequencesTerminfoMayNotName) {
    struct Case {
        const char* seq;
        KeyCode want;
    };
    // clang-format off
    const Case cases[] = {
        {"[1~", key::HOME}, {"[4~", key::END},  {"[7~", key::HOME},  {"[8~", key::END},
        {"OH", key::HOME},  {"[F", key::END},   {"[11~", key::F1},   {"[14~", key::F4},
        {"OP", key::F1},    {"OS", key::F4},    {"[[A", key::F1},    {"[[E", key::F5},
        {"[Z", key::SHIFT_TAB}, {"\t", key::SHIFT_TAB},
        {"[1;5A", key::UP}, {"[3;2~", key::DEL},  // modified keys give the plain key
        {"[99~", 0},        {"x", 0},           {"", 0},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(plat::translate_escape_sequence(c.seq), c.want) << "ESC " << c.seq;
}

TEST(TerminalKeys, WhatAnEscapeStandsFor) {
    using V = std::vector<KeyCode>;
    EXPECT_EQ(plat::keys_after_escape(""), V{key::ESC});             // a lone ESC
    EXPECT_EQ(plat::keys_after_escape("\t"), V{key::SHIFT_TAB});     // ESC Tab
    EXPECT_EQ(plat::keys_after_escape("x"), (V{key::ESC, 0x2D78}));  // Alt+x
    EXPECT_EQ(plat::keys_after_escape("["), (V{key::ESC, 0x1A5B}));  // Alt+[
    EXPECT_EQ(plat::keys_after_escape("[12~"), V{key::F2});
    EXPECT_EQ(plat::keys_after_escape("[200~"), V{});  // unknown: dropped
}

TEST(TerminalColours, DepthFollowsTheTerminal) {
    EXPECT_EQ(plat::choose_colour_depth(256, 65536, false), ColourDepth::Full256);
    EXPECT_EQ(plat::choose_colour_depth(16, 256, false), ColourDepth::Sixteen);
    EXPECT_EQ(plat::choose_colour_depth(8, 64, false), ColourDepth::Eight);
    EXPECT_EQ(plat::choose_colour_depth(256, 65536, true), ColourDepth::Mono);  // NO_COLOR
    EXPECT_EQ(plat::choose_colour_depth(0, 0, false), ColourDepth::Mono);
}

TEST(TerminalColours, AttributesAtEachDepth) {
    struct Case {
        std::uint8_t attr;
        ColourDepth depth;
        CellStyle want;
    };
    auto colour = [](short fg, short bg, bool bold = false) {
        CellStyle s;
        s.fg = fg;
        s.bg = bg;
        s.bold = bold;
        return s;
    };
    auto mono = [](bool reverse, bool bold, bool hidden = false) {
        CellStyle s;
        s.reverse = reverse;
        s.bold = bold;
        s.hidden = hidden;
        return s;
    };
    CellStyle blinking = colour(231, 124);
    blinking.blink = true;
    const Case cases[] = {
        {0x1F, ColourDepth::Full256, colour(231, 19)},   // white on blue
        {0x06, ColourDepth::Full256, colour(130, 16)},   // brown stays brown
        {0x3E, ColourDepth::Full256, colour(227, 37)},   // yellow on cyan
        {0x78, ColourDepth::Full256, colour(240, 248)},  // dark grey on light grey
        {0xCF, ColourDepth::Full256, blinking},          // bit 7 blinks
        {0x14, ColourDepth::Sixteen, colour(1, 4)},      // red on blue: bits swap
        {0x0E, ColourDepth::Sixteen, colour(11, 0)},     // yellow: bright brown
        {0x63, ColourDepth::Sixteen, colour(6, 3)},      // cyan on brown
        {0x0C, ColourDepth::Eight, colour(1, 0, true)},  // bright red: bold red
        {0x41, ColourDepth::Eight, colour(4, 1)},        // blue on red
        {0x07, ColourDepth::Mono, mono(false, false)},
        {0x70, ColourDepth::Mono, mono(true, false)},
        {0x0F, ColourDepth::Mono, mono(false, true)},
        {0x7F, ColourDepth::Mono, mono(true, true)},
        {0x08, ColourDepth::Mono, mono(false, false)},  // dark grey is not bright
        {0x00, ColourDepth::Mono, mono(false, false, true)},
    };
    for (const Case& c : cases) {
        CellStyle got = plat::cell_style(c.attr, c.depth);
        EXPECT_EQ(got, c.want) << "attr 0x" << std::hex << int(c.attr) << " depth " << int(c.depth) << ": fg "
                               << std::dec << got.fg << " bg " << got.bg << " bold " << got.bold << " rev "
                               << got.reverse;
    }
}

TEST(TerminalGlyphs, UnicodeInUtf8AsciiOtherwise) {
    // clang-format off
    struct Case { std::uint8_t ch; char32_t u; } cases[] = {
        {201, U'\u2554'}, {205, U'\u2550'}, {186, U'\u2551'}, {188, U'\u255D'},  // ╔ ═ ║ ╝
        {179, U'\u2502'}, {196, U'\u2500'}, {192, U'\u2514'}, {219, U'\u2588'},  // │ ─ └ █
        {220, U'\u2584'}, {223, U'\u2580'}, {178, U'\u2593'}, {251, U'\u221A'},  // ▄ ▀ ▓ √
        {24, U'\u2191'},  {25, U'\u2193'},  {26, U'\u2192'},  {27, U'\u2190'},   // ↑ ↓ → ←
        {130, U'\u00E9'}, {0, U' '},        {255, U' '},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(plat::cell_glyph(c.ch, true), c.u) << int(c.ch);
    // Every other code has a character of its own, and typing it gives the code back.
    for (int c = 1; c < 255; ++c)
        EXPECT_EQ(cp437::from_unicode(cp437::to_unicode(static_cast<std::uint8_t>(c))), c) << c;
    EXPECT_EQ(plat::cell_glyph(196, false), U'-');
    EXPECT_EQ(plat::cell_glyph(179, false), U'|');
    EXPECT_EQ(plat::cell_glyph('A', false), U'A');
}

TEST(TerminalFinalText, ExitTextInItsColourAboveThePrompt) {
    plat::Screen s;
    s.cells.fill(plat::Cell{' ', 0x07});
    const char* text = "Good health!";
    for (int i = 0; text[i]; ++i) s.cells[2 * plat::COLS + 10 + i] = {std::uint8_t(text[i]), 0x03};
    s.cells[3 * plat::COLS] = {196, 0x1F};
    std::string out = plat::final_text(s, 3, ColourDepth::Full256, true);
    // Blank rows stay empty, the text keeps its colour on the terminal's background,
    // a coloured background is sent, and every row ends with the attributes reset.
    EXPECT_EQ(out,
              "\n\n\x1b[0m          \x1b[0;38;5;37mGood health!\x1b[0m\n"
              "\x1b[0;38;5;231;48;5;19m\u2500\x1b[0m\n");
    EXPECT_EQ(plat::final_text(s, 3, ColourDepth::Mono, false),
              "\n\n\x1b[0m          \x1b[0mGood health!\x1b[0m\n\x1b[0;1m-\x1b[0m\n");
}

using testing_support::PipeTerminal;

TEST(TerminalOutput, FramesAsUnicodeOnlyChangesSent) {
    PipeTerminal t("xterm-256color");
    ASSERT_TRUE(t.term) << t.error;
    EXPECT_FALSE(t.term->monochrome());
    plat::Screen s;
    s.cells.fill(plat::Cell{' ', 0x11});
    s.cells[0] = {201, 0x1F};
    s.cells[1] = {205, 0x1F};
    t.term->present(s);
    std::string first = t.sent();
    EXPECT_NE(first.find("\u2554\u2550"), std::string::npos);  // ╔═ from our own table
    EXPECT_EQ(first.find("\x1b(0"), std::string::npos);        // never the ACS charset
    EXPECT_NE(first.find("48;5;19m"), std::string::npos);      // CGA blue background

    t.term->present(s);
    EXPECT_EQ(t.sent(), "");  // an unchanged frame sends nothing

    s.cells[5 * plat::COLS + 7] = {'X', 0x1E};
    t.term->present(s);
    std::string one = t.sent();
    EXPECT_NE(one.find('X'), std::string::npos);
    EXPECT_LT(one.size(), 50u) << one;

    // Back from a child program the whole screen is painted again.
    t.term->suspend();
    EXPECT_NE(t.sent().find("\x1b[?1049l"), std::string::npos);  // left the full screen
    t.term->resume();
    std::string again = t.sent();
    EXPECT_NE(again.find("\u2554\u2550"), std::string::npos);
    EXPECT_NE(again.find('X'), std::string::npos);
}

TEST(TerminalOutput, NoColorDrawsWithReverseAndBoldOnly) {
    ::setenv("NO_COLOR", "1", 1);
    PipeTerminal t("xterm-256color");
    ::unsetenv("NO_COLOR");
    ASSERT_TRUE(t.term);
    EXPECT_TRUE(t.term->monochrome());
    plat::Screen s;
    s.cells.fill(plat::Cell{'m', 0x70});
    t.term->present(s);
    std::string sent = t.sent();
    EXPECT_EQ(sent.find("38;5;"), std::string::npos);
    EXPECT_NE(sent.find(";7m"), std::string::npos) << sent;  // sgr with reverse
}

// A key a field cannot take rings the terminal's bell (BEL), and a terminal
// without one gets nothing, not a flash of the screen instead.
TEST(TerminalOutput, BellIsTheTerminalsOwnOrNothing) {
    testing_support::TempDir dir;
    {
        std::ofstream src(dir.file("nobel.src"));
        src << "fl-nobel|xterm without a bell,\n\tbel@, use=xterm-256color,\n";
    }
    std::string cmd = "tic -x -o " + dir.path() + " " + dir.file("nobel.src") + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ::setenv("TERMINFO", dir.path().c_str(), 1);
    for (const char* name : {"xterm-256color", "fl-nobel"}) {
        PipeTerminal t(name);
        ASSERT_TRUE(t.term) << t.error;
        t.term->present(plat::Screen{});
        t.sent();
        t.term->beep();
        EXPECT_EQ(t.sent(), std::string(name) == "fl-nobel" ? "" : "\a") << name;
    }
    ::unsetenv("TERMINFO");
}

TEST(TerminalOutput, UnusableTerminalsAreRefusedWithAReason) {
    std::FILE* out = std::fopen("/dev/null", "w");
    std::FILE* in = std::fopen("/dev/null", "r");
    for (const char* name : {"dumb", "no-such-terminal"}) {
        std::string error;
        EXPECT_FALSE(plat::open_terminal_backend(name, out, in, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    std::fclose(out);
    std::fclose(in);
}

TEST(TerminalOutput, NewerTerminalsUnknownHereAreDrawnAsXterm) {
    const std::pair<const char*, const char*> cases[] = {
        {"xterm-kitty", "xterm-256color"},
        {"kitty", "xterm-256color"},
        {"alacritty", "xterm-256color"},
        {"alacritty-direct", "xterm-256color"},
        {"foot", "xterm-256color"},
        {"foot-extra", "xterm-256color"},
        {"wezterm", "xterm-256color"},
        {"xterm-ghostty", "xterm-256color"},
        {"xterm-256color", nullptr},
        {"footer", nullptr},
        {"kittycat", nullptr},
        {"vt100", nullptr},
        {"screen-256color", nullptr},
        {"xterm", nullptr},
    };
    for (const auto& [name, stand_in] : cases) EXPECT_STREQ(plat::terminal_stand_in(name), stand_in) << name;

    std::FILE* out = std::fopen("/dev/null", "w");
    std::FILE* in = std::fopen("/dev/null", "r");
    std::string error;
    EXPECT_TRUE(plat::open_terminal_backend("xterm-fitledger-unknown", out, in, error)) << error;
    // Any other unknown type keeps its refusal, which names where more types come from.
    EXPECT_FALSE(plat::open_terminal_backend("fitledger-unknown", out, in, error));
    EXPECT_NE(error.find("ncurses-term"), std::string::npos) << error;
    std::fclose(out);
    std::fclose(in);
}

TEST(TerminalInput, KeyboardInputThatEndsIsAClosedWindow) {
    // /dev/null as the keyboard: every read fails at once, as when the window is gone.
    PipeTerminal t("xterm-256color");
    ASSERT_TRUE(t.term) << t.error;
    try {
        t.term->read_key();
        ADD_FAILURE() << "a key was read from input that has ended";
    } catch (const plat::TerminalGone& gone) {
        EXPECT_EQ(gone.signal, SIGHUP);
    }
    EXPECT_EQ(plat::end_signal(), SIGHUP);
    plat::clear_end_signal();
}
