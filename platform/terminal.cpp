// ncursesw terminal backend (being written).
#include "platform/terminal.h"

namespace plat {
int run_on_terminal(int (*program)()) { return program(); }
KeyCode translate_curses_key(int, bool) { return 0; }
KeyCode translate_escape_sequence(const char*) { return 0; }
}  // namespace plat
