// The terminal backend: shows the cell screen through ncursesw and turns the
// terminal's keys into KeyCodes.
#pragma once
#include "platform/keys.h"

namespace plat {
// Runs `program` with the terminal backend installed. The terminal is restored on
// every way out (return, exception, fatal signal); returns the program's exit code.
int run_on_terminal(int (*program)());

// The KeyCode of one curses key value (from wget_wch), or 0 when it has none.
// `is_key_code` tells a KEY_* value from a character.
KeyCode translate_curses_key(int value, bool is_key_code);
// The KeyCode of an escape sequence some terminals send that terminfo does not
// name (after the ESC), or 0.
KeyCode translate_escape_sequence(const char* seq);
}  // namespace plat
