// fitledger plot: a graph of a chart saved as a PNG picture, drawn by the
// same code as the views on the screen.
#pragma once
#include <string>
#include <vector>

namespace cli {
// The command's line in the command list, its synopsis and the rest of its
// manual page (from DESCRIPTION on).
extern const char* const PLOT_SUMMARY;
extern const char* const PLOT_USAGE;
extern const char* const PLOT_DETAILS;
// The views it draws, by the names the command takes.
std::vector<std::string> plot_views();
// Runs the sub-command on the words after "plot"; returns the exit code
// (0 done, 1 bad arguments or input, 2 a file problem), errors on stderr.
int plot_command(const std::vector<std::string>& args);
}  // namespace cli
