// Opening the Current Chart from the main menu, the first run included.
#pragma once

namespace app {
// Makes a chart current and loads it: on a first run through the Data
// Directory set-up and the sample chart, otherwise from the settings and
// directory files, with the goal display when the chart asks for it; a first
// run without a sample chart makes a blank one. Returns 0. A cancelled or
// failed set-up ends the program with exit code 1, a sample that cannot be
// copied with 2.
// The chart opened holds the lock of its Data Directory (see lock_data_directory),
// and kept unsaved changes of it are offered back.
int open_current_chart(int year);
// What open_current_chart returns when another FitLedger holds the Data
// Directory (after its message box); nothing has been opened or written.
inline constexpr int CHARTS_IN_USE = 2;
}  // namespace app
