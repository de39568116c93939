// The desktop, title line and bottom bar, opened and closed together.
#include "ui/areas.h"

#include "ui/colours.h"
#include "ui/messages.h"

namespace ui {
// Stacks three plain windows that together fill 25 rows of 80 columns: title on row 0, desktop on
// rows 1 to 23, bar on row 24. Closing also resets the handles, so no closed window stays
// reachable through the struct.
ScreenAreas open_screen_areas(std::string_view name) {
    ScreenAreas a;
    a.desktop = open_window(plat::WinKind::Plain, 1, 0, 80, 23, colours.desktop, colours.desktop);
    a.title = open_window(plat::WinKind::Plain, 0, 0, 80, 1, colours.title, colours.title);
    a.bottom = open_window(plat::WinKind::Plain, 24, 0, 80, 1, colours.bar, colours.bar);
    plat::wn_putsa(a.title, 0, 0, name, colours.alert);
    return a;
}

void close_screen_areas(ScreenAreas& a) {
    plat::wn_close(a.title);
    plat::wn_close(a.bottom);
    plat::wn_close(a.desktop);
    a = ScreenAreas{};
}
}  // namespace ui
