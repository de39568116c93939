// CGA attributes as terminal colours and video attributes, CP437 codes as the
// characters shown, and the exit screen's text for the normal console.
#include "platform/term_style.h"

#include <cwchar>

#include "platform/cp437.h"

namespace plat {

namespace {
// Exact CGA colours whatever the user's theme.
constexpr short XTERM256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// Brightness of the eight base colours, for the monochrome choice of reverse video.
constexpr int LUMA[8] = {0, 19, 100, 119, 51, 70, 101, 170};

// CGA order is blue, green, red; ANSI order is red, green, blue.
short ansi_of(int cga) { return static_cast<short>(((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2)); }
}  // namespace

ColourDepth choose_colour_depth(int colours, int pairs, bool no_color) {
    if (no_color || colours < 8 || pairs < 9) return ColourDepth::Mono;
    if (colours >= 256 && pairs >= 129) return ColourDepth::Full256;
    if (colours >= 16 && pairs >= 129) return ColourDepth::Sixteen;
    return ColourDepth::Eight;
}

CellStyle cell_style(std::uint8_t attr, ColourDepth depth) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.blink = (attr & 0x80) != 0;
    switch (depth) {
        case ColourDepth::Full256:
            s.fg = XTERM256[fg];
            s.bg = XTERM256[bg];
            break;
        case ColourDepth::Sixteen:
            s.fg = static_cast<short>(ansi_of(fg & 7) + (fg & 8));
            s.bg = ansi_of(bg);
            break;
        case ColourDepth::Eight:
            s.fg = ansi_of(fg & 7);
            s.bg = ansi_of(bg);
            s.bold = (fg & 8) != 0;
            break;
        case ColourDepth::Mono:
            // Two levels only: a light background is reverse video, intensity is
            // bold (dark grey is not bright), text in its own background is unseen.
            s.reverse = bg != 0 && LUMA[bg] >= LUMA[fg & 7];
            s.bold = (fg & 8) != 0 && (fg & 7) != 0;
            s.hidden = fg == bg;
            break;
    }
    return s;
}

char32_t cell_glyph(std::uint8_t ch, bool utf8) {
    return utf8 ? cp437::to_unicode(ch) : static_cast<char32_t>(cp437::to_ascii(ch));
}

std::array<char32_t, 256> glyph_table(bool utf8) {
    std::array<char32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        char32_t u = cell_glyph(static_cast<std::uint8_t>(c), utf8);
        // A glyph the locale would not draw one cell wide would shift the row.
        if (utf8 && ::wcwidth(static_cast<wchar_t>(u)) != 1)
            u = static_cast<char32_t>(cp437::to_ascii(static_cast<std::uint8_t>(c)));
        table[c] = u;
    }
    return table;
}

std::array<char32_t, 256> braille_table(bool utf8) {
    std::array<char32_t, 256> table{};
    for (int dots = 0; dots < 256; ++dots)
        table[dots] = utf8 ? static_cast<char32_t>(0x2800 + dots) : dots ? U'#' : U' ';
    return table;
}

// ---------------------------------------------------------------- exit text

namespace {
// The SGR sequence of one attribute on the normal console. A black background is
// left to the terminal, and light grey on black is the terminal's own text colour.
std::string final_sgr(std::uint8_t attr, ColourDepth depth) {
    CellStyle st = cell_style(attr, depth);
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    bool own_bg = bg == 0, own_fg = own_bg && fg == 7;
    std::string p = "\x1b[0";
    auto add = [&p](int n) {
        p += ';';
        p += std::to_string(n);
    };
    switch (depth) {
        case ColourDepth::Full256:
            if (!own_fg) {
                p += ";38;5";
                add(st.fg);
            }
            if (!own_bg) {
                p += ";48;5";
                add(st.bg);
            }
            break;
        case ColourDepth::Sixteen:
            if (!own_fg) add(st.fg < 8 ? 30 + st.fg : 90 + st.fg - 8);
            if (!own_bg) add(40 + st.bg);
            break;
        case ColourDepth::Eight:
            if (!own_fg) add(30 + st.fg);
            if (!own_bg) add(40 + st.bg);
            break;
        case ColourDepth::Mono:
            if (st.reverse) add(7);
            break;
    }
    if (st.bold) add(1);
    if (st.blink) add(5);
    return p + "m";
}

bool blank_char(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }
}  // namespace

std::string final_text(const Screen& s, int last_row, ColourDepth depth, bool utf8) {
    std::string out;
    for (int r = 0; r <= last_row && r < ROWS; ++r) {
        const Cell* row = &s.cells[r * COLS];
        int end = COLS;
        while (end > 0 && blank_char(row[end - 1].ch) && (row[end - 1].attr & 0xF0) == 0) --end;
        int current = -1;
        for (int c = 0; c < end; ++c) {
            if (row[c].attr != current) {
                current = row[c].attr;
                out += final_sgr(row[c].attr, depth);
            }
            bool hidden = cell_style(row[c].attr, depth).hidden;
            cp437::append_utf8(out, hidden ? U' ' : cell_glyph(row[c].ch, utf8));
        }
        if (current != -1) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}
}  // namespace plat
