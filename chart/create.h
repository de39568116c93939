// Making a new chart: a directory entry, an empty chart in memory, its file.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace chart {
// The chart made when there is none to open, and in a new Data Directory.
inline constexpr const char* BLANK_CHART_TITLE = "**Blank Chart Created**";

// Creates a chart with `title` for `year` without a dialog (first run, blank
// chart at opening, a new Data Directory): the chart held before is offered for
// saving and released, the new one becomes the Current Chart and its settings,
// chart and directory files are written. False (message 4) when twenty charts
// exist already, and false when the chart held before could not be saved (it
// stays current with its changes). The manager's " Create Personal Chart " dialog asks for the
// title and year and then comes here.
bool create_chart(std::string_view title, int year);
// The file of a chart just created with `title` for `year`, nothing in it yet.
std::vector<std::uint8_t> fresh_chart_image(std::string_view title, int year);
}  // namespace chart
