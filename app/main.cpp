// fitledger: the executable. Without arguments the full-screen program; with
// them, a sub-command of the command line.
#include <string>
#include <vector>

#include "app/program.h"
#include "cli/commands.h"  // sideways: main hands its arguments to the command line

int main(int argc, char** argv) {
    if (argc > 1) return cli::run_command_line(std::vector<std::string>(argv + 1, argv + argc));
    return app::main_entry();
}
