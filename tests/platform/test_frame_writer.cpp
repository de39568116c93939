// The frame writer: what it sends, decoded by a small ECMA-48 terminal, shows the
// program's screen after every frame of scripted runs, at every colour depth and
// terminal size; its byte choices; the bottom-right cell; and which terminals get it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <tuple>

#include "guide/book.h"
#include "guide/viewer.h"
#include "platform/cp437.h"
#include "platform/frame_writer.h"
#include "platform/terminal.h"
#include "tests/ecma48.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "tests/pipe_terminal.h"

using plat::Cell;
using plat::ColourDepth;
using plat::FrameCaps;
using plat::FrameWriter;
using plat::Screen;
using plat::Step;
using testing_support::Ecma48Terminal;
using testing_support::PipeTerminal;

namespace {
// An xterm-like terminal of the given depth.
FrameCaps xterm_caps(ColourDepth depth) {
    FrameCaps c;
    c.depth = depth;
    c.cursor_hide = "\x1b[?25l";
    c.cursor_show = "\x1b[?25h";
    c.margins_off = "\x1b[?7l";
    c.margins_on = "\x1b[?7h";
    c.wrap_pending = true;
    return c;
}

struct UnicodeLocale {
    UnicodeLocale() { std::setlocale(LC_ALL, "C.UTF-8"); }
    ~UnicodeLocale() { std::setlocale(LC_ALL, "C"); }
};

// The program's backend for a run: keys from the headless script, and every frame
// through the writer into the test terminal, which must then show the screen.
class WriterBackend : public plat::Backend {
  public:
    explicit WriterBackend(ColourDepth depth) : WriterBackend(xterm_caps(depth), 25, 80) {}
    // A terminal of the given description and size.
    WriterBackend(FrameCaps caps, int lines, int cols)
        : depth_(caps.depth),
          writer_(sized(caps, lines, cols), plat::glyph_table(true)),
          term_(lines, cols) {}

    void present(const Screen& s) override {
        keys().present(s);
        std::string out;
        writer_.frame(s, out);
        term_.feed(out);
        ++frames_;
        if (!out.empty()) ++changed_frames_;
        std::string d = term_.differences(s, depth_);
        if (!d.empty() && first_difference_.empty())
            first_difference_ = "frame " + std::to_string(frames_) + ": " + d + "\n" + plat::screen_dump();
    }
    KeyCode read_key() override { return keys().read_key(); }
    bool key_waiting() override { return keys().key_waiting(); }
    void discard_keys() override { keys().discard_keys(); }
    bool monochrome() const override { return depth_ == ColourDepth::Mono; }
    void pause_ms(int ms) override { keys().pause_ms(ms); }
    void console_write(std::string_view t) override { keys().console_write(t); }
    void show_final(const Screen& s, int last_row) override { keys().show_final(s, last_row); }

    // The window changes size: the terminal is cleared and everything sent again.
    void resize(int lines, int cols) {
        term_.resize(lines, cols);
        writer_.set_size(lines, cols);
        writer_.forget();
        present(plat::screen());
    }
    const std::string& first_difference() const { return first_difference_; }
    int changed_frames() const { return changed_frames_; }

  private:
    static plat::HeadlessBackend& keys() { return plat::default_headless(); }
    static FrameCaps sized(FrameCaps caps, int lines, int cols) {
        caps.lines = lines;
        caps.cols = cols;
        return caps;
    }
    ColourDepth depth_;
    FrameWriter writer_;
    Ecma48Terminal term_;
    int frames_ = 0, changed_frames_ = 0;
    std::string first_difference_;
};

class FrameWriterRun : public testing_support::ProgramTest,
                       public ::testing::WithParamInterface<ColourDepth> {};
}  // namespace

TEST_P(FrameWriterRun, EveryFrameShowsTheScreen) {
    UnicodeLocale utf8;
    WriterBackend term(GetParam());
    plat::set_backend(&term);
    keys({SPLASH_KEY,
          key::DOWN,
          key::DOWN,
          key::UP,  // main menu bar moves with their status line
          key::ESC,
          "n",
          key::RET,                                    // the exit box opened and closed
          Step::check([&] { term.resize(30, 100); }),  // larger than 80 x 25
          main_menu::PERSONAL_CHARTS_ITEM,
          key::RET,
          key::RET,
          ANY_KEY,   // a blank chart's menu
          key::RET,  // the daily entry screen
          daily_menu::WEIGHT_ITEM,
          key::RET,
          "150",
          key::RET,                                   // the weight dialog, typed in, closed
          Step::check([&] { term.resize(25, 80); }),  // exactly 80 x 25 again
          daily_menu::TOMORROW_ITEM,
          daily_menu::TOMORROW_ITEM,
          key::ESC});  // Tomorrow twice, back to the chart menu
    run_until_script_ends();
    plat::set_backend(&headless());
    EXPECT_EQ(term.first_difference(), "");
    EXPECT_GE(term.changed_frames(), 15);
}

std::string depth_name(const ::testing::TestParamInfo<ColourDepth>& info) {
    static const char* const NAMES[] = {"Mono", "Eight", "Sixteen", "Full256"};
    return NAMES[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Depths, FrameWriterRun,
                         ::testing::Values(ColourDepth::Full256, ColourDepth::Sixteen, ColourDepth::Eight,
                                           ColourDepth::Mono),
                         depth_name);

namespace {
struct TerminalSize {
    int lines, cols;
};
void PrintTo(const TerminalSize& size, std::ostream* os) { *os << size.cols << " x " << size.lines; }
// A size, and whether the terminal erases in the background colour (bce: xterm)
// or the writer sends blanks instead (kitty, tmux, screen).
using SizeAndErase = std::tuple<TerminalSize, bool>;

class FrameWriterSizes : public testing_support::ProgramTest,
                         public ::testing::WithParamInterface<SizeAndErase> {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        auto [size, bce] = GetParam();
        FrameCaps caps = xterm_caps(ColourDepth::Full256);
        caps.erase = bce;
        term_ = std::make_unique<WriterBackend>(caps, size.lines, size.cols);
        plat::set_backend(term_.get());
    }
    void TearDown() override {
        plat::set_backend(&headless());
        term_.reset();
        ProgramTest::TearDown();
    }
    UnicodeLocale utf8_;  // before the writer takes its glyphs
    std::unique_ptr<WriterBackend> term_;
};
}  // namespace

// In a terminal larger than 80 x 25 the screen stands at the top left as it does at
// 80 x 25, with nothing beyond it: the writer never counts on a row wrapping into the
// next unless the terminal is 80 columns wide. The runs open and close windows as
// wide as the screen, whose right edge meets the next row's left edge.
TEST_P(FrameWriterSizes, FullWidthWindowsShowAtTheTopLeftAndNothingBeyond) {
    ASSERT_TRUE(testing_support::copy_program_file("sample.cht", dir->path()));
    auto shows = [](const char* text) {
        return Step::check([text] {
            EXPECT_TRUE(testing_support::screen_has(text)) << text << "\n" << dump();
        });
    };
    keys({SPLASH_KEY,
          main_menu::HELP_ITEM,
          key::RET,
          shows("The top line of the screen will show the"),
          key::ESC,
          shows("KEY BENEFITS OF AEROBIC EXERCISE"),
          ANY_KEY,  // the help pages, back at the main menu
          main_menu::PERSONAL_CHARTS_ITEM,
          key::RET,
          key::RET,  // the first run's Data Directory taken
          shows(" Goal Statements "),
          ANY_KEY,  // the goal display of the sample chart
          chart_menu::DAILY_ENTRY_ITEM,
          key::RET,
          shows("- DAILY ENTRY MENU -"),
          key::ESC,
          chart_menu::PLOT_ITEM,
          key::RET,
          shows("- VIEWS MENU -"),
          views_menu::SLIDING_VIEW_ITEM,
          key::RET,
          shows("Year's High:"),
          key::LEFT,  // panned two weeks
          key::RIGHT,
          key::ESC,  // the text view ended
          views_menu::HELP_ITEM,
          key::RET,
          shows("Strategies are plotted at the top of the graph,"),
          ANY_KEY,
          key::ESC,  // the views menu closed
          shows("- CHART MENU -")});
    run_until_script_ends();
    // The guide's contents and a page, each a window across the screen.
    const std::vector<std::uint8_t> file =
        testing_support::file_bytes(std::string(FITLEDGER_BUILD_DIR) + "/progfiles/FITLEDGR.WAY");
    guide::ParseResult way = guide::parse_way(std::string(file.begin(), file.end()));
    ASSERT_TRUE(way.ok()) << way.error;
    keys({shows(" Contents of the User Guide "), key::RET, key::PGDN, key::PGDN, key::ESC, key::ESC});
    guide::run_guide(way.book);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_EQ(term_->first_difference(), "");
}

std::string size_name(const ::testing::TestParamInfo<SizeAndErase>& info) {
    auto [size, bce] = info.param;
    return std::to_string(size.cols) + "x" + std::to_string(size.lines) + (bce ? "Erasing" : "Blanks");
}
INSTANTIATE_TEST_SUITE_P(Terminals, FrameWriterSizes,
                         ::testing::Combine(::testing::Values(TerminalSize{25, 80}, TerminalSize{25, 81},
                                                              TerminalSize{26, 80}, TerminalSize{30, 100},
                                                              TerminalSize{43, 132}),
                                            ::testing::Bool()),
                         size_name);

TEST(FrameWriter, SendsOnlyWhatChangedTheCheapestWay) {
    UnicodeLocale utf8;
    Screen base;
    base.cells.fill(Cell{' ', 0x17});  // light grey on blue
    const std::string text = "Hello world";
    for (std::size_t i = 0; i < text.size(); ++i) base.cells[2 * 80 + i] = Cell{std::uint8_t(text[i]), 0x17};
    auto at = [](Screen& s, int row, int col, char ch, std::uint8_t attr = 0x17) {
        s.cells[row * 80 + col] = Cell{std::uint8_t(ch), attr};
    };
    struct Case {
        const char* what;
        void (*change)(Screen&, decltype(at)&);
        const char* want;
    };
    const Case cases[] = {
        {"nothing changed", [](Screen&, decltype(at)&) {}, ""},
        {"one letter", [](Screen& s, decltype(at)& a) { a(s, 2, 1, 'a'); }, "\x1b[2Ga"},
        {"the foreground only", [](Screen& s, decltype(at)& a) { a(s, 2, 1, 'e', 0x1E); },
         "\x1b[2G\x1b[38;5;227me"},
        {"a blank's unseen foreground", [](Screen& s, decltype(at)& a) { a(s, 10, 10, ' ', 0x1E); }, ""},
        {"a short gap written through",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 0, 'J');
             a(s, 2, 3, 'L');
         },
         "\rJelL"},
        {"a long gap moved over",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 0, 'J');
             a(s, 2, 10, 'D');
         },
         "\rJ\x1b[9CD"},
        {"straight down a row",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 0, 'J');
             a(s, 3, 1, 'x');
         },
         "\rJ\nx"},
        {"down a row and back two",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 2, 'J');
             a(s, 3, 1, 'x');
         },
         "\x1b[3GJ\n\b\bx"},
        {"both colours and back",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 0, 'H', 0x4F);
             a(s, 2, 1, 'E');
         },
         "\r\x1b[38;5;231;48;5;124mH\x1b[38;5;248;48;5;19mE"},
        {"the colours swapped: reverse video", [](Screen& s, decltype(at)& a) { a(s, 2, 0, 'H', 0x71); },
         "\r\x1b[7mH"},
        {"a blank between letters of a later colour goes with them",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 0, 'J');
             a(s, 2, 1, 'Y', 0x1E);
             a(s, 2, 2, ' ');
             a(s, 2, 3, 'Y', 0x1E);
             a(s, 2, 6, 'W');
         },
         "\rJ\x1b[7GW\x1b[2G\x1b[38;5;227mY Y"},
        {"a letter on the background with only blanks after: no second pass",
         [](Screen& s, decltype(at)& a) {
             a(s, 2, 0, 'J');
             a(s, 2, 3, 'L', 0x1E);
             a(s, 2, 10, ' ');
         },
         "\rJel\x1b[38;5;227mL\x1b[6C "},
        {"a long blank run erased in its background",
         [](Screen& s, decltype(at)& a) {
             for (int c = 20; c < 50; ++c) a(s, 10, c, ' ', 0x40);
             a(s, 10, 60, '*');
         },
         "\x1b[11;21H\x1b[48;5;124m\x1b[30X\x1b[61G\x1b[48;5;19m*"},
        {"the cursor shown",
         [](Screen& s, decltype(at)&) {
             s.cursor_visible = true;
             s.cursor_row = 5;
             s.cursor_col = 10;
         },
         "\x1b[6;11H\x1b[?25h"},
    };
    // The text drawn last, the cursor rests on row 2 behind it.
    Screen plain;
    plain.cells.fill(Cell{' ', 0x17});
    auto sent = [&](const FrameCaps& caps, const Case& c) {
        FrameWriter w(caps, plat::glyph_table(true));
        std::string first;
        w.frame(plain, first);
        w.frame(base, first);
        Screen next = base;
        c.change(next, at);
        std::string out;
        w.frame(next, out);
        return out;
    };
    for (const Case& c : cases) EXPECT_EQ(sent(xterm_caps(ColourDepth::Full256), c), c.want) << c.what;
    // A tty that adds a carriage return to a line feed: down a row by CR LF.
    FrameCaps adds_cr = xterm_caps(ColourDepth::Full256);
    adds_cr.lf = false;
    const Case& down_a_row = testing_support::case_named(cases, "straight down a row");
    EXPECT_EQ(sent(adds_cr, down_a_row), "\rJ\r\n\x1b[Cx") << down_a_row.what;
}

TEST(FrameWriter, BottomRightCellAtExactly80x25NeverScrolls) {
    UnicodeLocale utf8;
    struct Case {
        const char* what;
        bool am, xenl, margins, insert;
        bool written;  // a terminal that would scroll keeps its old corner instead
    } cases[] = {
        {"auto-margins switched off around it", true, false, true, true, true},
        {"the wrap waits for the next character", true, true, false, true, true},
        {"no auto-margins", false, false, false, true, true},
        {"wraps at once: pushed into the corner by an insert", true, false, false, true, true},
        {"wraps at once, no controls", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        FrameCaps caps = xterm_caps(ColourDepth::Full256);
        caps.auto_margin = c.am;
        caps.wrap_pending = c.xenl;
        caps.insert = c.insert;
        if (!c.margins) caps.margins_off = caps.margins_on = "";
        FrameWriter w(caps, plat::glyph_table(true));
        Ecma48Terminal term(25, 80);
        term.set_wrap(c.am, !c.xenl);
        Screen s;
        s.cells.fill(Cell{'.', 0x1F});
        s.cells[0] = Cell{'A', 0x1F};
        for (char corner : {'Z', 'Y'}) {
            s.cells[25 * 80 - 1] = Cell{std::uint8_t(corner), 0x4E};
            s.cursor_visible = true;  // the cursor placed after the corner is where it should be
            s.cursor_row = 3;
            s.cursor_col = 4;
            std::string out;
            w.frame(s, out);
            term.feed(out);
            EXPECT_EQ(term.scrolls(), 0) << c.what;
            EXPECT_EQ(term.at(0, 0).ch, U'A') << c.what;
            EXPECT_EQ(term.at(24, 78).ch, U'.') << c.what;
            EXPECT_EQ(term.at(24, 78).bg, term.at(24, 77).bg) << c.what;
            if (c.written) {
                EXPECT_EQ(term.at(24, 79).bg, 124) << c.what;  // red
            }
            EXPECT_EQ(term.at(24, 79).ch, c.written ? char32_t(corner) : U' ') << c.what;
            EXPECT_EQ(term.row() * 100 + term.col(), 304) << c.what;
        }
    }
}

TEST(FrameWriter, BoxCharactersAndAsciiStandIns) {
    // Box characters go out as UTF-8 in a UTF-8 locale and as ASCII otherwise; a
    // cell after a wide-looking glyph is placed absolutely, never counted on.
    for (bool utf8 : {true, false}) {
        UnicodeLocale locale;
        if (!utf8) std::setlocale(LC_ALL, "C");
        FrameWriter w(xterm_caps(ColourDepth::Full256), plat::glyph_table(utf8));
        Ecma48Terminal term(25, 80);
        Screen s;
        s.cells.fill(Cell{' ', 0x11});
        const std::uint8_t box[] = {201, 205, 187, ' ', 'x', ' ', 186};
        for (int i = 0; i < 7; ++i) s.cells[i] = Cell{box[i], 0x1F};
        std::string out;
        w.frame(s, out);
        term.feed(out);
        EXPECT_EQ(term.differences(s, ColourDepth::Full256, utf8), "") << utf8;
        EXPECT_EQ(out.find("\u2554\u2550\u2557") != std::string::npos, utf8);
        s.cells[0] = Cell{204, 0x1F};
        s.cells[2] = Cell{'+', 0x1F};
        out.clear();
        w.frame(s, out);
        std::string ascii = {'\x1b', '[', 'H', cp437::to_ascii(204), cp437::to_ascii(205), '+'};
        EXPECT_EQ(out, utf8 ? "\x1b[H\u2560\x1b[3G+" : ascii) << utf8;
    }
}

namespace {
Screen sample_screen() {
    Screen s;
    s.cells.fill(Cell{' ', 0x11});
    const std::string title = "FitLedger";
    for (std::size_t i = 0; i < title.size(); ++i) s.cells[i] = Cell{std::uint8_t(title[i]), 0x4F};
    for (int c = 0; c < 24; ++c) s.cells[80 + c] = Cell{205, 0x71};
    s.cells[24 * 80 + 79] = Cell{'!', 0x3E};
    return s;
}
}  // namespace

TEST(TerminalFrames, XtermGetsFramesThatDecodeToTheScreen) {
    PipeTerminal t("xterm-256color");
    ASSERT_TRUE(t.term) << t.error;
    Ecma48Terminal term(25, 80);
    Screen s = sample_screen();
    t.term->present(s);  // curses clears, the writer paints
    term.feed(t.sent());
    EXPECT_EQ(term.differences(s, ColourDepth::Full256), "");

    s.cells[5 * 80 + 7] = Cell{'X', 0x1E};
    s.cursor_visible = true;
    s.cursor_row = 5;
    s.cursor_col = 8;
    t.term->present(s);
    std::string one = t.sent();
    // One move, one colour of the two, the letter, the cursor shown with terminfo's cnorm.
    EXPECT_EQ(one.substr(0, 6), "\x1b[6;8H") << one;
    EXPECT_LE(one.size(), 6u + 11 + 1 + 12) << one;
    EXPECT_EQ(one.substr(one.size() - 13), "X\x1b[?12l\x1b[?25h") << one;
    term.feed(one);
    EXPECT_EQ(term.differences(s, ColourDepth::Full256), "");

    // Console text (the last-resort memory message) stays until the cells beneath change.
    t.term->console_write("No memory");
    s.cells[0] = Cell{'f', 0x4F};
    t.term->present(s);
    term.feed(t.sent());
    std::u32string shown;
    for (int c = 8; c < 17; ++c) shown += term.at(5, c).ch;
    EXPECT_EQ(shown, U"No memory");
    EXPECT_EQ(term.at(0, 0).ch, U'f');
    for (int c = 8; c < 17; ++c) s.cells[5 * 80 + c] = Cell{'-', 0x1E};
    t.term->present(s);
    term.feed(t.sent());
    EXPECT_EQ(term.differences(s, ColourDepth::Full256), "");

    // Away to another program and back, or a picture drawn over it: all of it again.
    t.term->suspend();
    term.feed(t.sent());
    t.term->resume();
    std::string again = t.sent();
    term.feed(again);
    EXPECT_EQ(term.differences(s, ColourDepth::Full256), "");
    EXPECT_NE(again.find("fitLedger"), std::string::npos);
    term.feed("\x1b[30;47mjunk");  // a picture was drawn over it
    t.term->redraw();
    t.term->present(s);
    std::string redrawn = t.sent();
    EXPECT_NE(redrawn.find("\x1b[H\x1b[2J"), std::string::npos);  // cleared in the same write
    term.feed(redrawn);
    EXPECT_EQ(term.differences(s, ColourDepth::Full256), "");
}

TEST(TerminalFrames, TerminalsThatAreNotEcma48AreDrawnByCurses) {
    // A vt52 clears with ESC H ESC J; an entry whose colours use colons is
    // not one the writer speaks: curses draws both, in their own terms.
    testing_support::TempDir dir;
    {
        std::ofstream src(dir.file("colon.src"));
        src << "fl-colon|xterm with colon colours,\n\tsetaf=\\E[38:5:%p1%dm, setab=\\E[48:5:%p1%dm,"
               " use=xterm-256color,\n";
    }
    std::string cmd = "tic -x -o " + dir.path() + " " + dir.file("colon.src") + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ::setenv("TERMINFO", dir.path().c_str(), 1);
    struct Case {
        const char* term;
        const char* curses_form;
    } cases[] = {{"vt52", "\x1bH\x1bJ"}, {"fl-colon", "48:5:19m"}};
    for (const Case& c : cases) {
        PipeTerminal t(c.term);
        ASSERT_TRUE(t.term) << t.error;
        Screen s = sample_screen();
        s.cells[3 * 80 + 3] = Cell{'q', 0x11};
        t.term->present(s);
        std::string sent = t.sent();
        EXPECT_NE(sent.find("FitLedger"), std::string::npos) << c.term;
        EXPECT_NE(sent.find(c.curses_form), std::string::npos) << c.term;
    }
    ::unsetenv("TERMINFO");
}
