// US-layout scan codes for printable characters, so scripted and typed keys
// carry the same KeyCodes a PC keyboard would.
#include "platform/keys.h"

#include <cctype>
#include <cstdio>

namespace key {
namespace {
// Scan code per ASCII character 32..126 (shifted and unshifted share a key).
constexpr unsigned char SCAN[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ' '../
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0..9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                      // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                            // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // a..m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // n..z
    0x1A, 0x2B, 0x1B, 0x29,                                                        // {|}~
};
}  // namespace

// These four must be caught before the 1..26 range below: 8 would otherwise become Ctrl+H, 0x2308,
// instead of the Backspace key's 0x0E08.
KeyCode from_char(unsigned char c) {
    switch (c) {
        case 8: return BKSP;
        case 9: return TAB;
        case 13: return RET;
        case 27: return ESC;
        default: break;
    }
    // 'A' is 65, so SCAN[33] gives 0x1E and the result is 0x1E41.
    if (c >= 32 && c <= 126) return static_cast<KeyCode>((SCAN[c - 32] << 8) | c);
    // Maps back to the letter first: 3 becomes 'c', and ctrl gives 0x2E03.
    if (c >= 1 && c <= 26) return ctrl(static_cast<char>('a' + c - 1));
    return c;  // characters above 126 (CP437 graphics) carry no scan code
}

KeyCode ctrl(char letter) {
    // The inner cast matters where char is signed: toupper is undefined for negative values other
    // than EOF.
    unsigned char up = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(letter)));
    if (up < 'A' || up > 'Z') return 0;
    // Both cases of a letter give the same code, as the scan code comes from the capital and the
    // low byte is 1..26.
    return static_cast<KeyCode>((SCAN[up - 32] << 8) | (up - 'A' + 1));
}

// The result points either at a constant string or into buf, so use it only while buf lives. Named
// keys are compared by the whole code: Ctrl+M, 0x320D, shares its character with RET but prints as
// "0x320D".
const char* name(KeyCode k, char (&buf)[16]) {
    struct Named {
        KeyCode code;
        const char* text;
    };
    // clang-format off
    static constexpr Named NAMES[] = {
        {RET, "RET"},   {ESC, "ESC"},   {SPACE, "SPACE"}, {TAB, "TAB"},   {SHIFT_TAB, "S-TAB"},
        {BKSP, "BKSP"}, {UP, "UP"},     {DOWN, "DOWN"},   {LEFT, "LEFT"}, {RIGHT, "RIGHT"},
        {HOME, "HOME"}, {END, "END"},   {PGUP, "PGUP"},   {PGDN, "PGDN"}, {INS, "INS"},
        {DEL, "DEL"},   {F1, "F1"},     {F2, "F2"},       {F3, "F3"},     {F4, "F4"},
        {F5, "F5"},     {F6, "F6"},     {F7, "F7"},       {F8, "F8"},     {F9, "F9"},
        {F10, "F10"},   {F11, "F11"},   {F12, "F12"},
    };
    // clang-format on
    for (const Named& n : NAMES)
        if (n.code == k) return n.text;
    // From here on the scan code is ignored for printable characters: 0x1E41 prints as 'A' in
    // quotes.
    unsigned char c = char_of(k);
    if (c >= 32 && c <= 126) std::snprintf(buf, sizeof buf, "'%c'", c);
    else std::snprintf(buf, sizeof buf, "0x%04X", k);
    return buf;
}
}  // namespace key
