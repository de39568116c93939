// The command line: without arguments FitLedger starts full screen; with them,
// one of the sub-commands below runs and ends with an exit code scripts can
// trust. Errors go to standard error, results to standard output or a file.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cli {

// 0 done, 1 bad arguments or input, 2 a file problem.
constexpr int EXIT_DONE = 0, EXIT_USAGE = 1, EXIT_FILE = 2;

using CommandFunction = int (*)(const std::vector<std::string>& args);

struct SubCommand {
    const char* name;
    CommandFunction run;             // gets the arguments after the command's name
    const char* summary;             // one line for the command list
    const char* usage;               // the synopsis line(s)
    const char* details;             // the rest of its manual page
    const char* appendix = nullptr;  // a section its page shares with others
};

// The sub-commands, in the order the help lists them.
std::span<const SubCommand> sub_commands();

// Runs a command line (the arguments after the program name, at least one).
int run_command_line(const std::vector<std::string>& args);

// The two commands of the chart files (cli/chart_commands.cpp).
int export_command(const std::vector<std::string>& args);
int import_command(const std::vector<std::string>& args);
// Workouts from FIT, TCX and GPX files (cli/import_activity.cpp), and its page.
int import_activity_command(const std::vector<std::string>& args);
extern const char* const IMPORT_ACTIVITY_SUMMARY;
extern const char* const IMPORT_ACTIVITY_USAGE;
extern const char* const IMPORT_ACTIVITY_DETAILS;

// How a protected chart's password is asked for; tests replace it.
struct CliHooks {
    std::optional<std::string> (*ask_password)(const std::string& prompt) = nullptr;
};
inline CliHooks cli_hooks;
}  // namespace cli
