// The tests' ECMA-48 terminal: cursor moves, erasing, SGR, auto-wrap with a
// pending wrap at the right margin (as xterm), and the private modes curses sends.
#include "tests/ecma48.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace testing_support {

// Turns a byte stream into a grid of styled cells and judges that grid against an expected screen.
// Bytes enter through feed(), a state machine that hands characters to print(), control bytes to
// control() and finished CSI sequences to csi(), which passes colour changes on to sgr(). These
// share the cursor, the pending wrap and the pen, whose style is copied into each printed cell and
// whose background fills erased ones. Input that is not understood is added to unknown_ instead of
// stopping the parse, and differences() reports it last. A resize clears the grid and homes the
// cursor but keeps the pen, the modes, the scroll count and unknown_.
void Ecma48Terminal::resize(int lines, int cols) {
    lines_ = lines;
    cols_ = cols;
    grid_.assign(static_cast<std::size_t>(lines * cols), TermCell{});
    row_ = col_ = 0;
    wrap_pending_ = false;
}

// Works a byte at a time with its state in members, so a sequence or a UTF-8 character may be
// split between calls: "\x1b[3" followed by "1m" still sets the foreground to 1.
void Ecma48Terminal::feed(std::string_view bytes) {
    for (char byte : bytes) {
        auto b = static_cast<unsigned char>(byte);
        switch (state_) {
            case State::Text:
                if (b == 0x1B) {
                    state_ = State::Escape;
                    // CSI and OSC both collect into seq_ and leave their text there when they end,
                    // so it has to be emptied before the next sequence.
                    seq_.clear();
                } else if (b < 0x20 || b == 0x7F) {
                    control(static_cast<char>(b));
                } else if (b < 0x80) {
                    print(b);
                } else if ((b & 0xE0) == 0xC0 || (b & 0xF0) == 0xE0 || (b & 0xF8) == 0xF0) {
                    utf8_left_ = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
                    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 following bytes,
                    // and each of those adds 6 more. E2 94 80 gives 2, then 0x94, then 0x2500.
                    utf8_ = b & (0x3F >> utf8_left_);
                    state_ = State::Utf8;
                } else {
                    unknown_ += "[stray byte]";
                }
                break;
            case State::Utf8:
                utf8_ = (utf8_ << 6) | (b & 0x3F);
                if (--utf8_left_ == 0) {
                    state_ = State::Text;
                    print(utf8_);
                }
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                } else if (b == ']') {
                    state_ = State::Osc;
                } else if (b == '(' || b == ')') {
                    state_ = State::Charset;
                } else {
                    // ESC = and ESC > (keypad modes), ESC 7 / ESC 8 are harmless here.
                    if (b != '=' && b != '>') unknown_ += std::string("ESC ") + static_cast<char>(b) + " ";
                    state_ = State::Text;
                }
                break;
            case State::Osc:
                // An operating-system command (a palette reset): up to BEL or ST.
                if (b == 0x07 || (b == '\\' && !seq_.empty() && seq_.back() == '\x1b')) state_ = State::Text;
                else seq_ += static_cast<char>(b);
                break;
            case State::Charset:
                if (b != 'B') unknown_ += "[charset]";
                state_ = State::Text;
                break;
            case State::Csi:
                // A byte from 0x40 to 0x7E is the final one and names the command; anything before
                // it is a parameter. A leading '?' marks a private mode and is cut off so that
                // csi() sees only numbers.
                if (b >= 0x40 && b <= 0x7E) {
                    bool priv = !seq_.empty() && seq_[0] == '?';
                    csi(static_cast<char>(b), priv ? seq_.substr(1) : seq_, priv);
                    state_ = State::Text;
                } else {
                    seq_ += static_cast<char>(b);
                }
                break;
        }
    }
}

// Moves down without touching the column. On the last row the cursor stays put and the grid moves
// instead: the top row is dropped and a blank one in the pen's background is added below.
void Ecma48Terminal::line_feed() {
    if (row_ < lines_ - 1) {
        ++row_;
        return;
    }
    ++scrolls_;
    grid_.erase(grid_.begin(), grid_.begin() + cols_);
    grid_.resize(static_cast<std::size_t>(lines_ * cols_), TermCell{U' ', -1, pen_.bg});
}

void Ecma48Terminal::print(char32_t ch) {
    // The wrap left over from the last column happens only now that another character has come.
    // With 80 columns, the 80th character leaves the cursor at column 79 and the 81st lands at
    // column 0 of the next row, so filling the bottom right cell does not scroll by itself.
    if (wrap_pending_) {
        wrap_pending_ = false;
        col_ = 0;
        line_feed();
    }
    TermCell& cell = grid_[row_ * cols_ + col_];
    cell = pen_;
    cell.ch = ch;
    if (col_ < cols_ - 1) {
        ++col_;
    } else if (auto_wrap_ && wrap_at_once_) {
        col_ = 0;
        line_feed();
    } else if (auto_wrap_) {
        wrap_pending_ = true;
    }
}

void Ecma48Terminal::control(char c) {
    switch (c) {
        case '\r':
            col_ = 0;
            wrap_pending_ = false;
            break;
        case '\n':
            line_feed();
            wrap_pending_ = false;
            break;
        case '\b':
            if (col_ > 0) --col_;
            wrap_pending_ = false;
            break;
        case '\a': break;
        default: unknown_ += "[control " + std::to_string(int(c)) + "]"; break;
    }
}

// The bounds are flat grid indices, so one call can span several rows. Erased cells take no
// foreground, bold, blink or reverse from the pen.
void Ecma48Terminal::erase(int from, int to) {
    for (int i = from; i < to; ++i) grid_[i] = TermCell{U' ', -1, pen_.bg};
}

// Splits the parameters at semicolons, with -1 for one left out: ";5" gives {-1, 5}, and an empty
// string gives an empty list. Private modes are dealt with first and return early, so hiding the
// cursor after a full row leaves the pending wrap in place.
void Ecma48Terminal::csi(char final, const std::string& params, bool private_mode) {
    std::vector<int> p;
    {
        int n = -1;
        for (char c : params) {
            if (c >= '0' && c <= '9') {
                n = (n < 0 ? 0 : n * 10) + (c - '0');
            } else if (c == ';') {
                p.push_back(n);
                n = -1;
            } else {
                unknown_ += "CSI " + params + final + " ";
                return;
            }
        }
        if (n >= 0 || !params.empty()) p.push_back(n);
    }
    // A parameter that is missing, left out or zero takes the default, so "0;0H" goes to the same
    // place as "1;1H".
    auto arg = [&p](std::size_t i, int def) { return i < p.size() && p[i] > 0 ? p[i] : def; };
    if (private_mode) {
        bool set = final == 'h';
        if (final != 'h' && final != 'l') {
            unknown_ += "CSI ?" + params + final + " ";
            return;
        }
        for (int mode : p) {
            if (mode == 7) auto_wrap_ = set;
            else if (mode == 25) cursor_visible_ = set;
            else if (mode == 1049 && set) erase(0, lines_ * cols_);
            // 1 (cursor keys), 12 (blinking cursor), 1049 off: nothing to show.
            else if (mode != 1 && mode != 12 && mode != 1049) unknown_ += "?" + std::to_string(mode) + " ";
        }
        return;
    }
    // A cursor move must end the wait at the right margin, or the next character would go to the
    // start of the following row instead of the place moved to.
    wrap_pending_ = false;
    switch (final) {
        case 'H':
        case 'f':
            // Positions arrive counted from 1 and are held to the grid: "30;100H" on 25 by 80 ends
            // at row 24, column 79.
            row_ = std::min(arg(0, 1), lines_) - 1;
            col_ = std::min(arg(1, 1), cols_) - 1;
            break;
        case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
        case 'B': row_ = std::min(lines_ - 1, row_ + arg(0, 1)); break;
        case 'C': col_ = std::min(cols_ - 1, col_ + arg(0, 1)); break;
        case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
        case 'G': col_ = std::min(arg(0, 1), cols_) - 1; break;
        case 'd': row_ = std::min(arg(0, 1), lines_) - 1; break;
        case 'J': {
            int mode = p.empty() || p[0] < 0 ? 0 : p[0];
            // Both partial erases include the cursor's cell. At row 2, column 5 of 80 columns,
            // here is 165: mode 0 clears from 165 on, mode 1 clears 0 to 165.
            int here = row_ * cols_ + col_;
            if (mode == 0) erase(here, lines_ * cols_);
            else if (mode == 1) erase(0, here + 1);
            else erase(0, lines_ * cols_);
            break;
        }
        case 'K': {
            int mode = p.empty() || p[0] < 0 ? 0 : p[0];
            int start = row_ * cols_;
            if (mode == 0) erase(start + col_, start + cols_);
            else if (mode == 1) erase(start, start + col_ + 1);
            else erase(start, start + cols_);
            break;
        }
        case 'X': erase(row_ * cols_ + col_, row_ * cols_ + std::min(cols_, col_ + arg(0, 1))); break;
        case '@': {
            int n = std::min(arg(0, 1), cols_ - col_);
            auto first = grid_.begin() + row_ * cols_ + col_, end = grid_.begin() + (row_ + 1) * cols_;
            // Shifts the rest of the row right by n. The n cells pushed off the end come round to
            // the front, where the loop blanks them: "abcde" with the cursor on b and n = 2
            // becomes "a", two blanks, "bc". The cursor does not move.
            std::rotate(first, end - n, end);
            for (int i = 0; i < n; ++i) first[i] = TermCell{U' ', -1, pen_.bg};
            break;
        }
        case 'm': sgr(p); break;
        case 't': break;  // window title stack: nothing on the grid
        case 'r':         // scrolling region: only the whole screen is expected
            if (arg(0, 1) != 1 || arg(1, lines_) < lines_) unknown_ += "CSI " + params + "r ";
            row_ = col_ = 0;
            break;
        case 'l':
            if (arg(0, 0) != 4) unknown_ += "CSI " + params + "l ";
            break;  // insert mode off
        default: unknown_ += "CSI " + params + final + " "; break;
    }
}

// Applies the codes from left to right, so "0;1;31" resets the pen and then adds bold and red. An
// empty list, or a parameter left out, counts as 0, a reset.
void Ecma48Terminal::sgr(const std::vector<int>& p) {
    if (p.empty()) {
        pen_ = TermCell{};
        return;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        int n = p[i] < 0 ? 0 : p[i];
        if (n == 0) pen_ = TermCell{};
        else if (n == 1) pen_.bold = true;
        else if (n == 22) pen_.bold = false;
        else if (n == 5) pen_.blink = true;
        else if (n == 25) pen_.blink = false;
        else if (n == 7) pen_.reverse = true;
        else if (n == 27) pen_.reverse = false;
        else if (n >= 30 && n <= 37) pen_.fg = n - 30;
        else if (n >= 90 && n <= 97) pen_.fg = n - 90 + 8;
        else if (n == 39) pen_.fg = -1;
        else if (n >= 40 && n <= 47) pen_.bg = n - 40;
        else if (n >= 100 && n <= 107) pen_.bg = n - 100 + 8;
        else if (n == 49) pen_.bg = -1;
        else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (n == 38 ? pen_.fg : pen_.bg) = p[i + 2];
            // Steps over the 5 and the colour number. Without this, "38;5;1" would go on to switch
            // on blink and bold as well.
            i += 2;
        } else {
            unknown_ += "SGR " + std::to_string(n) + " ";
        }
    }
}

std::string Ecma48Terminal::looks() const {
    std::string out;
    for (int r = 0; r < lines_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            TermCell cell = at(r, c);
            // The swap needs two known colours. If either is -1 the reverse flag stays and is
            // printed as "r", because the colours really shown cannot be named.
            if (cell.reverse && cell.fg >= 0 && cell.bg >= 0) {
                std::swap(cell.fg, cell.bg);
                cell.reverse = false;
            }
            char buf[64];
            // A blank in background 4 prints as " /4|", while a bold A in 11 on 4 prints as
            // "41/11/4b|".
            if (cell.ch == U' ' && !cell.reverse) std::snprintf(buf, sizeof buf, " /%d|", cell.bg);
            else
                std::snprintf(buf, sizeof buf, "%X/%d/%d%s%s%s|", unsigned(cell.ch), cell.fg, cell.bg,
                              cell.bold ? "b" : "", cell.blink ? "k" : "", cell.reverse ? "r" : "");
            out += buf;
        }
        out += '\n';
    }
    return out;
}

// Returns at the first mismatch: the cells, the area beyond them, the cursor, then scrolling and
// unknown input. The grid must have at least plat::ROWS by plat::COLS cells, since at() does no
// bounds check.
std::string Ecma48Terminal::differences(const plat::Screen& s, plat::ColourDepth depth, bool utf8) const {
    const std::array<char32_t, 256> glyphs = plat::glyph_table(utf8);
    for (int r = 0; r < plat::ROWS; ++r) {
        for (int c = 0; c < plat::COLS; ++c) {
            const plat::Cell& want = s.cells[r * plat::COLS + c];
            plat::CellStyle st = plat::cell_style(want.attr, depth);
            char32_t ch = glyphs[want.ch];
            // Hidden text must have reached the terminal as a space, whatever glyph the cell
            // holds.
            bool blank = ch == U' ' || st.hidden;
            TermCell got = at(r, c);
            if (depth != plat::ColourDepth::Mono && got.reverse) {
                // In colour, reverse video only swaps the colours shown.
                std::swap(got.fg, got.bg);
                got.reverse = false;
            }
            bool same = blank ? got.ch == U' ' : got.ch == ch;
            // A blank shows only its background, unless in reverse video.
            same = same && got.bg == st.bg && got.reverse == st.reverse;
            // Foreground, bold and blink are compared only where they can be seen, so a blank sent
            // with a different foreground still matches.
            if (!blank || st.reverse)
                same = same && got.fg == st.fg && got.bold == st.bold && got.blink == st.blink;
            if (!same) {
                char buf[200];
                std::snprintf(buf, sizeof buf,
                              "row %d col %d: want U+%04X attr 0x%02X (fg %d bg %d bold %d rev %d), "
                              "got U+%04X fg %d bg %d bold %d rev %d blink %d",
                              r, c, unsigned(ch), want.attr, st.fg, st.bg, st.bold, st.reverse,
                              unsigned(got.ch), got.fg, got.bg, got.bold, got.reverse, got.blink);
                return buf;
            }
        }
    }
    // Beyond the screen, a larger terminal keeps its own blank cells.
    for (int r = 0; r < lines_; ++r) {
        for (int c = r < plat::ROWS ? plat::COLS : 0; c < cols_; ++c) {
            const TermCell& got = at(r, c);
            if (got.ch != U' ' || got.bg != -1 || got.reverse) {
                char buf[120];
                std::snprintf(buf, sizeof buf,
                              "row %d col %d beyond the screen: got U+%04X fg %d bg %d rev %d", r, c,
                              unsigned(got.ch), got.fg, got.bg, got.reverse);
                return buf;
            }
        }
    }
    // When the program's cursor is hidden, neither the terminal's cursor position nor its
    // visibility is compared.
    if (s.cursor_visible) {
        if (!cursor_visible_) return "the cursor is hidden";
        if (row_ != s.cursor_row || col_ != s.cursor_col)
            return "cursor at " + std::to_string(row_) + "," + std::to_string(col_) + ", not " +
                   std::to_string(s.cursor_row) + "," + std::to_string(s.cursor_col);
    }
    // The scroll count and the unknown text are never reset, so once either is set, later calls on
    // the same terminal report it too, even if the picture matches.
    if (scrolls_) return std::to_string(scrolls_) + " line(s) scrolled off";
    if (!unknown_.empty()) return "unknown sequences: " + unknown_;
    return "";
}
}  // namespace testing_support
