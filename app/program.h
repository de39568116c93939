// Program entry: the whole run from start-up to the exit screen.
#pragma once
namespace app {
// Runs FitLedger on the installed backend; returns the exit code.
int run_program();
// run_program with its ways out: a fatal box or failed first run (its exit code),
// and a closed terminal or kill (the changed chart kept beside its file, 128 + the
// signal's number).
int run_guarded();
// Installs the terminal backend, runs the program, restores the terminal.
int main_entry();

// The first steps of the shutdown: scratch day released, screen areas closed,
// kit stopped, screen cleared. A fatal end of the program runs them too.
void shutdown_screen();

// Forgets all program-wide state, for a fresh run (tests).
void reset_program_state();
}  // namespace app
