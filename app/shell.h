// Program-wide state of the shell and the screens it owns.
#pragma once
#include <memory>

#include "app/areas.h"
#include "chart/model.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace app {
struct ShellState {
    plat::Date today{};
    std::unique_ptr<chart::DayEntry> scratch_day;
    ScreenAreas areas;
};
inline ShellState shell;

// The Current Chart title, padded to 32 characters, at row 0 column 46 in the
// title colour; the direct form writes the cells while dialogs are open.
void show_chart_title();
void show_chart_title_direct();

// The first steps of the shutdown: scratch day released, screen areas closed,
// kit stopped, screen cleared. A fatal end of the program runs them too.
void shutdown_screen();

// Starts the companion user guide and gives the screen back as it was.
void run_user_guide();

// Forgets all program-wide state, for a fresh run (tests).
void reset_program_state();
}  // namespace app
