// Interim chart side of the shell until chart storage lands.
#include "app/charts.h"
#include "app/shell.h"

namespace app {
void open_charts() {}
void chart_menu() {}
void review_menu() {}
bool refresh_chart_items() { return false; }
void reset_chart_menus() {}
void show_chart_title() {}
void show_chart_title_direct() {}
}  // namespace app
