// The ncursesw terminal backend: draws the cell screen at the terminal's top left,
// turns curses keys into KeyCodes and gives the terminal back on every way out.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/hangup.h"
#include "platform/pixel_output.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace plat {

// ---------------------------------------------------------------- keys

namespace {
struct CursesKey {
    int value;
    KeyCode code;
};

// Shifted forms give the plain key, as a PC keyboard does for the cursor keys.
const CursesKey kCursesKeys[] = {
    {KEY_UP, key::UP},          {KEY_DOWN, key::DOWN},      {KEY_LEFT, key::LEFT},
    {KEY_RIGHT, key::RIGHT},    {KEY_SR, key::UP},          {KEY_SF, key::DOWN},
    {KEY_SLEFT, key::LEFT},     {KEY_SRIGHT, key::RIGHT},   {KEY_HOME, key::HOME},
    {KEY_FIND, key::HOME},      {KEY_A1, key::HOME},        {KEY_SHOME, key::HOME},
    {KEY_BEG, key::HOME},       {KEY_END, key::END},        {KEY_SELECT, key::END},
    {KEY_C1, key::END},         {KEY_SEND, key::END},       {KEY_PPAGE, key::PGUP},
    {KEY_A3, key::PGUP},        {KEY_NPAGE, key::PGDN},     {KEY_C3, key::PGDN},
    {KEY_IC, key::INS},         {KEY_SIC, key::INS},        {KEY_DC, key::DEL},
    {KEY_SDC, key::DEL},        {KEY_F(1), key::F1},        {KEY_F(2), key::F2},
    {KEY_F(3), key::F3},        {KEY_F(4), key::F4},        {KEY_F(5), key::F5},
    {KEY_F(6), key::F6},        {KEY_F(7), key::F7},        {KEY_F(8), key::F8},
    {KEY_F(9), key::F9},        {KEY_F(10), key::F10},      {KEY_F(11), key::F11},
    {KEY_F(12), key::F12},      {KEY_BTAB, key::SHIFT_TAB}, {KEY_BACKSPACE, key::BKSP},
    {KEY_ENTER, key::RET},
};

struct EscapeSequence {
    const char* seq;  // what follows the ESC
    KeyCode code;
};

// Sequences terminals send that their terminfo entry may not name: vt220 style
// Home/End (PuTTY, rxvt), PuTTY's and rxvt's F1-F4, the linux console's F1-F5,
// xterm's and Konsole's SS3 forms, and ESC Tab for Shift-Tab.
const EscapeSequence kEscapeSequences[] = {
    {"[A", key::UP},     {"[B", key::DOWN},   {"[C", key::RIGHT},  {"[D", key::LEFT},
    {"OA", key::UP},     {"OB", key::DOWN},   {"OC", key::RIGHT},  {"OD", key::LEFT},
    {"[H", key::HOME},   {"[F", key::END},    {"OH", key::HOME},   {"OF", key::END},
    {"[1~", key::HOME},  {"[4~", key::END},   {"[7~", key::HOME},  {"[8~", key::END},
    {"[2~", key::INS},   {"[3~", key::DEL},   {"[5~", key::PGUP},  {"[6~", key::PGDN},
    {"[11~", key::F1},   {"[12~", key::F2},   {"[13~", key::F3},   {"[14~", key::F4},
    {"OP", key::F1},     {"OQ", key::F2},     {"OR", key::F3},     {"OS", key::F4},
    {"[[A", key::F1},    {"[[B", key::F2},    {"[[C", key::F3},    {"[[D", key::F4},
    {"[[E", key::F5},    {"[15~", key::F5},   {"[17~", key::F6},   {"[18~", key::F7},
    {"[19~", key::F8},   {"[20~", key::F9},   {"[21~", key::F10},  {"[23~", key::F11},
    {"[24~", key::F12},  {"[Z", key::SHIFT_TAB}, {"\t", key::SHIFT_TAB}, {"OM", key::RET},
};

// "[1;5A" (a modified key) becomes "[A", "[3;2~" becomes "[3~".
std::string without_modifiers(std::string_view seq) {
    std::string s(seq);
    if (s.size() < 3 || s[0] != '[') return s;
    auto semi = s.find(';');
    if (semi == std::string::npos) return s;
    s.erase(semi, s.size() - 1 - semi);
    if (s.size() == 3 && s[1] == '1' && s[2] != '~') s.erase(1, 1);
    return s;
}
}  // namespace

KeyCode translate_curses_key(int value, bool is_key_code) {
    if (is_key_code) {
        for (const CursesKey& k : kCursesKeys)
            if (k.value == value) return k.code;
        return 0;
    }
    switch (value) {
        case 10: case 13: return key::RET;
        case 8: case 127: return key::BKSP;
        default: break;
    }
    if (value <= 0) return 0;
    if (value < 128) return key::from_char(static_cast<unsigned char>(value));
    // Beyond ASCII: the CP437 character when code page 437 has it.
    std::uint8_t c = cp437::from_unicode(static_cast<char32_t>(value));
    return c == '?' ? 0 : c;
}

KeyCode translate_escape_sequence(const char* seq) {
    if (!seq) return 0;
    std::string s = without_modifiers(seq);
    for (const EscapeSequence& e : kEscapeSequences)
        if (s == e.seq) return e.code;
    return 0;
}

std::vector<KeyCode> keys_after_escape(std::string_view seq) {
    if (seq.empty()) return {key::ESC};
    if (KeyCode k = translate_escape_sequence(std::string(seq).c_str())) return {k};
    if (seq.size() == 1) {
        // Alt+key: ESC, then the key.
        KeyCode k = translate_curses_key(static_cast<unsigned char>(seq[0]), false);
        if (k) return {key::ESC, k};
        return {key::ESC};
    }
    return {};  // a sequence nobody knows: better dropped than read as ESC and letters
}

// ---------------------------------------------------------------- colours

namespace {
// Exact CGA colours whatever the user's theme.
constexpr short kXterm256[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
// Brightness of the eight base colours, for the monochrome choice of reverse video.
constexpr int kLuma[8] = {0, 19, 100, 119, 51, 70, 101, 170};

// CGA order is blue, green, red; ANSI order is red, green, blue.
short ansi_of(int cga) {
    return static_cast<short>(((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2));
}
}  // namespace

ColourDepth choose_colour_depth(int colours, int pairs, bool no_color) {
    if (no_color || colours < 8 || pairs < 9) return ColourDepth::Mono;
    if (colours >= 256 && pairs >= 129) return ColourDepth::Full256;
    if (colours >= 16 && pairs >= 129) return ColourDepth::Sixteen;
    return ColourDepth::Eight;
}

CellStyle cell_style(std::uint8_t attr, ColourDepth depth) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.blink = (attr & 0x80) != 0;
    switch (depth) {
        case ColourDepth::Full256:
            s.fg = kXterm256[fg];
            s.bg = kXterm256[bg];
            break;
        case ColourDepth::Sixteen:
            s.fg = static_cast<short>(ansi_of(fg & 7) + (fg & 8));
            s.bg = ansi_of(bg);
            break;
        case ColourDepth::Eight:
            s.fg = ansi_of(fg & 7);
            s.bg = ansi_of(bg);
            s.bold = (fg & 8) != 0;
            break;
        case ColourDepth::Mono:
            // Two levels only: a light background is reverse video, intensity is
            // bold (dark grey is not bright), text in its own background is unseen.
            s.reverse = bg != 0 && kLuma[bg] >= kLuma[fg & 7];
            s.bold = (fg & 8) != 0 && (fg & 7) != 0;
            s.hidden = fg == bg;
            break;
    }
    return s;
}

char32_t cell_glyph(std::uint8_t ch, bool utf8) {
    return utf8 ? cp437::to_unicode(ch) : static_cast<char32_t>(cp437::to_ascii(ch));
}

// ---------------------------------------------------------------- exit text

namespace {
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (u >> 18)));
        out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

// The SGR sequence of one attribute on the normal console. A black background is
// left to the terminal, and light grey on black is the terminal's own text colour.
std::string final_sgr(std::uint8_t attr, ColourDepth depth) {
    CellStyle st = cell_style(attr, depth);
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    bool own_bg = bg == 0, own_fg = own_bg && fg == 7;
    std::string p = "\x1b[0";
    auto add = [&p](int n) {
        p += ';';
        p += std::to_string(n);
    };
    switch (depth) {
        case ColourDepth::Full256:
            if (!own_fg) {
                p += ";38;5";
                add(st.fg);
            }
            if (!own_bg) {
                p += ";48;5";
                add(st.bg);
            }
            break;
        case ColourDepth::Sixteen:
            if (!own_fg) add(st.fg < 8 ? 30 + st.fg : 90 + st.fg - 8);
            if (!own_bg) add(40 + st.bg);
            break;
        case ColourDepth::Eight:
            if (!own_fg) add(30 + st.fg);
            if (!own_bg) add(40 + st.bg);
            break;
        case ColourDepth::Mono:
            if (st.reverse) add(7);
            break;
    }
    if (st.bold) add(1);
    if (st.blink) add(5);
    return p + "m";
}

bool blank_char(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }
}  // namespace

std::string final_text(const Screen& s, int last_row, ColourDepth depth, bool utf8) {
    std::string out;
    for (int r = 0; r <= last_row && r < ROWS; ++r) {
        const Cell* row = &s.cells[r * COLS];
        int end = COLS;
        while (end > 0 && blank_char(row[end - 1].ch) && (row[end - 1].attr & 0xF0) == 0) --end;
        int current = -1;
        for (int c = 0; c < end; ++c) {
            if (row[c].attr != current) {
                current = row[c].attr;
                out += final_sgr(row[c].attr, depth);
            }
            bool hidden = cell_style(row[c].attr, depth).hidden;
            append_utf8(out, hidden ? U' ' : cell_glyph(row[c].ch, utf8));
        }
        if (current != -1) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}

// ---------------------------------------------------------------- the backend

namespace {
// Set while curses owns the terminal, so a fatal signal knows to give it back.
volatile std::sig_atomic_t g_full_screen = 0;

class TerminalBackend : public Backend {
  public:
    TerminalBackend(SCREEN* scr, std::FILE* out, bool utf8);
    ~TerminalBackend() override;

    void start() override;
    void stop() override;
    void suspend() override;
    void resume() override;
    void present(const Screen& s) override;
    KeyCode read_key() override;
    bool key_waiting() override;
    void discard_keys() override;
    bool monochrome() const override { return depth_ == ColourDepth::Mono; }
    void pause_ms(int ms) override { napms(ms); }
    void idle() override;
    void beep() override;
    // A picture was drawn over the terminal: paint every cell again now.
    void redraw() override {
        if (active_ && !too_small_) redraw_all();
        else need_full_ = true;
    }
    void console_write(std::string_view text) override;
    void show_final(const Screen& s, int last_row) override;

    // The bytes that give the terminal back, for the signal handler.
    std::string restore_string() const;
    // For the pixel display, which writes its own colours.
    ColourDepth colour_depth() const { return depth_; }
    bool utf8() const { return utf8_; }

  private:
    void set_up_colours();
    void set_up_glyphs();
    void put_run(int row, int col, int count);
    void redraw_all();
    void place_cursor_and_update();
    void show_cursor(bool show);
    void check_size();
    void show_small_notice();
    bool poll(int timeout_ms);
    void accept(int rc, wint_t ch);
    void read_escape();
    void push(KeyCode k);

    SCREEN* screen_;
    std::FILE* out_;
    bool utf8_;
    bool active_ = true;
    bool too_small_ = false;
    bool need_full_ = true;
    int cursor_shown_ = -1;  // unknown
    ColourDepth depth_ = ColourDepth::Mono;
    ScreenCells last_{};
    int cur_row_ = 0, cur_col_ = 0;
    bool cur_visible_ = false;
    std::deque<KeyCode> pending_;
    int input_errors_ = 0;

    // Filled once: attribute -> (video attributes, colour pair, hidden); CP437 -> glyph.
    attr_t video_[256]{};
    short pair_[256]{};
    bool hidden_[256]{};
    wchar_t glyph_[256]{};
};

TerminalBackend::TerminalBackend(SCREEN* scr, std::FILE* out, bool utf8)
    : screen_(scr), out_(out), utf8_(utf8) {
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // Finish every update even when keys are waiting: typed-ahead keys stay queued.
    typeahead(-1);
    const char* delay = std::getenv("ESCDELAY");
    if (!delay || !*delay) set_escdelay(25);
    set_up_colours();
    set_up_glyphs();
    def_prog_mode();
    g_full_screen = 1;
    check_size();
}

TerminalBackend::~TerminalBackend() {
    stop();
    delscreen(screen_);
}

void TerminalBackend::set_up_colours() {
    const char* no_color = std::getenv("NO_COLOR");
    bool colour = has_colors() && !(no_color && *no_color);
    if (colour) {
        start_color();
        // Pair 0 (the notice, the area beyond 80 x 25) keeps the terminal's own colours;
        // it also makes the reset ncurses sends after every update shorter.
        use_default_colors();
    }
    depth_ = choose_colour_depth(colour ? COLORS : 0, colour ? COLOR_PAIRS : 0, !colour);
    struct Pair {
        short fg, bg;
    };
    std::vector<Pair> pairs;  // pair n is pairs[n - 1]
    for (int a = 0; a < 256; ++a) {
        CellStyle st = cell_style(static_cast<std::uint8_t>(a), depth_);
        attr_t v = A_NORMAL;
        if (st.bold) v |= A_BOLD;
        if (st.reverse) v |= A_REVERSE;
        if (st.blink) v |= A_BLINK;
        video_[a] = v;
        hidden_[a] = st.hidden;
        if (depth_ == ColourDepth::Mono) continue;
        short found = 0;
        for (std::size_t i = 0; i < pairs.size() && !found; ++i)
            if (pairs[i].fg == st.fg && pairs[i].bg == st.bg) found = static_cast<short>(i + 1);
        if (!found && static_cast<int>(pairs.size()) + 1 < COLOR_PAIRS) {
            pairs.push_back({st.fg, st.bg});
            found = static_cast<short>(pairs.size());
            init_pair(found, st.fg, st.bg);
        }
        // Out of pairs (8 colours give 63): keep at least the background.
        for (std::size_t i = 0; i < pairs.size() && !found; ++i)
            if (pairs[i].bg == st.bg) found = static_cast<short>(i + 1);
        pair_[a] = found;
    }
}

void TerminalBackend::set_up_glyphs() {
    for (int c = 0; c < 256; ++c) {
        char32_t u = cell_glyph(static_cast<std::uint8_t>(c), utf8_);
        // A glyph the locale would not draw one cell wide would shift the row.
        if (utf8_ && ::wcwidth(static_cast<wchar_t>(u)) != 1)
            u = static_cast<char32_t>(cp437::to_ascii(static_cast<std::uint8_t>(c)));
        glyph_[c] = static_cast<wchar_t>(u);
    }
}

std::string TerminalBackend::restore_string() const {
    std::string r;
    auto cap = [&r](const char* name) {
        char* s = tigetstr(name);
        if (s && s != reinterpret_cast<char*>(-1)) {
            r += s;
            return true;
        }
        return false;
    };
    cap("sgr0");
    cap("op");
    cap("cnorm");
    cap("rmkx");
    if (!cap("rmcup")) r += "\r\n";
    return r;
}

void TerminalBackend::put_run(int row, int col, int count) {
    cchar_t cells[COLS];
    for (int i = 0; i < count; ++i) {
        const Cell& c = last_[row * COLS + col + i];
        wchar_t text[2] = {hidden_[c.attr] ? L' ' : glyph_[c.ch], 0};
        setcchar(&cells[i], text, video_[c.attr], pair_[c.attr], nullptr);
    }
    mvwadd_wchnstr(stdscr, row, col, cells, count);
}

void TerminalBackend::show_cursor(bool show) {
    if (cursor_shown_ == static_cast<int>(show)) return;
    curs_set(show ? 1 : 0);
    cursor_shown_ = show;
}

void TerminalBackend::place_cursor_and_update() {
    bool show = cur_visible_ && cur_row_ >= 0 && cur_row_ < ROWS && cur_col_ >= 0 && cur_col_ < COLS;
    if (show) {
        leaveok(stdscr, FALSE);
        wmove(stdscr, cur_row_, cur_col_);
    } else {
        // Where a hidden cursor ends up does not matter: no bytes spent moving it.
        leaveok(stdscr, TRUE);
        show_cursor(false);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (show) show_cursor(true);
}

void TerminalBackend::redraw_all() {
    need_full_ = false;
    for (int r = 0; r < ROWS; ++r) put_run(r, 0, COLS);
    clearok(curscr, TRUE);
    place_cursor_and_update();
}

void TerminalBackend::present(const Screen& s) {
    bool drawable = active_ && !too_small_;
    if (drawable && !need_full_) {
        // Only the cells that changed go into curses; doupdate then sends only those.
        for (int r = 0; r < ROWS; ++r) {
            const Cell* now = &s.cells[r * COLS];
            Cell* before = &last_[r * COLS];
            int c = 0;
            while (c < COLS) {
                if (now[c] == before[c]) {
                    ++c;
                    continue;
                }
                int start = c;
                while (c < COLS && !(now[c] == before[c])) {
                    before[c] = now[c];
                    ++c;
                }
                put_run(r, start, c - start);
            }
        }
    } else {
        last_ = s.cells;
    }
    cur_row_ = s.cursor_row;
    cur_col_ = s.cursor_col;
    cur_visible_ = s.cursor_visible;
    if (!drawable) {
        need_full_ = true;
        return;
    }
    if (need_full_) {
        // The first frame, or the first after the screen was away: paint all of it.
        need_full_ = false;
        for (int r = 0; r < ROWS; ++r) put_run(r, 0, COLS);
    }
    place_cursor_and_update();
}

void TerminalBackend::check_size() {
    too_small_ = ::LINES < ROWS || ::COLS < COLS;
    if (too_small_) show_small_notice();
}

void TerminalBackend::show_small_notice() {
    show_cursor(false);
    werase(stdscr);
    char now[64];
    std::snprintf(now, sizeof now, "(now %d x %d)", ::COLS, ::LINES);
    const char* lines[] = {"Please make this window larger:", "FitLedger needs 80 x 25 characters.",
                           now};
    for (int i = 0; i < 3 && i < ::LINES; ++i) mvwaddnstr(stdscr, i, 0, lines[i], ::COLS);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    need_full_ = true;
}

void TerminalBackend::start() {
    if (active_) return;
    reset_prog_mode();
    active_ = true;
    g_full_screen = 1;
    cursor_shown_ = -1;
    check_size();
    if (!too_small_) redraw_all();
}

void TerminalBackend::stop() {
    if (!active_) return;
    active_ = false;
    g_full_screen = 0;
    cursor_shown_ = -1;
    endwin();
}

void TerminalBackend::suspend() {
    if (!active_) return;
    def_prog_mode();
    stop();
}

void TerminalBackend::resume() { start(); }

void TerminalBackend::push(KeyCode k) {
    // Keys typed while the screen cannot be seen are not acted upon.
    if (k && !too_small_) pending_.push_back(k);
}

void TerminalBackend::accept(int rc, wint_t ch) {
    if (rc == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            check_size();
            if (!too_small_) {
                redraw_all();
                repainted();  // a picture over the cells goes out again
            }
            return;
        }
        push(translate_curses_key(static_cast<int>(ch), true));
        return;
    }
    if (ch == 27) {
        read_escape();
        return;
    }
    push(translate_curses_key(static_cast<int>(ch), false));
}

// curses has waited the escape delay and matched no key: what follows now, if
// anything, already arrived with the ESC.
void TerminalBackend::read_escape() {
    std::string seq;
    wint_t ch = 0;
    int rc = ERR;  // after the reads: an input that is no part of the sequence, if not ERR
    auto next = [&]() {
        wtimeout(stdscr, 0);
        rc = wget_wch(stdscr, &ch);
        // A second ESC starts a sequence of its own.
        if (rc != OK || ch >= 128 || ch == 27) return false;
        seq.push_back(static_cast<char>(ch));
        rc = ERR;
        return true;
    };
    if (next()) {
        if (seq == "[") {
            while (seq.size() < 16 && next()) {
                if (seq == "[[") continue;  // linux console F1-F5: one more letter
                if (seq.back() >= 0x40 && seq.back() <= 0x7E) break;
            }
        } else if (seq == "O") {
            next();
        }
    }
    for (KeyCode k : keys_after_escape(seq)) push(k);
    if (rc != ERR) accept(rc, ch);
}

bool TerminalBackend::poll(int timeout_ms) {
    if (!active_) {
        if (timeout_ms > 0) napms(timeout_ms);
        return false;
    }
    wint_t ch = 0;
    wtimeout(stdscr, timeout_ms);
    int rc = wget_wch(stdscr, &ch);
    if (rc == ERR) return false;
    accept(rc, ch);
    return true;
}

KeyCode TerminalBackend::read_key() {
    // The wait wakes now and then, so an ending signal that came just before it
    // began is seen within a second; a read that fails at once is a failure.
    constexpr int kWakeMs = 1000;
    while (pending_.empty()) {
        check_end_signal();
        if (!active_) start();
        auto began = std::chrono::steady_clock::now();
        if (poll(kWakeMs)) {
            input_errors_ = 0;
        } else if (std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(kWakeMs / 2)) {
            // Nothing typed for a while.
        } else if (++input_errors_ > 100) {
            // A blocking read that keeps failing: the terminal is gone.
            throw std::runtime_error("the terminal's keyboard input has ended");
        }
    }
    KeyCode k = pending_.front();
    pending_.pop_front();
    return k;
}

bool TerminalBackend::key_waiting() {
    while (pending_.empty() && poll(0)) {
    }
    return !pending_.empty();
}

void TerminalBackend::discard_keys() {
    pending_.clear();
    if (active_) flushinp();
}

void TerminalBackend::idle() {
    if (pending_.empty()) poll(15);
}

void TerminalBackend::beep() {
    if (active_) ::beep();
    else {
        std::fputc('\a', out_);
        std::fflush(out_);
    }
}

void TerminalBackend::console_write(std::string_view text) {
    if (!active_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
        return;
    }
    // The program's own cells first, so the text stays until they change.
    if (&backend() == this) flush();
    int row = std::clamp(cur_row_, 0, ROWS - 1), col = std::clamp(cur_col_, 0, COLS - 1);
    for (char c : text) {
        auto ch = static_cast<unsigned char>(c);
        if (ch == '\a') {
            ::beep();
            continue;
        }
        if (ch == '\n' || ch == '\r') {
            col = 0;
            if (ch == '\n') row = std::min(row + 1, ROWS - 1);
            continue;
        }
        if (!too_small_) {
            cchar_t cell;
            wchar_t w[2] = {glyph_[ch], 0};
            setcchar(&cell, w, video_[0x07], pair_[0x07], nullptr);
            mvwadd_wchnstr(stdscr, row, col, &cell, 1);
        }
        if (++col >= COLS) {
            col = 0;
            row = std::min(row + 1, ROWS - 1);
        }
    }
    if (!too_small_) place_cursor_and_update();
}

void TerminalBackend::show_final(const Screen& s, int last_row) {
    stop();
    std::string text = final_text(s, last_row, depth_, utf8_);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

bool locale_is_utf8() {
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

std::unique_ptr<TerminalBackend> open_backend(const char* term, std::FILE* out, std::FILE* in,
                                              std::string& error) {
    const char* name = term ? term : std::getenv("TERM");
    if (!name || !*name) {
        error = "TERM is not set; FitLedger needs a full-screen terminal (TERM=xterm-256color, for instance).";
        return nullptr;
    }
    SCREEN* scr = newterm(name, out, in);
    if (!scr) {
        error = std::string("FitLedger cannot use the terminal type \"") + name +
                "\": it is unknown here or cannot place the cursor.";
        return nullptr;
    }
    char* cup = tigetstr("cup");
    if (!cup || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(scr);
        error = std::string("The terminal type \"") + name +
                "\" cannot place the cursor; FitLedger needs a full-screen terminal.";
        return nullptr;
    }
    return std::make_unique<TerminalBackend>(scr, out, locale_is_utf8());
}

// ---------------------------------------------------------------- run_on_terminal

TerminalBackend* g_running = nullptr;
int g_tty_fd = -1;
termios g_saved_modes{};
bool g_have_modes = false;
char g_restore[512];
std::size_t g_restore_len = 0;

// What each signal does while FitLedger has the terminal. Fatal ones give the
// terminal back and end at once. Ending ones (a closed window, a polite kill) are
// only noted, so the program keeps unsaved work before it ends. A write past a
// file-size limit or into a closed pipe fails as a write instead of killing.
enum class SignalUse { Fatal, Ending, Ignored };
struct SignalRule {
    int sig;
    SignalUse use;
};
constexpr SignalRule kSignals[] = {
    {SIGINT, SignalUse::Fatal},    {SIGQUIT, SignalUse::Fatal},   {SIGABRT, SignalUse::Fatal},
    {SIGSEGV, SignalUse::Fatal},   {SIGBUS, SignalUse::Fatal},    {SIGFPE, SignalUse::Fatal},
    {SIGILL, SignalUse::Fatal},    {SIGUSR1, SignalUse::Fatal},   {SIGUSR2, SignalUse::Fatal},
    {SIGALRM, SignalUse::Fatal},   {SIGTERM, SignalUse::Ending},  {SIGHUP, SignalUse::Ending},
    {SIGXFSZ, SignalUse::Ignored}, {SIGPIPE, SignalUse::Ignored},
};
struct sigaction g_previous[std::size(kSignals)];

extern "C" void on_fatal_signal(int sig) {
    // Only async-signal-safe calls: bytes prepared in advance and the saved modes.
    if (g_full_screen && g_tty_fd >= 0) {
        ssize_t ignored = ::write(g_tty_fd, g_restore, g_restore_len);
        (void)ignored;
        if (g_have_modes) ::tcsetattr(g_tty_fd, TCSANOW, &g_saved_modes);
    }
    // SA_RESETHAND put the default action back and SA_NODEFER lets it through now.
    ::raise(sig);
}

extern "C" void on_ending_signal(int sig) {
    if (record_end_signal(sig)) return;  // the key wait takes it from here
    // A second one: the program did not get round to ending, so end now.
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    on_fatal_signal(sig);
}

void install_signal_handlers() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction sa{};
        sigemptyset(&sa.sa_mask);
        switch (kSignals[i].use) {
            case SignalUse::Fatal:
                sa.sa_handler = on_fatal_signal;
                sa.sa_flags = SA_RESETHAND | SA_NODEFER;
                break;
            case SignalUse::Ending:
                // No SA_RESTART: the blocking key read returns at once.
                sa.sa_handler = on_ending_signal;
                sa.sa_flags = SA_NODEFER;
                break;
            case SignalUse::Ignored: sa.sa_handler = SIG_IGN; break;
        }
        ::sigaction(kSignals[i].sig, &sa, &g_previous[i]);
    }
}

void remove_signal_handlers() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i].sig, &g_previous[i], nullptr);
}

void restore_at_exit() {
    if (g_running) g_running->stop();
}
}  // namespace

std::unique_ptr<Backend> open_terminal_backend(const char* term, std::FILE* out, std::FILE* in,
                                               std::string& error) {
    return open_backend(term, out, in, error);
}

int run_on_terminal(int (*program)()) {
    std::setlocale(LC_ALL, "");
    // The terminal itself, even when stdin or stdout are redirected.
    std::FILE* tty = std::fopen("/dev/tty", "r+e");
    std::FILE* out = tty ? tty : stdout;
    std::FILE* in = tty ? tty : stdin;
    g_tty_fd = ::isatty(fileno(in)) ? fileno(in) : fileno(out);
    g_have_modes = ::tcgetattr(g_tty_fd, &g_saved_modes) == 0;

    std::string error;
    std::unique_ptr<TerminalBackend> term = open_backend(nullptr, out, in, error);
    if (!term) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (tty) std::fclose(tty);
        return 1;
    }
    std::string restore = term->restore_string();
    g_restore_len = std::min(restore.size(), sizeof g_restore);
    std::memcpy(g_restore, restore.data(), g_restore_len);

    static bool at_exit_registered = false;
    if (!at_exit_registered) {
        std::atexit(restore_at_exit);
        at_exit_registered = true;
    }
    g_running = term.get();
    install_signal_handlers();
    set_backend(term.get());
    // The views' pictures go to the terminal around curses (platform/pixel_display.cpp).
    std::unique_ptr<gfx::Tty> pixel_tty = gfx::make_terminal_tty(out, fileno(in));
    gfx::TerminalDisplay pixel_display(*pixel_tty, term->colour_depth(), term->utf8());
    gfx::set_display(&pixel_display);

    int rc = 0;
    try {
        rc = program();
    } catch (const TerminalGone& gone) {
        rc = 128 + gone.signal;  // ended below by the signal itself
    } catch (const std::exception& e) {
        term->stop();
        std::fprintf(stderr, "fitledger: %s\n", e.what());
        rc = 1;
    } catch (...) {
        term->stop();
        std::fprintf(stderr, "fitledger: unexpected error\n");
        rc = 1;
    }
    term->stop();
    gfx::set_display(nullptr);
    set_backend(nullptr);
    remove_signal_handlers();
    g_running = nullptr;
    term.reset();
    if (tty) std::fclose(tty);
    // A closed window or a kill: the program has kept what it could; now the
    // process ends by that signal, as its parent expects.
    if (int sig = end_signal()) end_by_signal(sig);
    return rc;
}
}  // namespace plat
