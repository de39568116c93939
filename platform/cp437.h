// Code page 437 to Unicode, and plain-ASCII stand-ins for terminals without UTF-8.
#pragma once
#include <cstdint>
#include <string>

namespace cp437 {
// Unicode code point shown for a CP437 code (0 and 255 show as a blank).
char32_t to_unicode(std::uint8_t c);
// An ASCII character that stands in for a CP437 code.
char to_ascii(std::uint8_t c);
// CP437 code of a Unicode code point, or '?' when code page 437 has none.
std::uint8_t from_unicode(char32_t u);
// Appends the UTF-8 bytes of the code point `u`.
void append_utf8(std::string& out, char32_t u);

constexpr std::uint8_t CHECK = 251, FULL_BLOCK = 219, LOWER_HALF = 220, UPPER_HALF = 223, DENSE_SHADE = 178,
                       VBAR = 179, HBAR = 196, CORNER_LL = 192;
constexpr std::uint8_t ARROW_UP = 24, ARROW_DOWN = 25, ARROW_RIGHT = 26, ARROW_LEFT = 27;
}  // namespace cp437
