// The three areas under every full screen of the program and of its user
// guide: the desktop, the title line and the bottom bar.
#pragma once
#include <string_view>

#include "platform/window.h"

namespace ui {
struct ScreenAreas {
    plat::WindowHandle title = nullptr, desktop = nullptr, bottom = nullptr;
};

// The program's own, open from start-up to shutdown.
inline ScreenAreas areas;

// Opens them in the program's colours (each one, after the memory message, may
// be null) with `name` in the alert colour at the start of the title line.
ScreenAreas open_screen_areas(std::string_view name);
// Closes them and forgets their handles.
void close_screen_areas(ScreenAreas& areas);
}  // namespace ui
