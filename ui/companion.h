// The companion user guide, started from the U item of the menus.
#pragma once

namespace ui {
// The guide program's name, in the program directory and where it is installed.
inline constexpr const char* GUIDE_PROGRAM = "manual.exe";
// Starts the guide program and gives the screen back as it was; a guide that
// cannot start or lacks its data file gets its message box.
void run_user_guide();
}  // namespace ui
