// fitledger: the executable. Without a command the full-screen program; with
// one, a command of the command line; either in the program directory.
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/commands.h"  // sideways: main hands its arguments to the command line

int main(int argc, char** argv) {
    return cli::program_main(std::vector<std::string>(argv + 1, argv + argc), &app::main_entry);
}
