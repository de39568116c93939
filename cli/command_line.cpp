// The command line as a whole: the program's own options, the program
// directory, each command's options checked against its manual page (so every
// command refuses an unknown option alike), and the command itself.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "chart/files.h"
#include "chart/sync.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/locate.h"
#include "cli/manual.h"
#include "guide/book.h"
#include "platform/progdir.h"
#include "ui/companion.h"

namespace cli {
namespace {
// The word the bash completion uses to ask for the chart numbers; never a
// command's name, and not in the manual.
constexpr const char* CHARTS_FOR_COMPLETION = "__charts";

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

int program_error(const std::string& what) {
    std::fprintf(stderr, "fitledger: %s; see fitledger --help\n", what.c_str());
    return EXIT_USAGE;
}

struct CommandLine {
    std::optional<std::string> dir;       // --dir
    const SubCommand* command = nullptr;  // none: the full-screen program
    bool chart_list = false;              // the completion's question
    std::vector<std::string> args;        // the command's words: --dir taken out, --name=value as two
    std::optional<int> done;              // the manual or the version printed, or an error shown
};

// --dir DIR or --dir=DIR at args[i]: false when args[i] is not --dir;
// otherwise true, with i on its last word and `line.done` set on an error.
bool take_dir(const std::vector<std::string>& args, std::size_t& i, CommandLine& line) {
    const std::string& a = args[i];
    if (a != "--dir" && !a.starts_with("--dir=")) return false;
    std::optional<std::string> value;
    if (a != "--dir") value = a.substr(6);
    else if (i + 1 < args.size()) value = args[++i];
    auto bad = [&](const std::string& what) {
        line.done = line.command ? usage_error(line.command->name, what) : program_error(what);
    };
    if (!value || value->empty()) bad("--dir needs a directory");
    else if (line.dir) bad("--dir given twice");
    else line.dir = value;
    return true;
}

bool is_option(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

CommandLine parse(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    for (; i < args.size() && !line.done; ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::printf("%s", program_manual().c_str());
            line.done = EXIT_DONE;
        } else if (a == "-V" || a == "--version") {
            std::printf("%s\n", version_text());
            line.done = EXIT_DONE;
        } else if (!take_dir(args, i, line)) {
            if (is_option(a)) line.done = program_error("unknown option '" + a + "'");
            break;
        }
    }
    if (line.done || i == args.size()) return line;
    line.chart_list = args[i] == CHARTS_FOR_COMPLETION;
    line.command = find_command(args[i]);
    if (!line.command && !line.chart_list) {
        line.done = program_error("unknown command '" + args[i] + "'");
        return line;
    }
    const std::vector<Option> options = line.command ? command_options(*line.command) : std::vector<Option>{};
    const char* name = line.command ? line.command->name : CHARTS_FOR_COMPLETION;
    for (++i; i < args.size() && !line.done; ++i) {
        const std::string& a = args[i];
        if (!is_option(a)) {
            line.args.push_back(a);
        } else if (a == "-h" || a == "--help") {
            if (line.command) std::printf("%s", command_manual(*line.command).c_str());
            line.done = EXIT_DONE;
        } else if (!take_dir(args, i, line)) {
            const std::size_t eq = a.starts_with("--") ? a.find('=') : std::string::npos;
            const std::string option = a.substr(0, eq);
            const Option* o = find_option(options, option);
            if (!o) {
                line.done = usage_error(name, "unknown option '" + option + "'");
            } else if (o->value.empty() && eq != std::string::npos) {
                line.done = usage_error(name, option + " takes no value");
            } else if (!o->value.empty() && eq == std::string::npos && i + 1 >= args.size()) {
                line.done = usage_error(name, option + " needs a value (" + o->value + ")");
            } else {
                line.args.push_back(option);
                if (eq != std::string::npos) line.args.push_back(a.substr(eq + 1));
                if (!o->value.empty() && eq == std::string::npos) line.args.push_back(args[++i]);
            }
        }
    }
    return line;
}

// The chart numbers of the Data Directory, one a line, for the completion.
int list_charts() {
    std::string error;
    if (!read_data_directory(error)) return EXIT_FILE;
    for (int n = 1; n <= listed_charts(); ++n) std::printf("%d\n", n);
    return EXIT_DONE;
}

// The program directory made when it is missing and given what is installed
// and missing there, then the full-screen program.
int start_full_screen(int (*full_screen)()) {
    std::string error;
    if (!plat::make_program_directory(error)) {
        std::fprintf(stderr, "fitledger: cannot make the program directory %s (%s)\n",
                     plat::places.dir.c_str(), error.c_str());
        return EXIT_FILE;
    }
    const std::pair<const char*, plat::Installed> furnished[] = {
        {chart::SAMPLE_FILE, plat::Installed::Data},
        {ui::GUIDE_PROGRAM, plat::Installed::Program},
        {guide::WAY_FILE, plat::Installed::Data},
    };
    for (const auto& [file, kind] : furnished)
        if (!plat::furnish_program_file(file, kind, error))
            std::fprintf(stderr, "fitledger: %s\n", error.c_str());
    return full_screen();
}

int run(const std::vector<std::string>& args, bool executable, int (*full_screen)()) {
    // A save here keeps days aside as export writes them.
    chart::set_days_text(&csv::write_chart);
    CommandLine line = parse(args);
    if (line.done) return finish_output(*line.done);
    if (line.dir || executable) {
        std::string error;
        std::optional<std::string> dir = plat::choose_program_directory(line.dir, error);
        if (!dir) {
            std::fprintf(stderr, "fitledger: %s\n", error.c_str());
            return EXIT_USAGE;
        }
        plat::places.dir = *dir;
    }
    if (executable) plat::places.bin_dir = plat::executable_directory().value_or("");
    if (line.chart_list) return list_charts();
    if (line.command) return finish_output(line.command->run(line.args));
    if (full_screen) return start_full_screen(full_screen);
    std::printf("%s", program_manual().c_str());
    return finish_output(EXIT_DONE);
}
}  // namespace

int program_main(const std::vector<std::string>& args, int (*full_screen)()) {
    return run(args, true, full_screen);
}

int run_command_line(const std::vector<std::string>& args) { return run(args, false, nullptr); }
}  // namespace cli
