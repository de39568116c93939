// Program entry: the whole run from start-up to the exit screen.
#pragma once
#include <stdexcept>

namespace app {
// Thrown to end the program from deep inside a modal stack (fatal file problem,
// a failed first run); main turns it into the process exit code.
struct ProgramExit {
    int code;
};

// Runs FitLedger on the installed backend; returns the exit code.
int run_program();
// run_program with its ways out: a fatal box or failed first run (its exit code),
// and a closed terminal or kill (the changed chart kept beside its file, 128 + the
// signal's number).
int run_guarded();
// Installs the terminal backend, runs the program, restores the terminal.
int main_entry();
}  // namespace app
