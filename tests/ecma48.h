// A small ECMA-48 terminal for the tests: it decodes what the terminal backend
// sends into a grid of cells (character, colours, video attributes), so a test can
// compare what a person would see with the program's cell screen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/term_style.h"

namespace testing_support {

struct TermCell {
    char32_t ch = U' ';
    int fg = -1, bg = -1;  // -1: the terminal's own colour
    bool bold = false, reverse = false, blink = false;
};

class Ecma48Terminal {
  public:
    Ecma48Terminal(int lines, int cols) { resize(lines, cols); }
    // A new size; the picture is lost, as after a clear.
    void resize(int lines, int cols);
    void feed(std::string_view bytes);
    // How the last column wraps: not at all, at the next character (as xterm), or at once.
    void set_wrap(bool auto_wrap, bool at_once) {
        auto_wrap_ = auto_wrap;
        wrap_at_once_ = at_once;
    }

    const TermCell& at(int row, int col) const { return grid_[row * cols_ + col]; }
    int row() const { return row_; }
    int col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }
    int lines() const { return lines_; }
    int cols() const { return cols_; }
    // Lines that scrolled off the top: a screen-writer never wants one.
    int scrolls() const { return scrolls_; }
    // Sequences this terminal does not know, for failure messages.
    const std::string& unknown() const { return unknown_; }

    // What a person sees, a line per row: each cell's character and shown colours
    // (reverse video undone where the colours are known, a blank's background only).
    std::string looks() const;

    // The first cell that does not look as the program's screen says, at the depth
    // given, as text; empty when all 80 x 25 cells (and a visible cursor) agree and
    // every cell beyond them is blank in the terminal's own colours.
    std::string differences(const plat::Screen& s, plat::ColourDepth depth, bool utf8 = true) const;

  private:
    void print(char32_t ch);
    void control(char c);
    void csi(char final, const std::string& params, bool private_mode);
    void sgr(const std::vector<int>& p);
    void line_feed();
    void erase(int from, int to);  // cells [from, to) of the grid, in the pen's background

    int lines_ = 0, cols_ = 0;
    std::vector<TermCell> grid_;
    TermCell pen_;
    int row_ = 0, col_ = 0;
    bool wrap_pending_ = false, auto_wrap_ = true, wrap_at_once_ = false, cursor_visible_ = true;
    int scrolls_ = 0;
    std::string unknown_;
    // Parser state across feed() calls.
    enum class State { Text, Escape, Csi, Osc, Charset, Utf8 } state_ = State::Text;
    std::string seq_;
    char32_t utf8_ = 0;
    int utf8_left_ = 0;
};
}  // namespace testing_support
