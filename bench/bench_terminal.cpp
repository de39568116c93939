// Terminal backend costs per event: bytes sent, write() calls, CPU time and (under
// callgrind) instructions, for the frame writer and for the curses path on the same
// terminal (TERM=xterm-256color writing into a pipe that is drained and counted).
// Beside the bytes stands each event's floor: the changed cells' characters, one
// cursor move to the first of them and one colour change (a full 256-colour SGR).
//
//   fitledger_bench --benchmark_filter=Terminal          bytes, writes, CPU time
//   valgrind --tool=callgrind fitledger_bench --benchmark_filter=Terminal
//                                                       ... and instructions
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FITLEDGER_CALLGRIND 1
#endif

#include "app/program.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/frame_writer.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/pixel_output.h"
#include "platform/terminal.h"
#include "platform/window.h"
#include "tests/busy_chart.h"
#include "ui/colours.h"

// Every write() of the process to the counted descriptor is counted, curses's too.
namespace {
int g_counted_fd = -1;
long g_writes = 0;
}  // namespace
extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    if (fd == g_counted_fd) ++g_writes;
    return ::syscall(SYS_write, fd, buf, n);
}

namespace {
using plat::TerminalOutput;

// ---------------------------------------------------------------- measuring

// Instructions from callgrind, when the benchmark runs under it: the counts since
// the last zeroing are dumped and read back from the dump file.
struct Instructions {
    static const std::filesystem::path& start_dir() {
        static const std::filesystem::path dir = std::filesystem::current_path();
        return dir;
    }
    static bool available() {
#ifdef FITLEDGER_CALLGRIND
        return RUNNING_ON_VALGRIND;
#else
        return false;
#endif
    }
    static void zero() {
#ifdef FITLEDGER_CALLGRIND
        if (available()) CALLGRIND_ZERO_STATS;
#endif
    }
    static long long read() {
        if (!available()) return 0;
#ifdef FITLEDGER_CALLGRIND
        CALLGRIND_DUMP_STATS;
#endif
        // The newest dump of this process, in the directory the benchmark started in.
        std::string prefix = "callgrind.out." + std::to_string(::getpid()) + ".";
        std::filesystem::path newest;
        long best = -1;
        for (const auto& e : std::filesystem::directory_iterator(start_dir())) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            long n = std::atol(name.c_str() + prefix.size());
            if (n > best) {
                best = n;
                newest = e.path();
            }
        }
        long long total = 0;
        if (std::FILE* f = std::fopen(newest.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "totals: %lld", &total) == 1) break;
            std::fclose(f);
        }
        std::filesystem::remove(newest);
        return total;
    }
};

double thread_cpu_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Bytes of the floor between two screens: the changed cells' characters, one
// absolute cursor move to the first of them and one full colour change.
long floor_bytes(const plat::ScreenCells& before, const plat::ScreenCells& after,
                 const plat::FrameWriter& writer, const std::array<char32_t, 256>& glyphs) {
    long bytes = 0;
    int first = -1;
    for (int i = 0; i < plat::ROWS * plat::COLS; ++i) {
        if (writer.look(before[i]) == writer.look(after[i])) continue;
        if (first < 0) first = i;
        std::string g;
        cp437::append_utf8(g, glyphs[after[i].ch]);
        bytes += static_cast<long>(g.size());
    }
    if (first < 0) return 0;
    plat::CellStyle st = plat::cell_style(after[first].attr, plat::ColourDepth::Full256);
    char seq[64];
    bytes += std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", first / plat::COLS + 1, first % plat::COLS + 1);
    bytes += std::snprintf(seq, sizeof seq, "\x1b[38;5;%d;48;5;%dm", st.fg, st.bg);
    return bytes;
}

// One cell as the tight floor weighs it: the bytes of its character and how it shows.
struct FloorCell {
    int glyph_bytes = 1;
    plat::CellStyle style;
    bool blank = true;  // shows only its background
    bool changed = false;
};

// Bytes of an SGR that takes the pen `from` (unknown: nullptr) to show `to`: the
// parts that change, or a reset and all of `to`, whichever is shorter.
long sgr_bytes(const plat::CellStyle* from, const plat::CellStyle& to, bool blank) {
    auto colour = [](short n) { return 5L + (n >= 100 ? 3 : n >= 10 ? 2 : 1); };  // 38;5;n
    long full = 1 + (to.bold ? 2 : 0) + (to.reverse ? 2 : 0) + (to.blink ? 2 : 0) +
                (blank ? 0 : 1 + colour(to.fg)) + 1 + colour(to.bg);
    if (!from) return 3 + full;
    short from_bg = from->reverse ? from->fg : from->bg, from_fg = from->reverse ? from->bg : from->fg;
    long change = 0;
    auto part = [&change](long n) { change += (change ? 1 : 0) + n; };
    if (from_bg != to.bg) part(colour(to.bg));
    if (!blank) {
        if (from_fg != to.fg) part(colour(to.fg));
        if (from->bold != to.bold) part(to.bold ? 1 : 2);
        if (from->blink != to.blink) part(to.blink ? 1 : 2);
    }
    if (change == 0) return 0;
    return 3 + std::min(change, full);
}

// Bytes of the cheapest cursor move from (row, col) (row -1: unknown) to (r, c) on
// xterm: an absolute move, or along the row (CUF, CUB, BS, CHA, CR), or to the next
// row (CR LF, LF, with a move along it after).
long move_bytes(int row, int col, int r, int c) {
    auto digits = [](int n) { return n >= 10 ? 2L : 1L; };
    auto along = [&digits](int n) {
        return n == 0 ? 0L : n == 1 || n == -1 ? 3L : 3 + digits(n < 0 ? -n : n);
    };
    if (row == r && col == c) return 0;
    long best = 3 + (r > 0 || c > 0 ? digits(r + 1) : 0) + (c > 0 ? 1 + digits(c + 1) : 0);
    if (row == r) {
        best = std::min(best, along(c - col));
        if (col - c >= 1 && col - c <= 2) best = std::min(best, static_cast<long>(col - c));  // BS
        best = std::min(best, c == 0 ? 1L : 3 + digits(c + 1));
    }
    if (row >= 0 && r == row + 1) {
        best = std::min(best, 2 + (c > 0 ? along(c) : 0));        // CR LF
        if (col >= 0) best = std::min(best, 1 + along(c - col));  // LF
    }
    return best;
}

// The tight floor (and in `runs`, how many runs there are): the changed cells'
// characters, and before each run of them the
// cheapest move and colour change from where the last run left the cursor and pen.
// A short gap between runs on one row in the pen's colours may be written again
// instead of moved over, and a long run of blanks erased (ECH) instead of written.
long tight_floor(const std::vector<FloorCell>& cells, int cols, long& runs) {
    auto digits = [](int n) { return n >= 100 ? 3L : n >= 10 ? 2L : 1L; };
    long bytes = 0;
    int row = -1, col = -1;
    plat::CellStyle pen;
    bool pen_known = false;
    auto fits_pen = [&](const FloorCell& f) {
        if (!pen_known) return false;
        if (f.blank) return pen.bg == f.style.bg;
        return pen.fg == f.style.fg && pen.bg == f.style.bg && pen.bold == f.style.bold &&
               pen.blink == f.style.blink;
    };
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        const FloorCell& f = cells[static_cast<std::size_t>(i)];
        if (!f.changed) continue;
        int r = i / cols, c = i % cols;
        if (r != row || c != col) ++runs;
        long move = move_bytes(row, col, r, c);
        if (row == r && c > col && move > 0) {
            bool rewrite = c - col < move;
            for (int k = col; k < c && rewrite; ++k) {
                const FloorCell& g = cells[static_cast<std::size_t>(r * cols + k)];
                rewrite = g.glyph_bytes == 1 && fits_pen(g);
            }
            if (rewrite) move = c - col;
        }
        bytes += move;
        // A run of changed blanks of one background: written, or erased.
        int blanks = 0;
        while (c + blanks < cols && cells[static_cast<std::size_t>(i + blanks)].changed &&
               cells[static_cast<std::size_t>(i + blanks)].blank &&
               cells[static_cast<std::size_t>(i + blanks)].style.bg == f.style.bg)
            ++blanks;
        bytes += sgr_bytes(pen_known ? &pen : nullptr, f.style, f.blank);
        if (!f.blank || !pen_known) pen = f.style;
        else pen.bg = f.style.bg;
        pen_known = true;
        long erase = 3 + digits(blanks) + (c + blanks < cols ? move_bytes(r, c, r, c + blanks) : 0);
        if (blanks > 1 && erase < blanks) {
            bytes += erase;
            i += blanks - 1;
            row = r;
            col = c + blanks;
            continue;
        }
        bytes += f.glyph_bytes;
        row = r;
        col = c + 1;
    }
    return bytes;
}

const std::array<char32_t, 256>& glyphs() {
    static const std::array<char32_t, 256> table = [] {
        std::setlocale(LC_ALL, "C.UTF-8");
        return plat::glyph_table(true);
    }();
    return table;
}

// How a cell looks to a person, for text cells and picture cells alike.
struct Seen {
    char32_t ch = U' ';
    plat::CellStyle style;
    bool blank = true;
    bool operator==(const Seen& o) const {
        if (blank || o.blank) return blank == o.blank && style.bg == o.style.bg;
        return ch == o.ch && style.fg == o.style.fg && style.bg == o.style.bg && style.bold == o.style.bold &&
               style.blink == o.style.blink;
    }
};

std::vector<Seen> seen_of(const plat::ScreenCells& cells) {
    std::vector<Seen> out(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        plat::CellStyle st = plat::cell_style(cells[i].attr, plat::ColourDepth::Full256);
        if (st.reverse) std::swap(st.fg, st.bg);
        st.reverse = false;
        char32_t ch = st.hidden ? U' ' : glyphs()[cells[i].ch];
        out[i] = {ch, st, ch == U' '};
    }
    return out;
}

std::vector<Seen> seen_of(const std::vector<gfx::BrailleCell>& cells) {
    std::vector<Seen> out(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        out[i] = {cells[i].ch, plat::cell_style(cells[i].colour, plat::ColourDepth::Full256),
                  cells[i].ch == U' '};
    return out;
}

// The floor and the tight floor from one look of the terminal to the next.
void seen_floors(const std::vector<Seen>& before, const std::vector<Seen>& after, long& floor, long& tight,
                 long& runs) {
    std::vector<FloorCell> cells(after.size());
    long bytes = 0;
    int first = -1;
    for (std::size_t i = 0; i < after.size(); ++i) {
        std::string g;
        cp437::append_utf8(g, after[i].ch);
        cells[i] = {static_cast<int>(g.size()), after[i].style, after[i].blank, !(before[i] == after[i])};
        if (!cells[i].changed) continue;
        if (first < 0) first = static_cast<int>(i);
        bytes += static_cast<long>(g.size());
    }
    floor = tight = runs = 0;
    if (first < 0) return;
    const plat::CellStyle& st = after[static_cast<std::size_t>(first)].style;
    char seq[64];
    bytes += std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", first / plat::COLS + 1, first % plat::COLS + 1);
    bytes += std::snprintf(seq, sizeof seq, "\x1b[38;5;%d;48;5;%dm", st.fg, st.bg);
    floor = bytes;
    tight = tight_floor(cells, plat::COLS, runs);
}

// What one kind of event cost, summed over its occurrences.
struct Cost {
    long events = 0, bytes = 0, floor = 0, tight = 0, runs = 0, writes = 0, frames = 0;
    long long instructions = 0;
    double cpu_ns = 0;

    void report(benchmark::State& state, const char* prefix = "") const {
        auto avg = [&](double v) { return events ? v / static_cast<double>(events) : 0.0; };
        std::string p = prefix;
        state.counters[p + "bytes"] = avg(static_cast<double>(bytes));
        if (p != "curses_") {
            state.counters[p + "floor"] = avg(static_cast<double>(floor));
            state.counters[p + "x_floor"] =
                floor ? static_cast<double>(bytes) / static_cast<double>(floor) : 0;
            if (tight) {
                state.counters[p + "runs"] = avg(static_cast<double>(runs));
                state.counters[p + "tight"] = avg(static_cast<double>(tight));
                state.counters[p + "x_tight"] = static_cast<double>(bytes) / static_cast<double>(tight);
            }
        }
        state.counters[p + "writes/frame"] =
            frames ? static_cast<double>(writes) / static_cast<double>(frames) : 0;
        state.counters[p + "us"] = avg(cpu_ns) / 1000;
        if (Instructions::available())
            state.counters[p + "kinstr"] = avg(static_cast<double>(instructions)) / 1000;
    }
};

// A terminal backend for xterm-256color on a pipe.
struct PipeTerminal {
    int rfd = -1;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    std::unique_ptr<plat::Backend> term;

    explicit PipeTerminal(TerminalOutput output) {
        std::setlocale(LC_ALL, "C.UTF-8");
        ::setenv("LINES", "25", 1);
        ::setenv("COLUMNS", "80", 1);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
        ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        rfd = fds[0];
        out = ::fdopen(fds[1], "w");
        in = std::fopen("/dev/null", "r");
        std::string error;
        term = plat::open_terminal_backend("xterm-256color", out, in, error, output);
        if (!term) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        g_counted_fd = fds[1];
    }
    ~PipeTerminal() {
        term.reset();
        g_counted_fd = -1;
        std::fclose(out);
        std::fclose(in);
        drain();
        ::close(rfd);
    }
    // Bytes the terminal was sent since the last call.
    long drain() {
        long total = 0;
        char buf[65536];
        for (ssize_t n; (n = ::read(rfd, buf, sizeof buf)) > 0;) total += n;
        return total;
    }
};

plat::FrameCaps plain_caps() {
    plat::FrameCaps caps;
    return caps;
}

// ---------------------------------------------------------------- window-kit events

struct MenuLine {
    int row;
    const char* text;
};
constexpr MenuLine ITEMS[] = {
    {3, "P. Personal Charts    "},
    {7, "H.  Help & Information"},
    {8, "U.    User Guide      "},
    {9, "E.    Exit to DOS     "},
};
constexpr std::uint8_t MENU = 0x70, MENU_BORDER = 0x71, BAR = 0x30;
constexpr std::uint8_t HIGHLIGHT = 0x07;  // the menu colour with fg and bg swapped

// A terminal backend on a pipe, with the program's usual background drawn.
struct Rig {
    PipeTerminal pipe;
    plat::FrameWriter looks{plain_caps(), glyphs()};
    plat::ScreenCells before{};
    plat::WindowHandle desk = nullptr, menu = nullptr, bottom = nullptr;

    explicit Rig(TerminalOutput output) : pipe(output) {
        plat::set_backend(pipe.term.get());
        plat::kit_reset();
        plat::clear_screen(0x07);
        plat::kit_start();
        desk = plat::wn_open(plat::WinKind::Plain, 1, 0, 80, 23, 0x11, 0x11);
        bottom = plat::wn_open(plat::WinKind::Plain, 24, 0, 80, 1, BAR, BAR);
        menu = plat::wn_open(plat::WinKind::Bordered, 1, 0, 24, 21, MENU, MENU_BORDER);
        plat::wn_sync(menu, false);
        plat::wn_putsa(menu, 1, 5, "- MAIN MENU -", MENU);
        for (const MenuLine& m : ITEMS) plat::wn_putsa(menu, m.row, 1, m.text, MENU);
        plat::hide_cursor();
        plat::flush();
        pipe.drain();
        before = plat::screen().cells;
    }
    ~Rig() {
        plat::kit_stop();
        plat::set_backend(nullptr);
        pipe.term.reset();
        plat::kit_reset();
    }

    void highlight(int item, std::uint8_t attr) {
        plat::wn_putsa(menu, ITEMS[item].row, 1, ITEMS[item].text, attr);
    }

    // Shows what the event drew and adds its cost.
    template <typename Draw>
    void event(Cost& cost, Draw draw) {
        long writes = g_writes;
        Instructions::zero();
        double t0 = thread_cpu_ns();
        draw();
        plat::flush();
        cost.cpu_ns += thread_cpu_ns() - t0;
        cost.instructions += Instructions::read();
        cost.writes += g_writes - writes;
        ++cost.frames;
        ++cost.events;
        cost.bytes += pipe.drain();
        cost.floor += floor_bytes(before, plat::screen().cells, looks, glyphs());
        before = plat::screen().cells;
    }
};

TerminalOutput output_of(const benchmark::State& state) {
    return state.range(0) ? TerminalOutput::Curses : TerminalOutput::Best;
}

// The highlight bar moving between two menu items (H <-> U, a Down/Up), optionally
// with the item's status line rewritten as the menu engine does.
void bar_moves(benchmark::State& state, bool with_status) {
    Rig rig(output_of(state));
    static const char* STATUS[] = {"Screen help.  Plus, the benefits of Aerobic Exercise.",
                                   "Topical details.  Factoids.  Navigational help."};
    int current = 1;
    Cost warm_up, cost;
    rig.event(warm_up, [&] { rig.highlight(current, HIGHLIGHT); });
    for (auto _ : state) {
        int next = current == 1 ? 2 : 1;
        rig.event(cost, [&] {
            rig.highlight(current, MENU);
            rig.highlight(next, HIGHLIGHT);
            if (with_status) {
                std::string status = STATUS[next - 1];
                status.resize(63, ' ');
                plat::put_text(24, 0, status, BAR);
            }
        });
        current = next;
    }
    cost.report(state);
}
void BM_TerminalBarMove(benchmark::State& state) { bar_moves(state, false); }
BENCHMARK(BM_TerminalBarMove)->ArgName("curses")->Arg(0)->Arg(1);
void BM_TerminalBarMoveWithStatus(benchmark::State& state) { bar_moves(state, true); }
BENCHMARK(BM_TerminalBarMoveWithStatus)->ArgName("curses")->Arg(0)->Arg(1);

// The exit confirmation box: a shadowed 35 x 3 window opened and shown, closed and shown.
void BM_TerminalDialogOpenClose(benchmark::State& state) {
    Rig rig(output_of(state));
    Cost open, close;
    for (auto _ : state) {
        plat::WindowHandle w = nullptr;
        rig.event(open, [&] {
            w = plat::wn_open(plat::WinKind::Shadow, 10, 20, 35, 3, 0x4F, 0x47);
            plat::wn_putsa(w, 1, 4, " Exit Program? [YES/No] y", 0x4F);
        });
        rig.event(close, [&] { plat::wn_close(w); });
    }
    open.report(state, "");
    close.report(state, "close_");
}
BENCHMARK(BM_TerminalDialogOpenClose)->ArgName("curses")->Arg(0)->Arg(1);

// A present with nothing changed must send nothing.
void BM_TerminalUnchangedFrame(benchmark::State& state) {
    Rig rig(output_of(state));
    Cost cost;
    for (auto _ : state) rig.event(cost, [] { plat::touch(); });
    cost.report(state);
}
BENCHMARK(BM_TerminalUnchangedFrame)->ArgName("curses")->Arg(0)->Arg(1);

// ---------------------------------------------------------------- program keys

// The real program on scripted keys, each key one event: the program's own work
// and its frame, shown on the terminal backend.
class KeyMeter : public plat::Backend {
  public:
    explicit KeyMeter(TerminalOutput output) : pipe_(output) {}

    void present(const plat::Screen& s) override {
        pipe_.term->present(s);
        ++frames_;
        bytes_ += pipe_.drain();
        shown_ = s.cells;
    }
    KeyCode read_key() override {
        finish();
        KeyCode k = keys().read_key();  // runs the label checks before the key
        label_ = next_label_;
        start_shown_ = shown_;
        frames_ = 0;
        bytes_ = 0;
        writes_ = g_writes;
        Instructions::zero();
        t0_ = thread_cpu_ns();
        return k;
    }
    bool key_waiting() override { return keys().key_waiting(); }
    void discard_keys() override { keys().discard_keys(); }
    bool monochrome() const override { return false; }
    void pause_ms(int ms) override { keys().pause_ms(ms); }
    void console_write(std::string_view t) override { pipe_.term->console_write(t); }
    void show_final(const plat::Screen& s, int last_row) override { keys().show_final(s, last_row); }
    void redraw() override { pipe_.term->redraw(); }
    void redraw_cells(int row, int col, int count) override { pipe_.term->redraw_cells(row, col, count); }
    bool write_raw(std::string_view b) override { return pipe_.term->write_raw(b); }
    bool show_picture(const plat::Screen& cells) override { return pipe_.term->show_picture(cells); }

    void label(const char* name) { next_label_ = name; }
    // A picture went out (the views): a frame of its own, and its floors.
    void picture_frame(long floor, long tight) {
        ++frames_;
        picture_floor_ += floor;
        picture_tight_ += tight;
    }
    std::FILE* out() const { return pipe_.out; }
    const std::map<std::string, Cost>& costs() const { return costs_; }

  private:
    static plat::HeadlessBackend& keys() { return plat::default_headless(); }
    void finish() {
        if (label_.empty()) return;
        double cpu = thread_cpu_ns() - t0_;
        long long instructions = Instructions::read();
        Cost& c = costs_[label_];
        ++c.events;
        c.cpu_ns += cpu;
        c.instructions += instructions;
        c.frames += frames_;
        c.writes += g_writes - writes_;
        c.bytes += bytes_ + pipe_.drain();
        c.floor += floor_bytes(start_shown_, shown_, looks_, glyphs()) + picture_floor_;
        long floor = 0, tight = 0, runs = 0;
        seen_floors(seen_of(start_shown_), seen_of(shown_), floor, tight, runs);
        c.tight += tight + picture_tight_;
        c.runs += runs;
        picture_floor_ = picture_tight_ = 0;
        label_.clear();
    }

    PipeTerminal pipe_;
    plat::FrameWriter looks_{plain_caps(), glyphs()};
    plat::ScreenCells shown_{}, start_shown_{};
    std::string label_, next_label_;
    long frames_ = 0, bytes_ = 0, writes_ = 0, picture_floor_ = 0, picture_tight_ = 0;
    double t0_ = 0;
    std::map<std::string, Cost> costs_;
};

const char* const KEY_EVENTS[] = {"main menu bar move", "daily entry screen", "weight dialog open",
                                  "weight dialog close", "Tomorrow"};

// Start-up, the main menu's bar moved round, a blank chart opened; then, again and
// again: the daily entry screen, its weight dialog opened and closed, Tomorrow, back.
// A run of the program from start-up on a metered terminal, in a temporary current
// directory (holding the sample chart when asked), on 19 December 1992 at 09:00.
struct ProgramRun {
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::string dir = "/tmp/fitledger-bench-XXXXXX";

    explicit ProgramRun(bool sample) {
        if (!::mkdtemp(dir.data())) std::abort();
        std::filesystem::current_path(dir);
        if (sample && !testing_support::copy_sample_chart()) {
            std::fprintf(stderr, "no sample.cht in %s/progfiles: build the program files first\n",
                         FITLEDGER_BUILD_DIR);
            std::abort();
        }
        plat::default_headless().reset();
        app::reset_program_state();
        gfx::reset();
        plat::fail_writes_after(-1);
        plat::set_test_clock(plat::Date{1992, 12, 19}, 9 * 3600);
    }
    ~ProgramRun() {
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
    // The program on `meter` until the scripted keys are used up.
    static void run(KeyMeter& meter) {
        plat::set_backend(&meter);
        plat::clear_screen(0x07);
        plat::kit_start();
        ui::set_colours();
        try {
            app::run_guarded();
        } catch (const plat::KeysExhausted&) {}
        plat::kit_reset();
        plat::set_backend(nullptr);
    }
};

// A step that names the event the next key makes.
plat::Step label(KeyMeter& meter, const char* name) {
    return plat::Step::check([&meter, name] { meter.label(name); });
}

// The key `k`, its cost counted as event `name`.
void add_key(KeyMeter& meter, const char* name, const plat::Step& k) {
    plat::default_headless().add(label(meter, name));
    plat::default_headless().add(k);
}

std::map<std::string, Cost> run_program_keys(TerminalOutput output, int rounds) {
    ProgramRun program(false);
    plat::HeadlessBackend& keys = plat::default_headless();
    KeyMeter meter(output);
    add_key(meter, "start", "x");
    for (int i = 0; i < rounds; ++i) {
        add_key(meter, KEY_EVENTS[0], key::DOWN);
    }
    keys.add(label(meter, "open a chart"));
    keys.script({"P", key::RET, key::RET, " "});
    for (int i = 0; i < rounds; ++i) {
        add_key(meter, KEY_EVENTS[1], key::RET);
        add_key(meter, "item bar", "1");
        add_key(meter, KEY_EVENTS[2], key::RET);
        add_key(meter, KEY_EVENTS[3], key::ESC);
        add_key(meter, "item bar", "T");
        add_key(meter, KEY_EVENTS[4], key::RET);
        add_key(meter, "back to the chart menu", key::ESC);
    }
    ProgramRun::run(meter);
    return meter.costs();
}

void BM_TerminalKey(benchmark::State& state, const char* event) {
    std::map<std::string, Cost> writer, curses;
    for (auto _ : state) {
        writer = run_program_keys(TerminalOutput::Best, 8);
        curses = run_program_keys(TerminalOutput::Curses, 8);
    }
    const Cost& w = writer[event];
    const Cost& c = curses[event];
    w.report(state);
    c.report(state, "curses_");
    if (c.cpu_ns > 0) state.counters["cpu_saved_%"] = 100 * (1 - w.cpu_ns / c.cpu_ns);
    if (c.instructions > 0)
        state.counters["instr_saved_%"] =
            100 * (1 - static_cast<double>(w.instructions) / static_cast<double>(c.instructions));
}

// ---------------------------------------------------------------- the sample chart

// The views' pictures on the bench's terminal, each frame counted with its floors
// against what the terminal showed before it; beside it, the same frame's size
// as kitty and sixel data.
struct MeteredDisplay : gfx::Display {
    KeyMeter& meter;
    std::unique_ptr<gfx::Tty> tty;
    gfx::TerminalDisplay display;
    std::vector<Seen> shown;  // the picture shown; empty: the text screen
    long frames = 0, kitty = 0, sixel = 0, kitty_first = 0, sixel_first = 0;

    MeteredDisplay(KeyMeter& m, int in_fd)
        : meter(m),
          tty(gfx::make_terminal_tty(m.out(), in_fd)),
          display(*tty, plat::ColourDepth::Full256, true) {}
    gfx::DisplayKind probe() override { return display.probe(); }
    void show(const gfx::Framebuffer& fb) override {
        display.show(fb);
        std::vector<Seen> now = seen_of(gfx::braille_cells(fb));
        long floor = 0, tight = 0, runs = 0;
        seen_floors(shown.empty() ? seen_of(plat::screen().cells) : shown, now, floor, tight, runs);
        shown = std::move(now);
        meter.picture_frame(floor, tight);
        long k = static_cast<long>(gfx::kitty_frame(fb, 1).size());
        long x = static_cast<long>(gfx::sixel_frame(fb, gfx::WIDTH, gfx::HEIGHT).size());
        if (frames++ == 0) {
            kitty_first = k;
            sixel_first = x;
        }
        kitty += k;
        sixel += x;
    }
    void end() override {
        display.end();
        shown.clear();
    }
};

const char* const SAMPLE_EVENTS[] = {"chart menu open", "Tomorrow (sample)", "review Page Down",
                                     "views menu first open", "braille pan"};
constexpr int SAMPLE_PANS = 40;

struct SampleRun {
    std::map<std::string, Cost> costs;
    double kitty_per_frame = 0, sixel_per_frame = 0;
    long kitty_first = 0, sixel_first = 0;  // the view's first frame
};

// The first run with the sample chart (366 days) on the day the program is used:
// its chart menu opened, Tomorrow in the daily entry screen, Page Down in the
// aerobic overview, the views menu opened and the detailed days panned through.
SampleRun run_sample_keys(TerminalOutput output, int rounds) {
    ProgramRun program(true);
    plat::HeadlessBackend& keys = plat::default_headless();
    KeyMeter meter(output);
    std::FILE* no_input = std::fopen("/dev/null", "r");
    MeteredDisplay display(meter, fileno(no_input));
    gfx::set_display(&display);
    keys.add(label(meter, "start"));
    keys.script({"x", "P", key::RET, key::RET});
    add_key(meter, SAMPLE_EVENTS[0], " ");  // the goal display ends
    for (int i = 0; i < rounds; ++i) {
        keys.add(label(meter, "other"));
        keys.script({"1", key::RET, "T"});
        add_key(meter, SAMPLE_EVENTS[1], key::RET);
        keys.add(label(meter, "other"));
        keys.script({key::ESC, "2", key::RET, "2", key::RET, key::HOME, key::PGDN});
        add_key(meter, SAMPLE_EVENTS[2], key::PGDN);
        keys.add(label(meter, "other"));
        keys.script({key::ESC, key::ESC});
    }
    keys.script({"3"});
    add_key(meter, SAMPLE_EVENTS[3], key::RET);
    keys.add(label(meter, "other"));
    keys.script({"3", key::RET});
    for (int i = 0; i < SAMPLE_PANS; ++i) {
        add_key(meter, SAMPLE_EVENTS[4], i < SAMPLE_PANS / 2 ? key::RIGHT : key::LEFT);
    }
    keys.add(label(meter, "other"));
    keys.script({key::ESC, key::ESC});
    ProgramRun::run(meter);
    gfx::set_display(nullptr);
    gfx::reset();
    std::fclose(no_input);
    SampleRun run;
    run.costs = meter.costs();
    if (display.frames) {
        run.kitty_per_frame = static_cast<double>(display.kitty) / static_cast<double>(display.frames);
        run.sixel_per_frame = static_cast<double>(display.sixel) / static_cast<double>(display.frames);
        run.kitty_first = display.kitty_first;
        run.sixel_first = display.sixel_first;
    }
    return run;
}

// The targets: bytes at most `ratio` times the floor, or where the changes are too
// scattered for that, `tight_ratio` times the tight floor (0: none); frames per
// event (0: none); bytes at most `bytes` (0: none).
struct Target {
    const char* event;
    double ratio, tight_ratio;
    long frames;
    long bytes;
};
constexpr Target SAMPLE_TARGETS[] = {
    {"chart menu open", 1.3, 0, 1, 0},
    {"Tomorrow (sample)", 1.3, 1.1, 1, 0},
    {"review Page Down", 1.3, 1.1, 1, 0},
    {"views menu first open", 0, 1.1, 1, 0},  // no repaint of the whole screen for the query
    {"braille pan", 0, 0, 1, 5000},
};

void BM_TerminalSample(benchmark::State& state, const char* event) {
    SampleRun writer, curses;
    for (auto _ : state) {
        writer = run_sample_keys(TerminalOutput::Best, 4);
        curses = run_sample_keys(TerminalOutput::Curses, 4);
    }
    const Cost& w = writer.costs[event];
    w.report(state);
    curses.costs[event].report(state, "curses_");
    for (const Target& t : SAMPLE_TARGETS) {
        if (std::string(t.event) != event) continue;
        if (t.ratio > 0) state.counters["target_x_floor"] = t.ratio;
        if (t.tight_ratio > 0) state.counters["target_x_tight"] = t.tight_ratio;
        if (t.frames > 0) state.counters["target_frames"] = static_cast<double>(t.frames);
        if (t.bytes > 0) state.counters["target_bytes"] = static_cast<double>(t.bytes);
    }
    state.counters["frames"] = w.events ? static_cast<double>(w.frames) / static_cast<double>(w.events) : 0;
    if (std::string(event) == "braille pan") {
        state.counters["kitty_bytes/frame"] = writer.kitty_per_frame;
        state.counters["sixel_bytes/frame"] = writer.sixel_per_frame;
        state.counters["kitty_first_frame"] = static_cast<double>(writer.kitty_first);
        state.counters["sixel_first_frame"] = static_cast<double>(writer.sixel_first);
        state.counters["target_kitty_bytes"] = 8000;
    }
}

const bool REGISTERED = [] {
    Instructions::start_dir();
    for (const char* event : KEY_EVENTS) {
        std::string name = std::string("BM_TerminalKey/") + event;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        benchmark::RegisterBenchmark(name.c_str(), BM_TerminalKey, event)->Iterations(1);
    }
    for (const char* event : SAMPLE_EVENTS) {
        std::string name = std::string("BM_TerminalSample/") + event;
        for (char& ch : name)
            if (ch == ' ' || ch == '(' || ch == ')') ch = '_';
        benchmark::RegisterBenchmark(name.c_str(), BM_TerminalSample, event)->Iterations(1);
    }
    return true;
}();
}  // namespace
