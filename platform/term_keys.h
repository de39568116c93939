// Terminal keys: curses key values and the escape sequences terminals send,
// turned into the PC KeyCodes the program reads.
#pragma once
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace plat {
// The KeyCode of one curses key value (from wget_wch), or 0 when it has none.
// `is_key_code` tells a KEY_* value from a character.
KeyCode translate_curses_key(int value, bool is_key_code);
// The KeyCode of an escape sequence some terminals send that terminfo does not
// name (after the ESC), or 0.
KeyCode translate_escape_sequence(const char* seq);
// The keys that an ESC followed at once by `seq` stands for: a lone ESC, a key
// sequence, ESC Tab as Shift-Tab, Alt+letter as ESC then the letter; nothing for
// a sequence nobody knows.
std::vector<KeyCode> keys_after_escape(std::string_view seq);
}  // namespace plat
