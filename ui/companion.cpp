// Starting the companion user guide: its process, its errors, the screen back.
#include "ui/companion.h"

#include <cerrno>

#include "platform/dos.h"
#include "platform/screen.h"
#include "ui/messages.h"

namespace ui {
void run_user_guide() {
    plat::ScreenCells saved = plat::save_screen();
    plat::LaunchResult r = plat::run_program(GUIDE_PROGRAM, {"BRISKO"});
    if (!r.started) {
        launch_failed(r.error == ENOENT ? 2 : r.error == ENOMEM ? 12 : r.error);
    } else if (r.exit_code == 1) {
        launch_failed(-1);
    }
    plat::restore_screen(saved);
}
}  // namespace ui
