// The terminal backend: shows the cell screen on the terminal (through the frame
// writer, or ncursesw) and turns the terminal's keys into KeyCodes.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace plat {
// Runs `program` with the terminal backend installed. The terminal is restored on
// every way out (return, exit, exception, fatal signal); returns the program's exit code.
int run_on_terminal(int (*program)());

// A terminal backend on given streams and terminal type, for benchmarks and tests
// (run_on_terminal opens /dev/tty itself). The terminal's size comes from `out`, or
// from LINES/COLUMNS. Null when the terminal cannot be used; `error` says why.
std::unique_ptr<Backend> open_terminal_backend(const char* term, std::FILE* out, std::FILE* in,
                                               std::string& error);
}  // namespace plat
