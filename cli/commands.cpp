// The table of sub-commands, their manual pages and the dispatch.
#include "cli/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "chart/sync.h"
#include "cli/csv.h"
#include "cli/plot.h"
#include "cli/summary.h"

namespace cli {
namespace {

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

int help_command(const std::vector<std::string>& args);

const SubCommand COMMANDS[] = {
    {"export", &export_command, "Write one chart as CSV.", "fitledger export [CHART] [-o FILE]",
     "DESCRIPTION\n"
     "       Writes the days of one chart to FILE, or to standard output.\n"
     "\n"
     "       CHART is a chart file (a path, such as CHARTS/FITLEDGR.000), or the\n"
     "       number of a chart as the chart lists show it (1 to 20) in the Data\n"
     "       Directory named by fitledgr.sys in the current directory. Without\n"
     "       CHART, the Current Chart of those settings. A chart file whose name is\n"
     "       all digits is given as ./NAME.\n"
     "\n"
     "       A chart with password protection asks for its password on the terminal.\n"
     "\n"
     "OPTIONS\n"
     "       -o FILE, --output FILE\n"
     "                 write to FILE (created readable by you only) instead of\n"
     "                 standard output; -o - is standard output too\n"
     "\n",
     CSV_APPENDIX},
    {"import", &import_command, "Read a CSV file into a new chart of the Data Directory.",
     "fitledger import FILE.csv [--title T] [--year Y]",
     "DESCRIPTION\n"
     "       Reads FILE.csv, in the form export writes, into a new chart of the Data\n"
     "       Directory named by fitledgr.sys in the current directory, and makes it\n"
     "       the Current Chart, as the chart manager's Create New Chart does. A Data\n"
     "       Directory holds at most 20 charts. While FitLedger has a chart of that\n"
     "       directory open, import writes nothing and ends with code 2.\n"
     "\n"
     "       Every row is checked first, against the limits of the program's own\n"
     "       fields (weights 80 to 700 lb or 20 to 555 kg, points 0 to 200, ...). Each\n"
     "       bad row is reported with its line number and what is wrong, and then\n"
     "       nothing is written. Points left empty are computed from the entry's\n"
     "       duration and measures as the program computes them; a weight or distance\n"
     "       given in one unit only gets the other.\n"
     "\n"
     "OPTIONS\n"
     "       --title T   the chart's title, at most 27 characters (default: the file's\n"
     "                   name without its extension)\n"
     "       --year Y    the chart's year, 1900 to 2099 (default: the year of the\n"
     "                   dates, or this year for a file without rows); every date must\n"
     "                   lie in it\n"
     "\n",
     CSV_APPENDIX},
    {"plot", &cli::plot_command, cli::PLOT_SUMMARY, cli::PLOT_USAGE, cli::PLOT_DETAILS},
    {"summary", &cli::summary_command, cli::SUMMARY_SUMMARY, cli::SUMMARY_USAGE, cli::SUMMARY_DETAILS},
    {"help", &help_command, "Show this manual, or a command's: fitledger help COMMAND.",
     "fitledger help [COMMAND]", ""},
};

const SubCommand* find_command(std::string_view name) {
    for (const SubCommand& c : COMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

void print_program_manual() {
    std::string synopsis, list;
    for (const SubCommand& c : COMMANDS) {
        synopsis += std::string("       ") + c.usage + "\n";
        char line[128];
        std::snprintf(line, sizeof line, "       %-8s  %s\n", c.name, c.summary);
        list += line;
    }
    std::printf(
        "NAME\n"
        "       fitledger - a personal aerobic-exercise log book\n"
        "\n"
        "SYNOPSIS\n"
        "       fitledger\n"
        "%s"
        "       fitledger COMMAND --help\n"
        "       fitledger --help | --version\n"
        "\n"
        "DESCRIPTION\n"
        "       Without arguments, FitLedger starts full screen in the terminal. It works\n"
        "       in the current directory, its program directory: the settings file\n"
        "       fitledgr.sys there names the Data Directory that holds the charts. The\n"
        "       commands below work on the same files, for scripts and other programs.\n"
        "\n"
        "COMMANDS\n"
        "%s"
        "\n"
        "EXIT STATUS\n"
        "       0   done\n"
        "       1   bad arguments or input (an unknown option, a bad CSV row, no such\n"
        "           chart, a wrong password)\n"
        "       2   a file problem: a file missing, unreadable, damaged or not writable,\n"
        "           a full Data Directory or disk\n"
        "       Errors are written to standard error.\n"
        "\n"
        "FILES\n"
        "       fitledgr.sys            the settings, in the current directory\n"
        "       DATA/FITLEDGR.DIR       the titles of the charts of a Data Directory\n"
        "       DATA/FITLEDGR.000 ...   the charts, FITLEDGR.000 being chart 1\n",
        synopsis.c_str(), list.c_str());
}

void print_command_manual(const SubCommand& c) {
    // The summary as a manual page's NAME line has it: no capital, no full stop.
    std::string what = c.summary;
    if (!what.empty() && what.back() == '.') what.pop_back();
    if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z') what[0] = static_cast<char>(what[0] + 32);
    std::printf("NAME\n       fitledger %s - %s\n\nSYNOPSIS\n       %s\n\n%s", c.name, what.c_str(), c.usage,
                c.details);
    if (c.appendix) std::printf("%s", c.appendix);
}

int help_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        print_program_manual();
        return EXIT_DONE;
    }
    const SubCommand* c = find_command(args[0]);
    if (!c) {
        std::fprintf(stderr, "fitledger help: no command '%s'; see fitledger --help\n", args[0].c_str());
        return EXIT_USAGE;
    }
    if (args.size() > 1) {
        std::fprintf(stderr, "fitledger help: one command at a time; see fitledger --help\n");
        return EXIT_USAGE;
    }
    print_command_manual(*c);
    return EXIT_DONE;
}

// Output that never reached standard output (a full disk, say) is a
// file problem, even when the command itself went well.
int finish_output(int code) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
    const int why = errno;
    std::clearerr(stdout);
    std::fprintf(stderr, "fitledger: cannot write to standard output%s%s%s\n", why ? " (" : "",
                 why ? std::strerror(why) : "", why ? ")" : "");
    return code == EXIT_DONE ? EXIT_FILE : code;
}

int dispatch(const std::vector<std::string>& args) {
    if (args.empty()) return help_command({});
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") return help_command({});
    if (first == "--version") {
        std::printf("%s\n", VERSION);
        return EXIT_DONE;
    }
    const SubCommand* c = find_command(first);
    if (!c) {
        std::fprintf(stderr, "fitledger: unknown command '%s'; see fitledger --help\n", first.c_str());
        return EXIT_USAGE;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const std::string& a : rest)
        if (a == "--help" || a == "-h") {
            print_command_manual(*c);
            return EXIT_DONE;
        }
    return c->run(rest);
}
}  // namespace

std::span<const SubCommand> sub_commands() { return COMMANDS; }

int run_command_line(const std::vector<std::string>& args) {
    // A save here keeps days aside as export writes them.
    chart::set_days_text(&csv::write_chart);
    return finish_output(dispatch(args));
}
}  // namespace cli
