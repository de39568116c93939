// Start-up and shutdown of the whole program.
#include "app/program.h"

#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/window.h"

namespace app {

int run_program() {
    plat::clear_screen(0x07);
    plat::kit_start();
    plat::WindowHandle title = plat::wn_open(plat::WinKind::Plain, 0, 0, 80, 1, 0x3E, 0x3E);
    plat::WindowHandle desk = plat::wn_open(plat::WinKind::Plain, 1, 0, 80, 23, 0x11, 0x11);
    plat::WindowHandle bottom = plat::wn_open(plat::WinKind::Plain, 24, 0, 80, 1, 0x30, 0x30);
    plat::wn_putsa(title, 0, 0, " FitLedger v1.00 ", 0x4F);
    plat::hide_cursor();
    plat::wait_key();
    plat::wn_close(title);
    plat::wn_close(bottom);
    plat::wn_close(desk);
    plat::kit_stop();
    return 0;
}

namespace {
int guarded_run() {
    try {
        return run_program();
    } catch (const ProgramExit& e) {
        plat::kit_stop();
        return e.code;
    }
}
}  // namespace

int main_entry() { return plat::run_on_terminal(&guarded_run); }
}  // namespace app
