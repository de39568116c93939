// Keyboard codes as a PC keyboard delivers them: scan code * 256 + character.
#pragma once
#include <cstdint>

using KeyCode = std::uint16_t;

namespace key {
constexpr KeyCode RET = 0x1C0D, ESC = 0x011B, SPACE = 0x3920, TAB = 0x0F09, SHIFT_TAB = 0x0F00, BKSP = 0x0E08;
constexpr KeyCode UP = 0x4800, DOWN = 0x5000, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr KeyCode HOME = 0x4700, END = 0x4F00, PGUP = 0x4900, PGDN = 0x5100, INS = 0x5200, DEL = 0x5300;
constexpr KeyCode F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00, F6 = 0x4000, F7 = 0x4100,
                  F8 = 0x4200, F9 = 0x4300, F10 = 0x4400, F11 = 0x8500, F12 = 0x8600;

constexpr unsigned char char_of(KeyCode k) { return static_cast<unsigned char>(k & 0xFF); }
constexpr unsigned char scan_of(KeyCode k) { return static_cast<unsigned char>(k >> 8); }

// The KeyCode a US-layout keyboard gives for a printable character (32..126),
// or for a control character (Ctrl+letter, Backspace, Tab, Enter, Esc).
KeyCode from_char(unsigned char c);
// Ctrl+letter ('a'..'z' or 'A'..'Z').
KeyCode ctrl(char letter);
// A short readable name ("RET", "F1", "'a'") for failure messages.
const char* name(KeyCode k, char (&buf)[16]);
}  // namespace key
