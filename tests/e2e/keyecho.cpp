// keyecho: a small program on the terminal backend for the end-to-end tests. It
// draws a shadowed window through the window kit and logs the name of every key
// typed ("#3 HOME"); 'q' ends it and leaves one line on the console. The other
// ways out are there to be tried too: 'E' throws, 'X' calls exit(3).
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/keys.h"
#include "platform/terminal.h"
#include "platform/window.h"

namespace {
constexpr int LOG_WIDTH = 48;

int run() {
    plat::clear_screen(0x07);
    plat::kit_start();
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, 3, 10, LOG_WIDTH, 4, 0x1F, 0x1E);
    plat::wn_title(w, " Keys ");
    plat::wn_puts(w, 0, 1, "Type keys; q ends.");
    plat::hide_cursor();
    std::string log;
    for (int n = 1;; ++n) {
        KeyCode k = plat::wait_key();
        if (k == key::from_char('q')) break;
        if (k == key::from_char('E')) throw std::runtime_error("keyecho was told to fail");
        if (k == key::from_char('X')) std::exit(3);
        char buf[16];
        log += " #" + std::to_string(n) + " " + key::name(k, buf);
        if (log.size() > LOG_WIDTH) log.erase(0, log.size() - LOG_WIDTH);
        std::string row = log;
        row.resize(LOG_WIDTH, ' ');
        plat::wn_puts(w, 2, 0, row);
        plat::hide_cursor();
    }
    plat::wn_close(w);
    plat::kit_stop();
    plat::clear_screen(0x07);
    plat::put_text(0, 2, "keyecho done", 0x0A);
    plat::backend().show_final(plat::screen(), 0);
    return 0;
}
}  // namespace

int main() { return plat::run_on_terminal(&run, "keyecho: needs a terminal"); }
