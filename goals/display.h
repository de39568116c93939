// The goal display: the goal weight and the nine goal statements of the
// Current Chart, shown in a window the caller owns; and the goals help.
#pragma once
#include "platform/window.h"

namespace goals {
void show_goal_display(plat::WindowHandle w);
// The goals menu's page of advice beside the menu; returns after a key.
void show_goals_help();
}  // namespace goals
