// Charts named on the command line: a chart file path, or a chart number of
// the Data Directory named in the settings file of the current directory
// (the Current Chart when none is given), loaded without the screen.
#pragma once
#include <string>

#include "app/cli.h"

namespace app {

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

// Reads the chart file into the Current Chart (statistics computed, the
// opening day chosen as the program would). A protected chart needs its
// password, asked on the terminal as the command line asks it (cli_hooks in
// tests). Returns EXIT_DONE or an exit code with `error` set.
int load_chart_quietly(const std::string& path, std::string& error);
}  // namespace app
