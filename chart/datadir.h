// The Data Directory: the free-space test and the first-run set-up dialog.
#pragma once
#include <cstdint>
#include <string>

namespace chart {

// Free space a Data Directory being set up or made needs, and a new chart.
constexpr std::uint64_t DATA_DIRECTORY_SPACE = 45678;
constexpr std::uint64_t NEW_CHART_SPACE = 4500;
// Widths the set-up keeps: the stored path, and the current directory it starts from.
constexpr std::size_t DATA_PATH_WIDTH = 47;
constexpr std::size_t CURRENT_DIR_WIDTH = 39;

// Free bytes on the file system holding `path`; when that cannot be told,
// message 6 and 1.
std::uint64_t free_space(const std::string& path);
// True when the file system of `path` has more than `bytes` free.
bool enough_space(std::uint64_t bytes, const std::string& path);

// The first-run dialog: proposes "<current directory>/CHARTS", makes the
// directory the user accepts and writes the settings and an empty directory
// file there. False when the user pressed ESC or the set-up failed; no settings
// file is then left behind.
bool init_data_directory();
}  // namespace chart
