// fitledger summary: totals by week, month or year across charts, as a table,
// CSV or JSON.
#pragma once
#include <string>
#include <vector>

namespace cli {
// The command's line in the command list, its synopsis and the rest of its
// manual page (from DESCRIPTION on).
extern const char* const SUMMARY_SUMMARY;
extern const char* const SUMMARY_USAGE;
extern const char* const SUMMARY_DETAILS;
// Runs the sub-command on the words after "summary"; returns the exit code.
int summary_command(const std::vector<std::string>& args);
}  // namespace cli
