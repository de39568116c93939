// The ways a terminal can show the EGA framebuffer: the kitty graphics
// protocol, sixel, or braille cells; the one query that finds which of them a
// terminal has, and the display that sends frames through it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/screen.h"
#include "platform/term_style.h"

namespace gfx {

// --------------------------------------------------------------- the query
// Kitty graphics query, sixel geometry (XTSMGRAPHICS), cell size in pixels
// (CSI 16 t) and primary device attributes, sent in one write. Every terminal
// answers the last, so its reply ends the wait.
std::string_view probe_request();
// Where the query is sent from: the top left.
constexpr std::string_view PROBE_HOME = "\x1b[H";
// How many cells, from where the cursor stands, a terminal that knows none of the
// requests can print them into: the text of their APC strings (other sequences
// are swallowed whole by any ECMA-48 parser).
int probe_marks(std::string_view request);
// True once the replies hold the primary device attributes.
bool probe_complete(std::string_view replies);

struct TerminalGraphics {
    bool kitty = false, sixel = false;
    int cell_w = 0, cell_h = 0;            // pixels of one cell, 0 when not reported
    int sixel_max_w = 0, sixel_max_h = 0;  // largest sixel picture, 0 when not reported
};
// Reads the replies; bytes that belong to none (keys typed meanwhile) go to `other`.
TerminalGraphics parse_probe_replies(std::string_view replies, std::string* other);

// --------------------------------------------------------------- the encoders
// The framebuffer as a 16-colour palette image of the colours it shows.
plat::IndexedImage framebuffer_picture(const Framebuffer& fb);
// One frame for the kitty graphics protocol: the framebuffer as PNG data
// (framebuffer_picture through encode_png) in base64, in chunks, placed at the
// top left over 80 x 25 cells; the cursor is kept where it was. Empty when the
// picture cannot be made.
std::string kitty_frame(const Framebuffer& fb, unsigned image_id);
// Removes the picture and its data.
std::string kitty_delete(unsigned image_id);

// One sixel picture of width x height pixels: the top `rows` text rows of the
// framebuffer scaled to it (nearest pixel), at the top left, the cursor kept
// where it was.
std::string sixel_frame(const Framebuffer& fb, int width, int height, int rows = TEXT_ROWS);
// The picture for a terminal: its size, and how many text rows of the
// framebuffer it shows. 80 x 25 cells when the terminal's cell size is known
// (from its reply or its window size; kept within the largest sixel it
// reported), else 640 x 350. A picture that would reach the terminal's last line
// (`terminal_rows`, 0 when unknown) keeps off it, as a sixel there scrolls the
// screen: it then shows the text rows above that line at their own scale, and
// the rows left go out as cells (braille_frame from the first row not shown).
void sixel_size(const TerminalGraphics& t, int terminal_rows, int& width, int& height, int& rows);

// Braille cells: one character per 8 x 14 cell, its dots the 2 x 4 parts that
// hold any colour but 0, in the cell's most common colour; cells written as text
// show their character. A cell of colour 0 only is a blank.
struct BrailleCell {
    char32_t ch = U' ';
    std::uint8_t colour = 0;
    bool operator==(const BrailleCell&) const = default;
};
std::vector<BrailleCell> braille_cells(const Framebuffer& fb);
// The cells as a picture for the frame writer (FrameWriter::picture): a braille
// cell's dot pattern with bit 7 of its attribute set, a text cell's CP437 code,
// each in its colour on black; the cursor hidden.
plat::Screen braille_screen(const Framebuffer& fb);
// The cells as terminal output, row by row from text row `first_row` + 1, with
// colours in the given depth.
std::string braille_frame(const Framebuffer& fb, plat::ColourDepth depth, bool utf8, int first_row = 0);

// --------------------------------------------------------------- the display
// What the display needs of the terminal: raw bytes out, the replies to a query
// read within a time-out, and bytes given back to the keyboard input.
struct Tty {
    virtual ~Tty() = default;
    virtual void write(std::string_view bytes) = 0;
    // Reads until `complete` says so or `timeout_ms` has passed.
    virtual std::string read_reply(int timeout_ms, const std::function<bool(std::string_view)>& complete) = 0;
    virtual void unread(std::string_view bytes) = 0;
    // The pixel size of one cell from the terminal's window size, when it keeps one.
    virtual bool cell_pixels(int& w, int& h) {
        (void)w;
        (void)h;
        return false;
    }
    // Shows a picture of cells (braille_screen) through the terminal's frame writer,
    // by its difference from what the terminal shows; false when there is none.
    virtual bool show_cells(const plat::Screen& cells) {
        (void)cells;
        return false;
    }
    // The terminal's size in cells now, 0 when unknown.
    virtual int lines() { return 0; }
    virtual int columns() { return 0; }
};

// How long the query waits for the terminal's answer.
constexpr int PROBE_TIMEOUT_MS = 400;

// The display of a real terminal. The query is sent the first time the views
// ask (later asks reuse its answer); frames then go out in the form found.
class TerminalDisplay : public Display {
  public:
    TerminalDisplay(Tty& tty, plat::ColourDepth depth, bool utf8) : tty_(tty), depth_(depth), utf8_(utf8) {}
    DisplayKind probe() override;
    void show(const Framebuffer& fb) override;
    void end() override;
    const TerminalGraphics& graphics() const { return found_; }

  private:
    Tty& tty_;
    plat::ColourDepth depth_;
    bool utf8_;
    bool probed_ = false, showing_ = false;
    int shown_lines_ = 0, shown_columns_ = 0;  // the terminal's size at the last frame
    DisplayKind kind_ = DisplayKind::Braille;
    TerminalGraphics found_{};
};

// The Tty of the terminal the program runs on: output through `out`, replies
// read from the file descriptor `in_fd`, bytes given back to curses' input.
std::unique_ptr<Tty> make_terminal_tty(std::FILE* out, int in_fd);
}  // namespace gfx
