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
#include "platform/headless.h"
#include "platform/terminal.h"
#include "platform/window.h"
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

// What one kind of event cost, summed over its occurrences.
struct Cost {
    long events = 0, bytes = 0, floor = 0, writes = 0, frames = 0;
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

const std::array<char32_t, 256>& glyphs() {
    static const std::array<char32_t, 256> table = [] {
        std::setlocale(LC_ALL, "C.UTF-8");
        return plat::glyph_table(true);
    }();
    return table;
}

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

    void label(const char* name) { next_label_ = name; }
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
        c.bytes += bytes_;
        c.floor += floor_bytes(start_shown_, shown_, looks_, glyphs());
        label_.clear();
    }

    PipeTerminal pipe_;
    plat::FrameWriter looks_{plain_caps(), glyphs()};
    plat::ScreenCells shown_{}, start_shown_{};
    std::string label_, next_label_;
    long frames_ = 0, bytes_ = 0, writes_ = 0;
    double t0_ = 0;
    std::map<std::string, Cost> costs_;
};

const char* const KEY_EVENTS[] = {"main menu bar move", "daily entry screen", "weight dialog open",
                                  "weight dialog close", "Tomorrow"};

// Start-up, the main menu's bar moved round, a blank chart opened; then, again and
// again: the daily entry screen, its weight dialog opened and closed, Tomorrow, back.
std::map<std::string, Cost> run_program_keys(TerminalOutput output, int rounds) {
    std::filesystem::path old_cwd = std::filesystem::current_path();
    char tmpl[] = "/tmp/fitledger-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    std::filesystem::current_path(tmpl);
    plat::HeadlessBackend& keys = plat::default_headless();
    keys.reset();
    app::reset_program_state();
    plat::fail_writes_after(-1);
    plat::set_test_clock(plat::Date{1992, 12, 19}, 9 * 3600);
    std::map<std::string, Cost> costs;
    {
        KeyMeter meter(output);
        plat::set_backend(&meter);
        plat::clear_screen(0x07);
        plat::kit_start();
        ui::set_colours();
        auto label = [&meter](const char* name) {
            return plat::Step::check([&meter, name] { meter.label(name); });
        };
        keys.add(label("start"));
        keys.add("x");
        for (int i = 0; i < rounds; ++i) {
            keys.add(label(KEY_EVENTS[0]));
            keys.add(key::DOWN);
        }
        keys.add(label("open a chart"));
        keys.script({"P", key::RET, key::RET, " "});
        for (int i = 0; i < rounds; ++i) {
            keys.add(label(KEY_EVENTS[1]));
            keys.add(key::RET);
            keys.add(label("item bar"));
            keys.add("1");
            keys.add(label(KEY_EVENTS[2]));
            keys.add(key::RET);
            keys.add(label(KEY_EVENTS[3]));
            keys.add(key::ESC);
            keys.add(label("item bar"));
            keys.add("T");
            keys.add(label(KEY_EVENTS[4]));
            keys.add(key::RET);
            keys.add(label("back to the chart menu"));
            keys.add(key::ESC);
        }
        try {
            app::run_guarded();
        } catch (const plat::KeysExhausted&) {}
        plat::kit_reset();
        plat::set_backend(nullptr);
        costs = meter.costs();
    }
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(tmpl);
    return costs;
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

const bool REGISTERED = [] {
    Instructions::start_dir();
    for (const char* event : KEY_EVENTS) {
        std::string name = std::string("BM_TerminalKey/") + event;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        benchmark::RegisterBenchmark(name.c_str(), BM_TerminalKey, event)->Iterations(1);
    }
    return true;
}();
}  // namespace
