// The ncursesw terminal backend: draws the cell screen at the terminal's top left,
// reads its keys and gives the terminal back on every way out (signals included).
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/frame_writer.h"
#include "platform/hangup.h"
#include "platform/pixel_output.h"
#include "platform/term_keys.h"
#include "platform/term_style.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace plat {

// ---------------------------------------------------------------- the backend

namespace {
// Set while curses owns the terminal, so a fatal signal knows to give it back.
volatile std::sig_atomic_t g_full_screen = 0;
// A SIGTSTP came while the full screen was up: the key wait stops the program.
volatile std::sig_atomic_t g_stop_asked = 0;
// Ctrl-Z: the key that stops a full-screen program, as the shell's own stop
// character does for other programs (raw mode makes it a key rather than a signal).
constexpr wint_t SUSPEND_CHAR = 0x1A;

class TerminalBackend;
// The backend run_on_terminal installed: the one whose process may stop.
TerminalBackend* g_running = nullptr;
void stop_job();

class TerminalBackend : public Backend {
  public:
    TerminalBackend(SCREEN* scr, std::FILE* out, bool utf8, TerminalOutput output);
    ~TerminalBackend() override;

    void start() override;
    void stop() override;
    void suspend() override;
    void resume() override;
    // Ctrl-Z or SIGTSTP: the terminal given back, the job stopped; when the shell
    // continues it, the program's modes and the whole screen again.
    void stop_for_shell();
    void present(const Screen& s) override;
    KeyCode read_key() override;
    bool key_waiting() override;
    void discard_keys() override;
    bool monochrome() const override { return depth_ == ColourDepth::Mono; }
    void pause_ms(int ms) override { napms(ms); }
    void idle() override;
    void beep() override;
    // A picture was drawn over the terminal: paint every cell again now, unless the
    // frame writer drew it and knows what it left (the next frame sends the difference).
    void redraw() override {
        bool known = picture_ && !raw_since_picture_;
        picture_ = false;
        if (known) return;
        if (active_ && !too_small_) redraw_all();
        else need_full_ = true;
    }
    bool show_picture(const Screen& cells) override;
    void redraw_cells(int row, int col, int count) override {
        if (writer_) writer_->forget_cells(row, col, count);
        else redraw();
    }
    void console_write(std::string_view text) override;
    void show_final(const Screen& s, int last_row) override;

    // The bytes that give the terminal back, for the signal handler.
    std::string restore_string() const;
    bool write_raw(std::string_view bytes) override;
    // For the pixel display, which writes its own colours.
    ColourDepth colour_depth() const { return depth_; }
    bool utf8() const { return utf8_; }

  private:
    void set_up_colours();
    void set_up_glyphs();
    void put_run(int row, int col, int count);
    void redraw_all();
    void show_view();
    void clear_by_curses();
    bool send(std::string_view bytes);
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
    ScreenCells last_{};  // the program's screen as last presented
    // What the terminal is to show: the program's cells, with console text on top
    // until the program changes the cells beneath it.
    Screen view_{};
    ScreenCells drawn_{};  // the curses path: the cells put into stdscr
    int cur_row_ = 0, cur_col_ = 0;
    bool cur_visible_ = false;
    // Frames written by ourselves on ECMA-48 terminals; curses draws them otherwise.
    std::optional<FrameWriter> writer_;
    std::string frame_;
    std::string clear_;  // the terminal's clear-screen string
    std::string bell_;   // its audible bell (bel), empty when it has none
    // Curses clears for the next full frame: it has yet to take up the screen (start,
    // resume), or has a resize or a notice of its own to finish, which would otherwise
    // come out over our frame at its next key read.
    bool curses_clears_ = true;
    // A picture of cells the writer drew covers the program's cells: their frames
    // wait until redraw(). Bytes written around the writer since make it a guess.
    bool picture_ = false, raw_since_picture_ = false;
    std::deque<KeyCode> pending_;
    int input_errors_ = 0;

    // Filled once: attribute -> (video attributes, colour pair, hidden); CP437 -> glyph.
    attr_t video_[256]{};
    short pair_[256]{};
    bool hidden_[256]{};
    std::array<char32_t, 256> glyphs_{};
    wchar_t glyph_[256]{};
};

TerminalBackend::TerminalBackend(SCREEN* scr, std::FILE* out, bool utf8, TerminalOutput output)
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
    // The bell alone: curses would flash the screen where a terminal has none.
    if (const char* bel = terminfo_string("bel")) bell_ = bel;
    if (output == TerminalOutput::Best) {
        if (std::optional<FrameCaps> caps = ecma48_caps(depth_)) {
            termios mode{};
            if (::tcgetattr(fileno(out_), &mode) == 0 && (mode.c_oflag & OPOST) && (mode.c_oflag & ONLCR))
                caps->lf = false;
            caps->lines = ::LINES;
            caps->cols = ::COLS;
            writer_.emplace(*caps, glyphs_, braille_table(utf8_));
            const char* clear = terminfo_string("clear");
            clear_ = clear ? clear : "\x1b[H\x1b[2J";
            // Where the cursor is does not matter to curses, which draws nothing now.
            leaveok(stdscr, TRUE);
        }
    }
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
    glyphs_ = glyph_table(utf8_);
    for (int c = 0; c < 256; ++c) glyph_[c] = static_cast<wchar_t>(glyphs_[c]);
}

std::string TerminalBackend::restore_string() const {
    std::string r;
    auto cap = [&r](const char* name) {
        const char* s = terminfo_string(name);
        if (s) r += s;
        return s != nullptr;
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
        const Cell& c = drawn_[row * COLS + col + i];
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

bool TerminalBackend::send(std::string_view bytes) {
    int fd = fileno(out_);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else {
            // The terminal is gone; the key read finds that out and ends the program.
            return false;
        }
    }
    return true;
}

bool TerminalBackend::write_raw(std::string_view bytes) {
    if (!active_) return false;
    if (writer_) writer_->forget_pen_and_cursor();
    raw_since_picture_ = true;
    return send(bytes);
}

bool TerminalBackend::show_picture(const Screen& cells) {
    if (!writer_ || !active_ || too_small_) return false;
    frame_.clear();
    writer_->picture(cells, frame_);
    picture_ = true;
    raw_since_picture_ = false;
    if (!frame_.empty()) send(frame_);
    return true;
}

// Curses clears the terminal (resuming its modes first when it had ended), with
// the attributes normal, so that nothing is left beyond the 80 x 25 cells.
void TerminalBackend::clear_by_curses() {
    send(writer_->release(false));
    werase(stdscr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    writer_->set_size(::LINES, ::COLS);
    curses_clears_ = false;
}

// Brings the terminal up to date with view_: the changed cells, or all of them
// after need_full_, in one write of our own or through curses.
void TerminalBackend::show_view() {
    bool full = need_full_;
    need_full_ = false;
    if (writer_) {
        frame_.clear();
        if (full && curses_clears_) {
            clear_by_curses();
        } else if (full) {
            // The screen cleared in the same write: nothing left beyond the 80 x 25.
            frame_ = writer_->release(false) + clear_;
            writer_->set_size(::LINES, ::COLS);
        }
        writer_->frame(view_, frame_);
        if (!frame_.empty()) send(frame_);
        return;
    }
    for (int r = 0; r < ROWS; ++r) {
        const Cell* now = &view_.cells[r * COLS];
        Cell* before = &drawn_[r * COLS];
        if (!full && std::memcmp(now, before, sizeof(Cell) * COLS) == 0) continue;
        int c = 0;
        while (c < COLS) {
            if (!full && now[c] == before[c]) {
                ++c;
                continue;
            }
            int start = c;
            while (c < COLS && (full || !(now[c] == before[c]))) {
                before[c] = now[c];
                ++c;
            }
            put_run(r, start, c - start);
        }
    }
    if (full) clearok(curscr, TRUE);
    cur_row_ = view_.cursor_row;
    cur_col_ = view_.cursor_col;
    cur_visible_ = view_.cursor_visible;
    place_cursor_and_update();
}

void TerminalBackend::redraw_all() {
    need_full_ = true;
    picture_ = false;
    show_view();
}

void TerminalBackend::present(const Screen& s) {
    bool drawable = active_ && !too_small_;
    if (need_full_ || !drawable) {
        view_.cells = s.cells;
        last_ = s.cells;
    } else {
        // Only the cells the program changed: console text elsewhere stays.
        for (int r = 0; r < ROWS; ++r) {
            int from = r * COLS;
            if (std::memcmp(&s.cells[from], &last_[from], sizeof(Cell) * COLS) == 0) continue;
            for (int i = from; i < from + COLS; ++i)
                if (!(s.cells[i] == last_[i])) view_.cells[i] = last_[i] = s.cells[i];
        }
    }
    view_.cursor_row = s.cursor_row;
    view_.cursor_col = s.cursor_col;
    view_.cursor_visible = s.cursor_visible;
    if (!drawable) {
        need_full_ = true;
        return;
    }
    if (picture_) return;  // the cells are shown again when the picture ends
    show_view();
}

void TerminalBackend::check_size() {
    too_small_ = ::LINES < ROWS || ::COLS < COLS;
    if (too_small_) show_small_notice();
}

void TerminalBackend::show_small_notice() {
    if (writer_) {
        // Curses may think the cursor hidden already while the writer showed it.
        send(writer_->release(true));
        curs_set(1);
        cursor_shown_ = 1;
    }
    show_cursor(false);
    curses_clears_ = true;
    werase(stdscr);
    char now[64];
    std::snprintf(now, sizeof now, "(now %d x %d)", ::COLS, ::LINES);
    const char* lines[] = {"Please make this window larger:", "FitLedger needs 80 x 25 characters.", now};
    for (int i = 0; i < 3 && i < ::LINES; ++i) mvwaddnstr(stdscr, i, 0, lines[i], ::COLS);
    leaveok(stdscr, TRUE);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    need_full_ = true;
}

void TerminalBackend::start() {
    if (active_) return;
    reset_prog_mode();
    active_ = true;
    curses_clears_ = true;
    g_full_screen = 1;
    cursor_shown_ = -1;
    check_size();
    if (!too_small_) redraw_all();
}

void TerminalBackend::stop() {
    if (!active_) return;
    // Curses believes the attributes are normal and the cursor as it left it.
    if (writer_) send(writer_->release(true));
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

void TerminalBackend::stop_for_shell() {
    g_stop_asked = 0;
    if (!active_ || g_running != this) return;  // a backend of a test does not stop its process
    suspend();
    stop_job();
    resume();
    if (!too_small_) repainted();  // a picture over the cells goes out again
}

void TerminalBackend::push(KeyCode k) {
    // Keys typed while the screen cannot be seen are not acted upon.
    if (k && !too_small_) pending_.push_back(k);
}

void TerminalBackend::accept(int rc, wint_t ch) {
    if (rc == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            curses_clears_ = true;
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
    if (ch == SUSPEND_CHAR) {
        stop_for_shell();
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
    if (g_stop_asked) stop_for_shell();
    if (!active_) {
        if (timeout_ms > 0) napms(timeout_ms);
        return false;
    }
    wint_t ch = 0;
    wtimeout(stdscr, timeout_ms);
    int rc = wget_wch(stdscr, &ch);
    if (g_stop_asked) stop_for_shell();  // the signal that ended the wait
    if (rc == ERR) return false;
    accept(rc, ch);
    return true;
}

KeyCode TerminalBackend::read_key() {
    // The wait wakes now and then, so an ending signal that came just before it
    // began is seen within a second; a read that fails at once is a failure.
    constexpr int WAKE_MS = 1000;
    while (pending_.empty()) {
        check_end_signal();
        if (!active_) start();
        auto began = std::chrono::steady_clock::now();
        if (poll(WAKE_MS)) {
            input_errors_ = 0;
        } else if (std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(WAKE_MS / 2)) {
            // Nothing typed for a while.
        } else if (++input_errors_ > 100) {
            // A blocking read that keeps failing: the terminal is gone, as if
            // its window had been closed, so the changed chart is kept the same way.
            record_end_signal(SIGHUP);
            check_end_signal();
        }
    }
    KeyCode k = pending_.front();
    pending_.pop_front();
    return k;
}

bool TerminalBackend::key_waiting() {
    while (pending_.empty() && poll(0)) {}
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
    if (bell_.empty()) return;
    std::fflush(out_);  // anything curses left in the stream goes first
    send(bell_);
}

void TerminalBackend::console_write(std::string_view text) {
    if (!active_) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
        return;
    }
    // The program's own cells first, so the text stays until they change.
    if (&backend() == this) flush();
    int row = std::clamp(view_.cursor_row, 0, ROWS - 1);
    int col = std::clamp(view_.cursor_col, 0, COLS - 1);
    for (char c : text) {
        auto ch = static_cast<unsigned char>(c);
        if (ch == '\a') {
            beep();
            continue;
        }
        if (ch == '\n' || ch == '\r') {
            col = 0;
            if (ch == '\n') row = std::min(row + 1, ROWS - 1);
            continue;
        }
        view_.cells[row * COLS + col] = Cell{ch, 0x07};
        if (++col >= COLS) {
            col = 0;
            row = std::min(row + 1, ROWS - 1);
        }
    }
    if (!too_small_) show_view();
}

void TerminalBackend::show_final(const Screen& s, int last_row) {
    stop();
    std::string text = final_text(s, last_row, depth_, utf8_);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

// What run_on_terminal says at the end when a stand-in drew the terminal.
std::string g_stand_in_notice;

bool locale_is_utf8() {
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

std::unique_ptr<TerminalBackend> open_backend(const char* term, std::FILE* out, std::FILE* in,
                                              std::string& error, TerminalOutput output) {
    const char* name = term ? term : std::getenv("TERM");
    if (!name || !*name) {
        error =
            "TERM is not set; FitLedger needs a full-screen terminal (TERM=xterm-256color, for instance).";
        return nullptr;
    }
    SCREEN* scr = newterm(name, out, in);
    // A newer terminal reached where its terminfo entry is missing (a server
    // over ssh) still speaks what xterm-256color describes.
    const char* stand_in = scr ? nullptr : terminal_stand_in(name);
    if (stand_in && (scr = newterm(stand_in, out, in)))
        g_stand_in_notice = std::string("fitledger: the terminal type \"") + name +
                            "\" is not known here, so FitLedger drew as for " + stand_in +
                            "; the Debian package ncurses-term has the real one.";
    if (!scr) {
        error = std::string("FitLedger cannot use the terminal type \"") + name +
                "\": it is unknown here or cannot place the cursor. More terminal types come with the "
                "Debian package ncurses-term.";
        return nullptr;
    }
    if (!terminfo_string("cup")) {
        endwin();
        delscreen(scr);
        error = std::string("The terminal type \"") + name +
                "\" cannot place the cursor; FitLedger needs a full-screen terminal.";
        return nullptr;
    }
    return std::make_unique<TerminalBackend>(scr, out, locale_is_utf8(), output);
}

// ---------------------------------------------------------------- run_on_terminal

int g_tty_fd = -1;
termios g_saved_modes{};
bool g_have_modes = false;
char g_restore[512];
std::size_t g_restore_len = 0;

// What each signal does while FitLedger has the terminal. Fatal ones give the
// terminal back and end at once. Ending ones (a closed window, a polite kill) are
// only noted, so the program keeps unsaved work before it ends. A write past a
// file-size limit or into a closed pipe fails as a write instead of killing.
// A stop (SIGTSTP) waits, like an ending one, for the key wait to give the
// terminal back first.
enum class SignalUse { Fatal, Ending, Stop, Ignored };
struct SignalRule {
    int sig;
    SignalUse use;
};
// clang-format off
constexpr SignalRule SIGNALS[] = {
    {SIGINT, SignalUse::Fatal},    {SIGQUIT, SignalUse::Fatal},   {SIGABRT, SignalUse::Fatal},
    {SIGSEGV, SignalUse::Fatal},   {SIGBUS, SignalUse::Fatal},    {SIGFPE, SignalUse::Fatal},
    {SIGILL, SignalUse::Fatal},    {SIGUSR1, SignalUse::Fatal},   {SIGUSR2, SignalUse::Fatal},
    {SIGALRM, SignalUse::Fatal},   {SIGTERM, SignalUse::Ending},  {SIGHUP, SignalUse::Ending},
    {SIGTSTP, SignalUse::Stop},    {SIGXFSZ, SignalUse::Ignored}, {SIGPIPE, SignalUse::Ignored},
};
// clang-format on
struct sigaction g_previous[std::size(SIGNALS)];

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
    default_signal_action(sig);
    on_fatal_signal(sig);
}

// Stops until continued, by SIGTSTP's default action: the process alone, or the
// whole job (async-signal-safe).
void stop_by_default(bool whole_job) {
    struct sigaction dfl {
    }, ours{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, &ours);
    sigset_t only, before;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &only, &before);
    if (whole_job) ::kill(0, SIGTSTP);
    else ::raise(SIGTSTP);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
}

extern "C" void on_stop_signal(int) {
    if (g_full_screen) {
        g_stop_asked = 1;
        return;
    }
    // The terminal is not ours now (a companion program has it, which stops
    // itself): stop with it.
    int saved = errno;
    stop_by_default(false);
    errno = saved;
}

// The whole job stops, as the shell's stop character stops it for programs that
// leave it on: a script that started FitLedger stops too and the shell gets the
// terminal back. Where no shell could continue the job, the system drops the stop
// and FitLedger goes on at once.
void stop_job() { stop_by_default(true); }

void install_signal_handlers() {
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i) {
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        switch (SIGNALS[i].use) {
            case SignalUse::Fatal:
                sa.sa_handler = on_fatal_signal;
                sa.sa_flags = SA_RESETHAND | SA_NODEFER;
                break;
            case SignalUse::Ending:
                // No SA_RESTART: the blocking key read returns at once.
                sa.sa_handler = on_ending_signal;
                sa.sa_flags = SA_NODEFER;
                break;
            case SignalUse::Stop: sa.sa_handler = on_stop_signal; break;
            case SignalUse::Ignored: sa.sa_handler = SIG_IGN; break;
        }
        ::sigaction(SIGNALS[i].sig, &sa, &g_previous[i]);
    }
}

void remove_signal_handlers() {
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i) ::sigaction(SIGNALS[i].sig, &g_previous[i], nullptr);
}

void restore_at_exit() {
    if (g_running) g_running->stop();
}
}  // namespace

const char* terminal_stand_in(std::string_view name) {
    for (std::string_view family : {"kitty", "alacritty", "foot", "wezterm"})
        if (name.starts_with(family) && (name.size() == family.size() || name[family.size()] == '-'))
            return STAND_IN_TERMINAL;
    return name.starts_with("xterm-") && name != STAND_IN_TERMINAL ? STAND_IN_TERMINAL : nullptr;
}

std::unique_ptr<Backend> open_terminal_backend(const char* term, std::FILE* out, std::FILE* in,
                                               std::string& error, TerminalOutput output) {
    return open_backend(term, out, in, error, output);
}

bool write_to_terminal(std::string_view bytes) { return backend().write_raw(bytes); }

int run_on_terminal(int (*program)(), std::string_view no_terminal) {
    // A full screen through a pipe or from a file would be screen codes in a file
    // and the end of input taken for a closed window.
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(no_terminal.size()), no_terminal.data());
        return 1;
    }
    std::setlocale(LC_ALL, "");
    // The controlling terminal itself (standard input and output may be others).
    std::FILE* tty = std::fopen("/dev/tty", "r+e");
    std::FILE* out = tty ? tty : stdout;
    std::FILE* in = tty ? tty : stdin;
    g_tty_fd = ::isatty(fileno(in)) ? fileno(in) : fileno(out);
    g_have_modes = ::tcgetattr(g_tty_fd, &g_saved_modes) == 0;

    std::string error;
    std::unique_ptr<TerminalBackend> term = open_backend(nullptr, out, in, error, TerminalOutput::Best);
    if (!term) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (tty) std::fclose(tty);
        return 1;
    }
    // The guide and other programs started from here draw with the stand-in too.
    if (!g_stand_in_notice.empty()) ::setenv("TERM", STAND_IN_TERMINAL, 1);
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
    if (!g_stand_in_notice.empty()) std::fprintf(stderr, "%s\n", g_stand_in_notice.c_str());
    g_stand_in_notice.clear();
    // A closed window or a kill: the program has kept what it could; now the
    // process ends by that signal, as its parent expects.
    if (int sig = end_signal()) end_by_signal(sig);
    return rc;
}
}  // namespace plat
