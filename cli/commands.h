// The command line: without arguments FitLedger starts full screen; with them,
// one of the sub-commands below runs and ends with an exit code scripts can
// trust. Errors go to standard error, results to standard output or a file.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// 0 done, 1 bad arguments or input, 2 a file problem.
constexpr int EXIT_DONE = 0, EXIT_USAGE = 1, EXIT_FILE = 2;

using CommandFunction = int (*)(const std::vector<std::string>& args);

// A page's text is laid out for 80 columns: headings at column 0, text at
// column 7. Its OPTIONS section names each option at column 7, as
// "-o FILE, --output FILE", with its text after two blanks or on the lines
// below, indented deeper: the command line accepts exactly the options listed
// there (and --dir, -h, --help), with a value where one is named.
struct SubCommand {
    const char* name;
    CommandFunction run;             // the words after the command's name, checked against its
                                     // options: "--name=value" comes as two words
    const char* summary;             // one line for the command list
    const char* usage;               // the synopsis line(s)
    const char* details;             // the rest of its manual page (see below)
    const char* appendix = nullptr;  // a section its page shares with others
};

// The sub-commands, in the order the help lists them.
std::span<const SubCommand> sub_commands();
const SubCommand* find_command(std::string_view name);
// "FitLedger 1.00"
const char* version_text();
// fitledger --help, and a command's page (fitledger COMMAND --help). The
// manual page and the shell completion are made from these texts too, and
// the options a command accepts are those its page's OPTIONS section lists.
std::string program_manual();
std::string command_manual(const SubCommand& c);
// "fitledger COMMAND: WHAT; see fitledger COMMAND --help" on standard error;
// returns EXIT_USAGE.
int usage_error(const char* command, const std::string& what);
// The value of the option at args[i], which becomes the index of the value;
// nothing at the end of the words.
std::optional<std::string> option_value(const std::vector<std::string>& args, std::size_t& i);

// The executable's arguments (after its name): --dir DIR before or after the
// command, else FITLEDGER_DIR, else ~/fitledger is the program directory; no
// command starts `full_screen` there, after making the directory and putting
// the installed sample chart and guide into it.
int program_main(const std::vector<std::string>& args, int (*full_screen)());
// The same for tests: the program directory is plat::places.dir unless --dir
// names one, and no command prints the manual.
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
