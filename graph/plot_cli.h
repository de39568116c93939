// fitledger plot: a graph of a chart saved as a PNG picture, drawn by the
// same code as the views on the screen.
#pragma once
#include <string>
#include <vector>

namespace graph {
// The manual page of the sub-command.
extern const char* const PLOT_HELP;
// Runs the sub-command on the words after "plot"; returns the exit code
// (0 done, 1 bad arguments or input, 2 a file problem), errors on stderr.
int plot_command(const std::vector<std::string>& args);
}  // namespace graph
