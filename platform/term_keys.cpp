// Curses key values and unnamed escape sequences as PC KeyCodes.
#include "platform/term_keys.h"

#include <string>

#include "platform/cp437.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

namespace plat {

namespace {
struct CursesKey {
    int value;
    KeyCode code;
};

// Shifted forms give the plain key, as a PC keyboard does for the cursor keys.
// clang-format off
const CursesKey CURSES_KEYS[] = {
    {KEY_UP, key::UP},          {KEY_DOWN, key::DOWN},      {KEY_LEFT, key::LEFT},
    {KEY_RIGHT, key::RIGHT},    {KEY_SR, key::UP},          {KEY_SF, key::DOWN},
    {KEY_SLEFT, key::LEFT},     {KEY_SRIGHT, key::RIGHT},   {KEY_HOME, key::HOME},
    {KEY_FIND, key::HOME},      {KEY_A1, key::HOME},        {KEY_SHOME, key::HOME},
    {KEY_BEG, key::HOME},       {KEY_END, key::END},        {KEY_SELECT, key::END},
    {KEY_C1, key::END},         {KEY_SEND, key::END},       {KEY_PPAGE, key::PGUP},
    {KEY_A3, key::PGUP},        {KEY_NPAGE, key::PGDN},     {KEY_C3, key::PGDN},
    {KEY_IC, key::INS},         {KEY_SIC, key::INS},        {KEY_DC, key::DEL},
    {KEY_SDC, key::DEL},        {KEY_F(1), key::F1},        {KEY_F(2), key::F2},
    {KEY_F(3), key::F3},        {KEY_F(4), key::F4},        {KEY_F(5), key::F5},
    {KEY_F(6), key::F6},        {KEY_F(7), key::F7},        {KEY_F(8), key::F8},
    {KEY_F(9), key::F9},        {KEY_F(10), key::F10},      {KEY_F(11), key::F11},
    {KEY_F(12), key::F12},      {KEY_BTAB, key::SHIFT_TAB}, {KEY_BACKSPACE, key::BKSP},
    {KEY_ENTER, key::RET},
};
// clang-format on

struct EscapeSequence {
    const char* seq;  // what follows the ESC
    KeyCode code;
};

// Sequences terminals send that their terminfo entry may not name: vt220 style
// Home/End (PuTTY, rxvt), PuTTY's and rxvt's F1-F4, the linux console's F1-F5,
// xterm's and Konsole's SS3 forms, and ESC Tab for Shift-Tab.
// clang-format off
const EscapeSequence ESCAPE_SEQUENCES[] = {
    {"[A", key::UP},     {"[B", key::DOWN},   {"[C", key::RIGHT},  {"[D", key::LEFT},
    {"OA", key::UP},     {"OB", key::DOWN},   {"OC", key::RIGHT},  {"OD", key::LEFT},
    {"[H", key::HOME},   {"[F", key::END},    {"OH", key::HOME},   {"OF", key::END},
    {"[1~", key::HOME},  {"[4~", key::END},   {"[7~", key::HOME},  {"[8~", key::END},
    {"[2~", key::INS},   {"[3~", key::DEL},   {"[5~", key::PGUP},  {"[6~", key::PGDN},
    {"[11~", key::F1},   {"[12~", key::F2},   {"[13~", key::F3},   {"[14~", key::F4},
    {"OP", key::F1},     {"OQ", key::F2},     {"OR", key::F3},     {"OS", key::F4},
    {"[[A", key::F1},    {"[[B", key::F2},    {"[[C", key::F3},    {"[[D", key::F4},
    {"[[E", key::F5},    {"[15~", key::F5},   {"[17~", key::F6},   {"[18~", key::F7},
    {"[19~", key::F8},   {"[20~", key::F9},   {"[21~", key::F10},  {"[23~", key::F11},
    {"[24~", key::F12},  {"[Z", key::SHIFT_TAB}, {"\t", key::SHIFT_TAB}, {"OM", key::RET},
};
// clang-format on

// "[1;5A" (a modified key) becomes "[A", "[3;2~" becomes "[3~".
std::string without_modifiers(std::string_view seq) {
    std::string s(seq);
    if (s.size() < 3 || s[0] != '[') return s;
    auto semi = s.find(';');
    if (semi == std::string::npos) return s;
    s.erase(semi, s.size() - 1 - semi);
    if (s.size() == 3 && s[1] == '1' && s[2] != '~') s.erase(1, 1);
    return s;
}
}  // namespace

KeyCode translate_curses_key(int value, bool is_key_code) {
    if (is_key_code) {
        for (const CursesKey& k : CURSES_KEYS)
            if (k.value == value) return k.code;
        return 0;
    }
    switch (value) {
        case 10:
        case 13: return key::RET;
        case 8:
        case 127: return key::BKSP;
        default: break;
    }
    if (value <= 0) return 0;
    if (value < 128) return key::from_char(static_cast<unsigned char>(value));
    // Beyond ASCII: the CP437 character when code page 437 has it.
    std::uint8_t c = cp437::from_unicode(static_cast<char32_t>(value));
    return c == '?' ? 0 : c;
}

KeyCode translate_escape_sequence(const char* seq) {
    if (!seq) return 0;
    std::string s = without_modifiers(seq);
    for (const EscapeSequence& e : ESCAPE_SEQUENCES)
        if (s == e.seq) return e.code;
    return 0;
}

std::vector<KeyCode> keys_after_escape(std::string_view seq) {
    if (seq.empty()) return {key::ESC};
    if (KeyCode k = translate_escape_sequence(std::string(seq).c_str())) return {k};
    if (seq.size() == 1) {
        // Alt+key: ESC, then the key.
        KeyCode k = translate_curses_key(static_cast<unsigned char>(seq[0]), false);
        if (k) return {key::ESC, k};
        return {key::ESC};
    }
    return {};  // a sequence nobody knows: better dropped than read as ESC and letters
}
}  // namespace plat
