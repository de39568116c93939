// Charts named on the command line: a chart number or title of the Data
// Directory named in the settings of the program directory (the Current Chart
// when none is given), or a chart file, read without the screen. Every problem
// becomes a message for standard error and an exit code.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/model.h"
#include "cli/commands.h"

namespace cli {

// Why the last file operation failed, in the system's words.
std::string last_error_text();
// Why plat::read_file of `path`, a `what` ("chart", ...) of at most `limit`
// bytes, just failed: too large or no regular file (then damaged), or the
// system's reason.
std::string read_failure(const std::string& path, const std::string& what, std::size_t limit);

// The settings file of the program directory and the directory file it names,
// into chart::settings and chart::directory. False, with `error` set, when
// either cannot be read.
bool read_data_directory(std::string& error);

// FitLedger's own file that writing `output` would replace, once its links are
// followed: the settings, the sample and the guide's files in the program
// directory; the directory file, the chart files, their kept changes and a
// deletion's record in the Data Directory the settings name. Nullopt for any
// other file.
std::optional<std::string> own_file_at(const std::string& output);
// The charts chart::directory lists (numbers 0 to this less 1).
int listed_charts();

// The options of the settings, when they are there, for charts named by path
// (units, date style, graph settings); nothing changes when they are not.
void read_settings_if_any();

struct LocateResult {
    int code = EXIT_DONE;  // EXIT_DONE, or why the chart could not be had
    std::string path;      // the chart file
    std::string error;     // what went wrong
};

// `arg` empty: the Current Chart of the settings; all digits: chart number 1 to
// 20 as the chart lists show it (file FITLEDGR.000 to .019); a path with a "/",
// or an existing file: that file; anything else: the chart of that title, or
// the one whose title starts so, in any case (a name with an extension that
// is no title is a missing file). A settings or directory file that cannot be
// read is a file problem; a number or title without a chart is bad input.
LocateResult locate_chart(const std::string& arg);

// A chart file as read: header, texts and records in file order.
struct ChartFile {
    chart::ChartHeader header;
    chart::GoalTexts goals;
    chart::StrategyLines strategies{};
    std::vector<chart::DayEntry> records;
};

// Reads and checks a chart file: unreadable, not a chart or damaged is a file
// problem. A protected chart needs its password, asked on the terminal
// (cli_hooks in tests); refused or not asked is bad input.
int read_chart_quietly(const std::string& path, ChartFile& out, std::string& error);

// The same into the Current Chart, statistics computed and the opening day
// chosen as the program would.
int load_chart_quietly(const std::string& path, std::string& error);

// The Data Directory's lock for as long as a command writes there.
struct DirectoryHold {
    int fd = -1;
    DirectoryHold() = default;
    DirectoryHold(const DirectoryHold&) = delete;
    DirectoryHold& operator=(const DirectoryHold&) = delete;
    ~DirectoryHold();
};
}  // namespace cli
