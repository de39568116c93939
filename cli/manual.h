// The command line's manual texts read back: the options each page lists,
// which the command line accepts, and the same texts as a manual page in roff
// and as a bash completion, made at build time (tools/mkclidocs.cpp), so
// --help, man and the shell never disagree.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace cli {

// An option as an OPTIONS section lists it: "       -o FILE, --output FILE".
struct Option {
    std::vector<std::string> names;  // "-o", "--output"
    std::string value;               // "FILE"; empty for an option without a value
};

// The options listed in the OPTIONS section of a manual text.
std::vector<Option> page_options(std::string_view page);
// The one of `options` with the name `name` ("-o", "--output"); null when none has it.
const Option* find_option(const std::vector<Option>& options, std::string_view name);
// A command's options, as its page lists them.
std::vector<Option> command_options(const SubCommand& c);
// The options every command takes besides its own (--dir DIR, -h, --help), and
// the ones the program takes before a command (those and -V, --version).
std::vector<Option> common_options();
std::vector<Option> program_options();

// The words of a command's synopsis that are not options: "CHART", "FILE.csv",
// "VIEW"; one ending in "..." may be repeated.
std::vector<std::string> command_arguments(const SubCommand& c);

// fitledger(1): the program's manual and every command's page, in roff.
std::string manual_page();
// The bash completion: commands, options, view names, chart numbers, files.
std::string bash_completion();
}  // namespace cli
