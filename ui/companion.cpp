// Starting the companion user guide: its process, its errors, the screen back.
#include "ui/companion.h"

#include <cerrno>

#include "platform/dos.h"
#include "platform/progdir.h"
#include "platform/screen.h"
#include "ui/messages.h"

namespace ui {
void run_user_guide() {
    plat::ScreenCells saved = plat::save_screen();
    // The installed guide program, else the copy in the program directory.
    const std::string guide =
        plat::installed_file(GUIDE_PROGRAM, plat::Installed::Program).value_or(GUIDE_PROGRAM);
    plat::LaunchResult r = plat::run_program(guide, {"BRISKO"});
    if (!r.started) {
        launch_failed(r.error == ENOENT   ? LaunchFailure::NoProgram
                      : r.error == ENOMEM ? LaunchFailure::NoMemory
                                          : LaunchFailure::NoDataFile);
    } else if (r.exit_code == 1) {  // the guide found its data file missing or damaged
        launch_failed(LaunchFailure::NoDataFile);
    }
    plat::restore_screen(saved);
}
}  // namespace ui
