// The Data Directory: the free-space test, the first-run set-up dialog and the
// manager's dialogs that make a new one or change to another.
#pragma once
#include <cstdint>
#include <string>

namespace chart {

// Free space a Data Directory being set up or made needs, and a new chart.
constexpr std::uint64_t DATA_DIRECTORY_SPACE = 45678;
constexpr std::uint64_t NEW_CHART_SPACE = 4500;
// Widths the set-up keeps: the stored path, and the program directory it starts from.
constexpr std::size_t DATA_PATH_WIDTH = 47;
constexpr std::size_t CURRENT_DIR_WIDTH = 39;

// Free bytes on the file system holding `path`; when that cannot be told,
// message 6 and 1.
std::uint64_t free_space(const std::string& path);
// True when the file system of `path` has more than `bytes` free.
bool enough_space(std::uint64_t bytes, const std::string& path);

// The first-run dialog: proposes "<program directory>/CHARTS", makes the
// directory the user accepts and writes an empty directory file there, the
// settings in memory naming it. The caller writes the first chart, then the
// settings: until then a kill leaves no settings file, and the next start asks
// again (a directory holding only what a first run left is taken again). False
// when the user pressed ESC or the set-up failed.
bool init_data_directory();
// Manager item 6: makes a new directory, which becomes the Data Directory with
// one blank chart of today's year; ESC or a refusal changes nothing.
void make_data_directory();
// Manager item 7: another existing Data Directory, opened on its chart 0 (a
// protected one asks its password; refused, the user picks another chart).
void change_data_path();
}  // namespace chart
