// The frame writer: the bytes that bring an ECMA-48 terminal from the picture it
// shows to the cell screen, built in one buffer so that a frame is one write().
//
// Which terminals get it: those whose terminfo entry produces, for everything the
// writer sends, exactly the ECMA-48 sequences it would send itself: `cup` gives
// CSI row;col H, `bold` and `rev` give SGR 1 and 7, and `setaf`/`setab` give, for
// every colour the depth uses, SGR 30-37/40-47, 90-97 (16 colours) or 38;5;n and
// 48;5;n (256 colours). Cursor visibility, reset and auto-margin strings are taken
// from the entry as they are; relative moves (CUF, CUB, CHA, CR, LF, BS) and
// inserting (ICH) only when the entry names them in their ECMA-48 form (LF alone
// only where the tty's output adds no carriage return to it), and erasing (ECH)
// only on a terminal that erases in the current background (bce). Any other
// terminal is drawn by curses.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/term_style.h"

namespace plat {

// What the writer may send to one terminal.
struct FrameCaps {
    ColourDepth depth = ColourDepth::Full256;
    int lines = ROWS, cols = COLS;                         // the terminal's size
    bool auto_margin = true;                               // writing the last column wraps (am)
    bool wrap_pending = false;                             // ... only at the next character (xenl)
    std::string margins_off, margins_on;                   // auto-margin off and on (rmam, smam)
    std::string cursor_hide, cursor_show;                  // civis, cnorm
    std::string reset = "\x1b[m";                          // sgr0
    bool blink = true;                                     // SGR 5 shows
    bool cuf = true, cub = true, cha = true, crlf = true;  // cheap relative moves
    bool lf = true;      // LF alone moves straight down: the tty adds no carriage return
    bool bs = true;      // BS moves one column left
    bool erase = true;   // ECH erases in the background colour (bce)
    bool insert = true;  // ICH inserts blanks at the cursor
};

// The writer's capabilities for the terminal curses has set up (its terminfo
// entry), or nothing when the entry is not ECMA-48-like.
std::optional<FrameCaps> ecma48_caps(ColourDepth depth);
// The string capability `name` of that entry; null when it has none.
const char* terminfo_string(const char* name);

class FrameWriter {
  public:
    // `glyphs`: the single-width character each CP437 code is shown as; `braille`:
    // the character each braille dot pattern is shown as (pictures).
    FrameWriter(const FrameCaps& caps, const std::array<char32_t, 256>& glyphs,
                const std::array<char32_t, 256>& braille = braille_table(true));

    // Appends to `out` what makes the terminal show `s`; an unchanged screen adds nothing.
    void frame(const Screen& s, std::string& out);
    // The same for a picture of cells over the screen (the graphics views as braille):
    // a cell whose attribute has bit 7 set holds a braille dot pattern (bit n dot n + 1),
    // any other a CP437 character; bits 0-3 are the colour, on black. Later frames of
    // the screen, or pictures, send only what differs from it.
    void picture(const Screen& cells, std::string& out);
    // Nothing is known of the terminal's picture, pen or cursor any more (a clear,
    // a resize, another program or picture drew on it): the next frame sends all.
    void forget();
    // What `count` cells from (row, col) on show is unknown: the next frame sends them.
    void forget_cells(int row, int col, int count);
    // Other bytes went to the terminal: where the cursor is and the pen are unknown.
    void forget_pen_and_cursor();
    void set_size(int lines, int cols);
    // The bytes that leave the terminal's attributes normal (and its cursor shown),
    // before curses or the shell gets the terminal; the writer then forgets.
    std::string release(bool show_cursor);
    // What a person sees of a cell, as a number: equal looks need no bytes.
    std::uint32_t look(const Cell& c) const;

  private:
    struct Glyph {
        char bytes[4];
        std::uint8_t size;
        bool narrow;  // one column wide on every terminal
    };
    // The glyph and style a cell is read with: pictures take braille from bit 7.
    int code(const Cell& c) const { return picture_ && (c.attr & 0x80) ? 256 + c.ch : c.ch; }
    const CellStyle& style(const Cell& c) const { return style_[picture_ ? c.attr & 0x0F : c.attr]; }
    // What is marked `inline` here is defined in frame_writer.cpp and used only there,
    // so the compiler may fold it into its callers: the steps of a frame, each called
    // from one place, become frame()'s single loop again and a frame costs what it did.

    // How a cell shows, and the pen.
    bool shows_blank(const Cell& c) const;            // a blank, or hidden
    bool shows_only_background(const Cell& c) const;  // ... and not in reverse video
    inline void append_glyph(const Cell& c, std::string& out) const;
    bool fits(const Cell& c) const;  // the pen draws `c` as it should look
    struct Sequence;                 // a short control sequence, built without allocating
    template <typename Text>
    Text sgr_params(const CellStyle& want) const;
    void set_pen(const CellStyle& want, std::string& out, bool may_reverse = true);
    CellStyle pen_on(short bg) const;
    std::size_t pen_change_cost(const Cell& c) const;
    static constexpr std::size_t SWAP_GAIN = 2;

    // Collecting the changed cells.
    inline void collect_changes(const Screen& s);

    // Deciding the runs: which cells wait for a later pen, and how each run is reached.
    struct Pass;
    inline void write_pass(const Screen& s, std::string& out);
    inline bool waits_for_later_pen(const Screen& s, std::size_t k, Pass& pass) const;
    bool joins_waiting(const Screen& s, int i) const;
    std::size_t last_letter_fitting(const Screen& s, std::size_t k) const;
    bool letter_on_pen_background(const Cell& c) const;
    static constexpr std::size_t WAIT_ABOVE = 4;
    void move_to(int row, int col, const Screen& s, std::string& out);
    Sequence cheapest_move(int row, int col) const;
    bool rewrite_gap(int row, int col, const Screen& s, std::string& out);
    int blanks_to_erase(const Screen& s, int row, int col, Pass& pass) const;
    int erasable(const Screen& s, int row, int col, int& end) const;

    // Writing the runs.
    inline std::size_t write_run(const Screen& s, std::size_t k, Pass& pass, std::string& out);
    void erase(const Screen& s, int row, int col, int n, std::string& out);
    CellStyle erase_pen(short bg) const;
    void put(const Cell& c, std::uint32_t shows, int row, int col, const Screen& s, std::string& out);
    void put_corner_by_insert(const Cell& c, int row, int col, const Screen& s, std::string& out);
    inline std::size_t write_letters_after(const Screen& s, std::size_t k, Pass& pass, std::string& out);

    FrameCaps caps_;
    Glyph glyph_[512]{};  // CP437 codes, then braille dot patterns
    bool blank_[512]{};
    bool picture_ = false;  // the frame being built is a picture
    CellStyle style_[256];
    std::array<std::uint32_t, ROWS * COLS> shown_{};  // look() of what the terminal shows
    ScreenCells sent_{};                              // the cells last drawn, for a quick comparison
    std::array<bool, ROWS> row_sent_{};               // sent_ holds the whole row
    struct Todo {
        std::int16_t cell;
        std::uint32_t look;
    };
    std::vector<Todo> todo_;  // the changed cells of the frame being built
    unsigned pen_changes_ = 0;
    CellStyle pen_;
    bool pen_known_ = false;
    int row_ = 0, col_ = 0;
    bool row_known_ = false, col_known_ = false;
    int run_row_ = -1, run_col_ = -1;  // where the cells just written continue
    int visible_ = -1;                 // cursor shown: 0, 1, or -1 unknown
};
}  // namespace plat
