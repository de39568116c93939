// Charts named on the command line: a chart file path, or a chart number of
// the Data Directory named in the settings file of the current directory
// (the Current Chart when none is given), loaded without the screen.
#pragma once
#include <functional>
#include <string>

namespace chart {

// Exit codes the command-line companions share.
constexpr int EXIT_DONE = 0, EXIT_BAD_INPUT = 1, EXIT_FILE_PROBLEM = 2;

struct LocateResult {
    int code = EXIT_DONE;  // EXIT_DONE, or why the chart could not be had
    std::string path;      // the chart file
    std::string error;     // what went wrong, for standard error
};

// `arg` empty: the Current Chart of ./fitledgr.sys; all digits: chart number
// 1 to 20 as the chart list shows it (file FITLEDGR.000 to .019); anything
// else: a path. A settings or directory file that is missing or unreadable is
// a file problem; a number without a chart is bad input.
LocateResult locate_chart(const std::string& arg);

// Asks for a protected chart's password; returns what was typed, or nothing
// when it could not be asked. Tests replace it.
using PasswordReader = std::function<bool(const std::string& title, std::string& typed)>;
void set_password_reader(PasswordReader reader);  // empty: the terminal's

// Reads the chart file into the Current Chart (statistics computed, the
// opening day chosen as the program would). A protected chart needs its
// password. Returns EXIT_DONE or an exit code with `error` set.
int load_chart_quietly(const std::string& path, std::string& error);
}  // namespace chart
