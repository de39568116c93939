// How the cell screen looks on a terminal: CGA attributes as colours and video
// attributes at the terminal's colour depth, CP437 codes as the characters shown.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace plat {
// How many colours the terminal shows the CGA attributes with.
enum class ColourDepth { Mono, Eight, Sixteen, Full256 };
ColourDepth choose_colour_depth(int colours, int pairs, bool no_color);

// How one CGA attribute (bg * 16 + fg, bit 7 blink) is drawn: terminal colour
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
// The character each CP437 code is shown as, single-width in the current locale:
// a glyph the locale would draw wider (or not at all) gives way to its ASCII stand-in.
std::array<char32_t, 256> glyph_table(bool utf8);

// The character each braille dot pattern (bit n: dot n + 1) is shown as: U+2800 on in
// a UTF-8 locale, otherwise "#" for any dots and a blank for none.
std::array<char32_t, 256> braille_table(bool utf8);

// Rows 0..last_row of `s` as text with SGR colour codes, for the normal console
// after the full screen has ended. Cells on black keep the terminal's own background.
std::string final_text(const Screen& s, int last_row, ColourDepth depth, bool utf8);
}  // namespace plat
