// "The Current Settings": the chart options, switched one step at a time.
#pragma once

namespace app {
// Chart menu item 8: runs the options menu until R or ESC. Switched options
// act at once; S writes them to the settings file.
void chart_options();
}  // namespace app
