// The charts side of the shell: opening the Current Chart, the chart menu and
// the review menu.
#pragma once

namespace app {
// Main menu item P: opens the Current Chart, runs the chart menu, then offers to
// save and releases the days.
void open_charts();
void chart_menu();
void review_menu();
// Sets the texts of chart menu items 3 to 5; true when the chart has any record.
bool refresh_chart_items();
// Chart menu texts back to those of a chart without values, after the chart
// state's reset (tests).
void reset_chart_menus();
}  // namespace app
