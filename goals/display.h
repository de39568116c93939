// The goal display: the goal weight and the nine goal statements of the
// Current Chart, shown in a window the caller owns.
#pragma once
#include "platform/window.h"

namespace goals {
void show_goal_display(plat::WindowHandle w);
}  // namespace goals
