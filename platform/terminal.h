// The terminal backend: shows the cell screen on the terminal (through the frame
// writer, or ncursesw) and turns the terminal's keys into KeyCodes.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace plat {
// Runs `program` with the terminal backend installed. The terminal is restored on
// every way out (return, exit, exception, fatal signal); returns the program's exit code.
// When standard input or output is not a terminal, nothing runs: the line
// `no_terminal` goes to standard error and the result is 1.
int run_on_terminal(int (*program)(), std::string_view no_terminal);

// How frames reach the terminal: written by the frame writer when the terminal's
// terminfo entry is ECMA-48-like (otherwise by curses), or always by curses.
enum class TerminalOutput { Best, Curses };

// The terminal type drawn with when `name` is unknown here but of a family whose
// needs it covers (kitty, alacritty, foot, wezterm, xterm-*): xterm-256color,
// said once at the end of run_on_terminal; nullptr for any other name.
inline constexpr const char* STAND_IN_TERMINAL = "xterm-256color";
const char* terminal_stand_in(std::string_view name);

// A terminal backend on given streams and terminal type, for benchmarks and tests
// (run_on_terminal opens /dev/tty itself). The terminal's size comes from `out`, or
// from LINES/COLUMNS. Null when the terminal cannot be used; `error` says why.
std::unique_ptr<Backend> open_terminal_backend(const char* term, std::FILE* out, std::FILE* in,
                                               std::string& error,
                                               TerminalOutput output = TerminalOutput::Best);

// Bytes for the terminal of the backend in use, now, outside any frame (a picture, a query): the
// frame writer then moves the cursor and sets the colours afresh. After a picture,
// backend().redraw() has the next frame paint every cell. False when no terminal
// is in use or it could not be written.
bool write_to_terminal(std::string_view bytes);
}  // namespace plat
