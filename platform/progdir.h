// The program directory, where FitLedger keeps its settings, the sample chart,
// the guide and LPT1.PRN whatever the shell's current directory, and the
// installed files that furnish it, found relative to the running program.
#pragma once
#include <optional>
#include <string>

namespace plat {

struct ProgramPlaces {
    std::string dir;      // the program directory, absolute; empty: the current directory
    std::string bin_dir;  // the directory of the running program once it is installed; empty: unknown
};
// Set once at start-up (cli); tests reset it to its empty default.
inline ProgramPlaces places;

// `name` in the program directory; an absolute name, or any name while no
// program directory is set, as it stands. A relative Data Directory goes
// through here too, so it means the same for the screens and the commands.
std::string program_file(const std::string& name);
// The program directory as an absolute path (the current directory while none is set).
std::optional<std::string> program_directory();

// The program directory a start names: `option` (--dir), else FITLEDGER_DIR,
// else ~/fitledger; a relative one is taken from the current directory. Nullopt,
// with `error` set, when there is no home directory to put it in.
std::optional<std::string> choose_program_directory(const std::optional<std::string>& option,
                                                    std::string& error);
// Makes places.dir with the directories leading to it, private to the user;
// false with `error` set (the system's words) when it cannot be made.
bool make_program_directory(std::string& error);

// Where the running executable lies (from /proc/self/exe); nullopt when unknown.
std::optional<std::string> executable_directory();

// Installed files beside places.bin_dir: programs in ../lib/fitledger, data in
// ../share/fitledger. Nullopt when there is no such file (a build tree, tests).
enum class Installed { Program, Data };
std::optional<std::string> installed_file(const std::string& name, Installed kind);
// Copies the installed file `name` into the program directory unless a file of
// that name is there already (a user's file is never replaced); a program stays
// executable. True when the file is there afterwards or there was nothing to copy.
bool furnish_program_file(const std::string& name, Installed kind, std::string& error);
}  // namespace plat
