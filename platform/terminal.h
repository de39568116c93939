// The terminal backend: shows the cell screen through ncursesw and turns the
// terminal's keys into KeyCodes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"

namespace plat {
// Runs `program` with the terminal backend installed. The terminal is restored on
// every way out (return, exit, exception, fatal signal); returns the program's exit code.
int run_on_terminal(int (*program)());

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

// How many colours the terminal shows the CGA attributes with.
enum class ColourDepth { Mono, Eight, Sixteen, Full256 };
ColourDepth choose_colour_depth(int colours, int pairs, bool no_color);

// How one CGA attribute (bg * 16 + fg, bit 7 blink) is drawn: curses colour
// numbers (-1 in monochrome) and video attributes. `hidden` cells show blanks.
struct CellStyle {
    short fg = -1, bg = -1;
    bool bold = false, reverse = false, blink = false, hidden = false;
    bool operator==(const CellStyle&) const = default;
};
CellStyle cell_style(std::uint8_t attr, ColourDepth depth);

// The character a CP437 code is shown as: Unicode in a UTF-8 locale, otherwise an
// ASCII stand-in.
char32_t cell_glyph(std::uint8_t ch, bool utf8);

// Rows 0..last_row of `s` as text with SGR colour codes, for the normal console
// after the full screen has ended. Cells on black keep the terminal's own background.
std::string final_text(const Screen& s, int last_row, ColourDepth depth, bool utf8);

// A terminal backend on given streams and terminal type, for benchmarks and tests
// (run_on_terminal opens /dev/tty itself). The terminal's size comes from `out`, or
// from LINES/COLUMNS. Null when the terminal cannot be used; `error` says why.
std::unique_ptr<Backend> open_terminal_backend(const char* term, std::FILE* out, std::FILE* in,
                                               std::string& error);
}  // namespace plat
