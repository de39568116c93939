// Terminal backend costs: bytes sent and CPU time for the screen changes a user
// makes most (a menu's highlight bar moving, a dialog opening and closing), with
// TERM=xterm-256color writing into a pipe that is drained and counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/terminal.h"
#include "platform/window.h"

namespace {
struct MenuLine {
    int row;
    const char* text;
};
constexpr MenuLine kItems[] = {
    {3, "P. Personal Charts    "},
    {7, "H.  Help & Information"},
    {8, "U.    User Guide      "},
    {9, "E.    Exit to DOS     "},
};
constexpr std::uint8_t MENU = 0x70, MENU_BORDER = 0x71, BAR = 0x30;
constexpr std::uint8_t HIGHLIGHT = 0x07;  // the menu colour with fg and bg swapped

// A terminal backend on a pipe, with the program's usual background drawn.
struct Rig {
    int rfd = -1;
    std::FILE* out = nullptr;
    std::FILE* in = nullptr;
    std::unique_ptr<plat::Backend> term;
    plat::WindowHandle desk = nullptr, menu = nullptr, bottom = nullptr;

    Rig() {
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
        term = plat::open_terminal_backend("xterm-256color", out, in, error);
        if (!term) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        plat::set_backend(term.get());
        plat::kit_reset();
        plat::clear_screen(0x07);
        plat::kit_start();
        desk = plat::wn_open(plat::WinKind::Plain, 1, 0, 80, 23, 0x11, 0x11);
        bottom = plat::wn_open(plat::WinKind::Plain, 24, 0, 80, 1, BAR, BAR);
        menu = plat::wn_open(plat::WinKind::Bordered, 1, 0, 24, 21, MENU, MENU_BORDER);
        plat::wn_sync(menu, false);
        plat::wn_putsa(menu, 1, 5, "- MAIN MENU -", MENU);
        for (const MenuLine& m : kItems) plat::wn_putsa(menu, m.row, 1, m.text, MENU);
        plat::hide_cursor();
        plat::flush();
        drain();
    }

    ~Rig() {
        plat::kit_stop();
        plat::set_backend(nullptr);
        term.reset();
        plat::kit_reset();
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

    void highlight(int item, std::uint8_t attr) {
        plat::wn_putsa(menu, kItems[item].row, 1, kItems[item].text, attr);
    }
};

// The highlight bar moving between two menu items (H <-> U, a Down/Up), optionally
// with the item's status line rewritten as the menu engine does. The bare move sends
// 114 bytes: 44 text, 14 cursor moves, 42 colour (ncurses sends the fixed xterm-256
// foreground and background as two SGRs per item) and a 14-byte reset that ncurses
// ends every doupdate with. Both the separate SGRs and the reset are ncurses's own:
// it combines colours only through a set_color_pair capability and skips the reset
// only for an xmc#0 entry, and xterm-256color has neither (its live capability
// table cannot be changed through the public API). Text, cursor and colour alone
// already make 100.
void bar_moves(benchmark::State& state, bool with_status) {
    Rig rig;
    static const char* kStatus[] = {"Screen help.  Plus, the benefits of Aerobic Exercise.",
                                    "Topical details.  Factoids.  Navigational help."};
    int current = 1;
    rig.highlight(current, HIGHLIGHT);
    plat::flush();
    rig.drain();
    long bytes = 0;
    for (auto _ : state) {
        int next = current == 1 ? 2 : 1;
        rig.highlight(current, MENU);
        rig.highlight(next, HIGHLIGHT);
        if (with_status) {
            std::string status = kStatus[next - 1];
            status.resize(63, ' ');
            plat::put_text(24, 0, status, BAR);
        }
        plat::flush();
        bytes += rig.drain();
        current = next;
    }
    state.counters["bytes_per_move"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
void BM_MenuBarMove(benchmark::State& state) { bar_moves(state, false); }
BENCHMARK(BM_MenuBarMove);
void BM_MenuBarMoveWithStatus(benchmark::State& state) { bar_moves(state, true); }
BENCHMARK(BM_MenuBarMoveWithStatus);

// The exit confirmation box: a shadowed 35 x 3 window opened, shown, closed, shown.
void BM_DialogOpenClose(benchmark::State& state) {
    Rig rig;
    long open_bytes = 0, close_bytes = 0;
    for (auto _ : state) {
        plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, 10, 20, 35, 3, 0x4F, 0x47);
        plat::wn_putsa(w, 1, 4, " Exit Program? [YES/No] y", 0x4F);
        plat::flush();
        open_bytes += rig.drain();
        plat::wn_close(w);
        plat::flush();
        close_bytes += rig.drain();
    }
    state.counters["open_bytes"] =
        benchmark::Counter(static_cast<double>(open_bytes), benchmark::Counter::kAvgIterations);
    state.counters["close_bytes"] =
        benchmark::Counter(static_cast<double>(close_bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DialogOpenClose);

// A present with nothing changed must send nothing.
void BM_UnchangedFrame(benchmark::State& state) {
    Rig rig;
    long bytes = 0;
    for (auto _ : state) {
        plat::touch();
        plat::flush();
        bytes += rig.drain();
    }
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnchangedFrame);
}  // namespace
