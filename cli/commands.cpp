// The table of sub-commands and their manual pages (cli/command_line.cpp runs them).
#include "cli/commands.h"

#include <cstdio>
#include <string_view>

#include "cli/plot.h"
#include "cli/summary.h"

namespace cli {
namespace {

// Keeps one table that ties each command's name to its function and to the texts of its manual
// page, and builds the manuals from that table. A word from the command line goes through
// find_command to its row, and the row's function then gets the words after the name and returns
// the exit code. The program's manual draws its synopsis and command list from the rows, and a
// command's page is joined from its own row, so a new row shows up in both. Wrong words end in a
// message on standard error and EXIT_USAGE.
constexpr const char* VERSION = "FitLedger 1.00";

// The end of the pages of the two commands that read or write CSV.
constexpr const char* CSV_APPENDIX =
    "CSV\n"
    "       RFC 4180, UTF-8, lines ending in CR LF, one header row, then one row per\n"
    "       recorded day in date order. Columns:\n"
    "         date                 YYYY-MM-DD, all in the chart's year\n"
    "         weight_lb, weight_kg pounds (a whole number) and kilograms\n"
    "         activity             Comatose, Slacker, Active, In Training, Super Star\n"
    "         note                 the progress note, at most 39 characters\n"
    "         strategy_1..8        1 when the strategy is marked, else 0\n"
    "       and for each exercise entry N of the day (1 to 3):\n"
    "         exN_kind             the kind by name, as the picker shows it; a\n"
    "                              Personal Option named by the user is written\n"
    "                              \"NAME (Personal Option)\"\n"
    "         exN_duration         h:mm:ss\n"
    "         exN_miles, exN_km    the distance (Swimming too, converted)\n"
    "         exN_rate             holes, steps or round trips a minute, or mph\n"
    "         exN_elevation        treadmill grade in percent\n"
    "         exN_units            the Personal Option's own units\n"
    "         exN_points           aerobic points\n"
    "         exN_calories         points x 20 (not read back)\n"
    "       Empty cells are values the entry does not have. Numbers are written\n"
    "       exactly as the chart holds them, so export, import and export again give\n"
    "       the same file.\n"
    "\n"
    "EXIT STATUS\n"
    "       0 done, 1 bad arguments or input, 2 a file problem.\n";

// Declared ahead of the table because the two need each other: a row holds this function's
// address, while its body looks commands up in the finished table.
int help_command(const std::vector<std::string>& args);

// Each row fills SubCommand's fields in their declared order, so a text in the wrong place still
// compiles and only shows up on the page. Rows that leave out the last field get a null appendix,
// which command_manual tests for. The row order is the order of the help list. The texts are also
// input to the option check, so rewording an OPTIONS section can change which options a command
// takes.
const SubCommand COMMANDS[] = {
    {"export", &export_command, "Write one chart as CSV.", "fitledger export [CHART] [-o FILE]",
     "DESCRIPTION\n"
     "       Writes the days of one chart to FILE, or to standard output.\n"
     "\n"
     "       CHART is the chart's number as the chart lists show it (1 to 20), its\n"
     "       title or the start of it, or a chart file; see fitledger --help.\n"
     "       Without CHART, the Current Chart.\n"
     "\n"
     "       A chart with password protection asks for its password on the terminal.\n"
     "\n"
     "OPTIONS\n"
     "       -o FILE, --output FILE\n"
     "                 write to FILE (created readable by you only) instead of\n"
     "                 standard output; -o - is standard output too. FitLedger's\n"
     "                 own files (settings, charts, ...) are refused, exit code 2\n"
     "\n",
     CSV_APPENDIX},
    {"import", &import_command, "Read a CSV file into a new chart of the Data Directory.",
     "fitledger import FILE.csv [--title T] [--year Y]",
     "DESCRIPTION\n"
     "       Reads FILE.csv, in the form export writes (- for standard input), into\n"
     "       a new chart of the Data Directory named by the settings, and makes it\n"
     "       the Current Chart, as the chart manager's Create New Chart does. A Data\n"
     "       Directory holds at most 20 charts. While FitLedger has a chart of that\n"
     "       directory open, import writes nothing and ends with code 2.\n"
     "\n"
     "       Every row is checked first, against the limits of the program's own\n"
     "       fields (weights 80 to 700 lb or 20 to 555 kg, points 0 to 200, ...). The\n"
     "       first 20 bad rows are reported with their line numbers and what is wrong,\n"
     "       then how many more there are, and nothing is written. A file with more\n"
     "       rows than a year has days (366), or a row longer than 16 KiB, is refused\n"
     "       at that line. Points left empty are computed from the entry's\n"
     "       duration and measures as the program computes them; a weight or distance\n"
     "       given in one unit only gets the other.\n"
     "\n"
     "OPTIONS\n"
     "       --title T   the chart's title, at most 27 characters (default: the file's\n"
     "                   name without its extension, or \"Imported Chart\")\n"
     "       --year Y    the chart's year, 1900 to 2099 (default: the year of the\n"
     "                   dates, or this year for a file without rows); every date must\n"
     "                   lie in it\n"
     "\n",
     CSV_APPENDIX},
    {"import-activity", &import_activity_command, IMPORT_ACTIVITY_SUMMARY, IMPORT_ACTIVITY_USAGE,
     IMPORT_ACTIVITY_DETAILS},
    {"plot", &cli::plot_command, cli::PLOT_SUMMARY, cli::PLOT_USAGE, cli::PLOT_DETAILS},
    {"summary", &cli::summary_command, cli::SUMMARY_SUMMARY, cli::SUMMARY_USAGE, cli::SUMMARY_DETAILS},
    {"help", &help_command, "Show this manual, or a command's: fitledger help COMMAND.",
     "fitledger help [COMMAND]", ""},
};

}  // namespace

// The match is exact, capitals included: "plot" is found, "Plot" is not. The pointer leads into
// the static table, so it stays valid for the whole run and nobody frees it. An unknown name gives
// null, which callers must test before using the row.
const SubCommand* find_command(std::string_view name) {
    for (const SubCommand& c : COMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

const char* version_text() { return VERSION; }

// One pass over the table gathers the synopsis lines and the command list, and the fixed text is
// then wrapped around them. The text is built anew at each call.
std::string program_manual() {
    std::string synopsis, list;
    for (const SubCommand& c : COMMANDS) {
        // The seven blanks go before the first line of the usage only. A usage of several lines
        // has to bring the indentation of its later lines itself.
        synopsis += std::string("       ") + c.usage + "\n";
        // Holds 127 characters and the closing zero. Seven blanks, a name padded to eight, two
        // blanks and the line end take 18, which leaves 109 for the summary; snprintf would cut a
        // longer one and lose its line end too.
        char line[128];
        // A short name such as "plot" is padded to eight, so its summary starts at column 17.
        // "import-activity" has 15 characters, gets no padding and pushes its summary to column
        // 24.
        std::snprintf(line, sizeof line, "       %-8s  %s\n", c.name, c.summary);
        list += line;
    }
    // Neighbouring literals are joined by the compiler before any + applies. Each + therefore
    // needs a std::string on one side, which synopsis and list provide; two literals with a +
    // between them would not compile.
    return "NAME\n"
           "       fitledger - a personal aerobic-exercise log book\n"
           "\n"
           "SYNOPSIS\n"
           "       fitledger [--dir DIR]\n" +
           synopsis +
           "       fitledger COMMAND --help\n"
           "       fitledger --help | --version\n"
           "\n"
           "DESCRIPTION\n"
           "       Without a command, FitLedger starts full screen in the terminal. It keeps\n"
           "       its settings (fitledgr.sys, which names the Data Directory that holds the\n"
           "       charts), the sample chart, the user guide and printed reports (LPT1.PRN)\n"
           "       in its program directory, wherever it is started from: the directory\n"
           "       named by --dir, else by FITLEDGER_DIR, else ~/fitledger. The first start\n"
           "       makes it, readable by you only, and puts the sample chart and the guide\n"
           "       there. The commands below work on the same files, for scripts and other\n"
           "       programs; file names given to them are taken from the current directory.\n"
           "\n"
           "       CHART, where a command takes one, is a chart of the Data Directory: its\n"
           "       number as the chart lists show it (1 to 20), or its title, or the start\n"
           "       of its title when only one title starts so (in any case). Anything else\n"
           "       is a chart file, such as CHARTS/FITLEDGR.000 (a file named like a number\n"
           "       is given as ./NAME). Without CHART, the Current Chart of the settings.\n"
           "\n"
           "OPTIONS\n"
           "       --dir DIR      the program directory, before or after the command\n"
           "       -h, --help     this manual; after a command, the command's own\n"
           "       -V, --version  the version\n"
           "\n"
           "COMMANDS\n" +
           list +
           "\n"
           "EXIT STATUS\n"
           "       0   done\n"
           "       1   bad arguments or input (an unknown option, a bad CSV row, no such\n"
           "           chart, a wrong password)\n"
           "       2   a file problem: a file missing, unreadable, damaged or not writable,\n"
           "           a full Data Directory or disk\n"
           "       Errors are written to standard error.\n"
           "\n"
           "ENVIRONMENT\n"
           "       FITLEDGER_DIR    the program directory, unless --dir names one\n"
           "       TERM             the terminal; a type of the xterm family unknown here\n"
           "                        (kitty, alacritty, foot, wezterm, xterm-...) is drawn\n"
           "                        as xterm-256color, others need the package ncurses-term\n"
           "       NO_COLOR         when set and not empty: no colours\n"
           "       ESCDELAY         milliseconds a key sequence may take after ESC\n"
           "       LPDEST, PRINTER  the printer reports are sent to\n"
           "\n"
           "FILES\n"
           "       ~/fitledger/fitledgr.sys  the settings, in the program directory\n"
           "       ~/fitledger/LPT1.PRN      printed reports, when there is no print spooler\n"
           "       DATA/FITLEDGR.DIR         the titles of the charts of a Data Directory\n"
           "       DATA/FITLEDGR.000 ...     the charts, FITLEDGR.000 being chart 1\n";
}

// Puts a page together as NAME, SYNOPSIS, the details and then the appendix, if there is one. The
// help command has empty details and no appendix, so its page ends after the synopsis.
std::string command_manual(const SubCommand& c) {
    // The summary as a manual page's NAME line has it: no capital, no full stop.
    std::string what = c.summary;
    // back() needs at least one character, hence the test for an empty summary. The next line
    // tests again because a summary of a lone full stop is empty by then.
    if (!what.empty() && what.back() == '.') what.pop_back();
    // Adding 32 turns an ASCII capital into its small letter, so "Write one chart as CSV." comes
    // out as "write one chart as CSV". Only the first letter changes; a summary that opens with an
    // abbreviation would have it spoiled.
    if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z') what[0] = static_cast<char>(what[0] + 32);
    // The leading std::string makes the joins that follow legal for plain character pointers. The
    // null test on the appendix matters because a null pointer must not be added to a string.
    return std::string("NAME\n       fitledger ") + c.name + " - " + what + "\n\nSYNOPSIS\n       " +
           c.usage + "\n\n" + c.details + (c.appendix ? c.appendix : "");
}

namespace {
// Prints the page of the one command named, or the program's manual without a word. Nothing goes
// to standard output when the words are wrong.
int help_command(const std::vector<std::string>& args) {
    const SubCommand* c = args.empty() ? nullptr : find_command(args[0]);
    std::string wrong = args.size() > 1 ? "one command at a time" : "";
    // Comes after the count test so that it overrides it: "help foo bar" reports no command 'foo',
    // while "help plot bar" reports one command at a time.
    if (!args.empty() && !c) wrong = "no command '" + args[0] + "'";
    if (!wrong.empty()) {
        // Written here and not through usage_error, because this message points to the whole
        // manual, where the commands are listed, and not to the page of help.
        std::fprintf(stderr, "fitledger help: %s; see fitledger --help\n", wrong.c_str());
        return EXIT_USAGE;
    }
    // The text goes through "%s" so that a percent sign in a page is not taken for a conversion.
    // The temporary string lives until printf returns, which keeps c_str() valid.
    std::printf("%s", (c ? command_manual(*c) : program_manual()).c_str());
    return EXIT_DONE;
}
}  // namespace

// Returns the exit code so that a caller can report and return in one statement. The command's
// name is used twice: "fitledger plot: WHAT; see fitledger plot --help".
int usage_error(const char* command, const std::string& what) {
    std::fprintf(stderr, "fitledger %s: %s; see fitledger %s --help\n", command, what.c_str(), command);
    return EXIT_USAGE;
}

// A view of the static table, not a copy, so it may be kept for as long as the program runs.
std::span<const SubCommand> sub_commands() { return COMMANDS; }
// With "-o", "x.csv" and i at 0 it returns "x.csv" and leaves i at 1, so the caller's own ++i goes
// on to the next word. The value is taken as it stands, even when it starts with a dash, as in "-o
// -". At the end of the words i does not move.
std::optional<std::string> option_value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) return std::nullopt;
    return args[++i];
}
}  // namespace cli
