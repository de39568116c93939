// The graphics layer: the 640 x 350, 16-colour EGA mode as an in-memory
// framebuffer of colour indices, with the text written into it kept as an
// 80 x 25 text layer, and the same text operations in the text mode (they then
// write into the cell screen). A display (kitty graphics, sixel, braille cells,
// or a headless one in tests) shows the framebuffer when a frame is presented.
//
// Coordinates: pixels x 0..639 left to right, y 0..349 top to bottom; text rows
// 1..25 and columns 1..80, each cell 8 x 14 pixels (row r, column c starts at
// x = 8 (c - 1), y = 14 (r - 1)). Colours are EGA indices 0..15 in CGA order.
//
// Prefixes: none; the graphics calls are told apart by their namespace `gfx`
// (graphics) rather than `plat`, as the views call them: gfx::line_to, gfx::out_text.
//
// Typical use:
//   gfx::set_mode(gfx::Mode::Ega);            // framebuffer cleared, colour 15
//   gfx::set_text_colour(7); gfx::set_text_position(13, 1); gfx::out_text("High");
//   gfx::set_colour(4); gfx::move_to(36, 5); gfx::line_to(630, 320);
//   KeyCode k = gfx::wait_key();               // shows the frame, waits for a key
//   gfx::restore_mode();                        // back to the text mode
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/keys.h"

namespace gfx {
constexpr int WIDTH = 640, HEIGHT = 350;
constexpr int CELL_W = 8, CELL_H = 14;
constexpr int TEXT_ROWS = 25, TEXT_COLS = 80;

// The 8 x 14 CP437 glyphs (row 0 at the top, bit 7 the leftmost pixel),
// generated at build time from the console font.
extern const std::uint8_t FONT8X14[256][14];

// The EGA colour indices by name, in the order of the standard palette.
constexpr std::uint8_t BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6,
                       LIGHT_GREY = 7, DARK_GREY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
                       LIGHT_RED = 12, LIGHT_MAGENTA = 13, YELLOW = 14, WHITE = 15;

// 0xRRGGBB of an EGA colour index (the standard 16-colour palette).
std::uint32_t ega_rgb(std::uint8_t colour);

// One cell of the text layer: what was last written as text there.
struct TextCell {
    std::uint8_t ch = ' ';
    std::uint8_t colour = 7;
    bool written = false;  // false: no text here since the last clear
    bool operator==(const TextCell&) const = default;
};

struct Framebuffer {
    std::array<std::uint8_t, WIDTH * HEIGHT> pixels{};  // colour index per pixel
    std::array<TextCell, TEXT_ROWS * TEXT_COLS> text{};
    std::uint8_t background = 0;  // the colour index 0 is shown as (set_background)
    // Pixel access; outside the screen reads as 0.
    std::uint8_t pixel(int x, int y) const {
        return (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) ? 0 : pixels[y * WIDTH + x];
    }
    // The colour index c is shown as (0 becomes the background colour).
    std::uint8_t shown_colour(std::uint8_t c) const { return c == 0 ? background : c; }
    std::uint8_t shown(int x, int y) const { return shown_colour(pixel(x, y)); }
    // Text cell at 1-based row and column; outside reads as an unwritten blank.
    TextCell cell(int row, int col) const {
        if (row < 1 || col < 1 || row > TEXT_ROWS || col > TEXT_COLS) return {};
        return text[(row - 1) * TEXT_COLS + (col - 1)];
    }
};

// The one framebuffer; tests and picture writers read it directly.
const Framebuffer& framebuffer();

// The video adapter the views may use: a display that shows pixels or at least
// colour cells counts as EGA; a monochrome one does not.
enum class Adapter { Mono, Ega };

// How the framebuffer reaches the user.
enum class DisplayKind { None, Kitty, Sixel, Braille };

// A display of the framebuffer. probe() runs when the views menu opens (never at
// start-up); show() sends one whole frame; end() removes the picture when the
// graphics mode ends (the text screen is then drawn again by the caller).
struct Display {
    virtual ~Display() = default;
    virtual DisplayKind probe() = 0;
    virtual void show(const Framebuffer& fb) = 0;
    virtual void end() {}
};

// The display in use; a headless one (which keeps the last frame shown) is
// installed until another is set. Null puts the headless one back.
void set_display(Display* d);
Display& display();

// Asks the display how it shows pixels and returns the adapter kind. The kind
// found is kept for the rest of the views (display_kind()).
Adapter query_adapter();
DisplayKind display_kind();

enum class Mode { Text, Ega };
// Switches mode; entering Ega clears the framebuffer and resets the drawing
// state (colour 15, pattern 0xFFFF, clipping off, text colour 15). The mode in
// use before is remembered for restore_mode().
void set_mode(Mode m);
// Goes back to the mode in use before the last set_mode(). Leaving Ega ends the
// display's picture and has the backend draw the whole text screen again.
void restore_mode();
Mode mode();

// Text. In Ega mode the glyph cells are painted in the text colour over colour 0
// and recorded in the text layer; in Text mode they go into the cell screen with
// the attribute background * 16 + text colour. Text is clipped at column 80.
void set_background(std::uint8_t colour);   // 0..15 in Ega, 0..7 in Text
void set_text_colour(std::uint8_t colour);  // 0..15
std::uint8_t text_colour();
void set_text_position(int row, int col);  // 1-based
// Writes CP437 text at the text position and moves the position past it.
void out_text(std::string_view text);
// Ega: all pixels 0 and the text layer empty; Text: the cell screen blanked in
// the background colour. The text position goes to row 1, column 1.
void clear_screen();

// Drawing (Ega mode; ignored in Text mode).
void set_colour(std::uint8_t colour);
std::uint8_t colour();
// 16-bit line pattern: bit 15 for the first pixel of a line, bit 14 for the
// next, and so on, repeating every 16 pixels; a 0 bit leaves its pixel as it was.
void set_line_pattern(std::uint16_t pattern);
void move_to(int x, int y);
// Draws from the current point to (x, y), both ends included, with the integer
// (Bresenham) line algorithm; (x, y) becomes the current point.
void line_to(int x, int y);
void set_pixel(int x, int y);
// Pixels outside the rectangle (both corners included) are not drawn.
void set_clip(int x0, int y0, int x1, int y1);
void clear_clip();

// Sends the frame to the display (Ega mode) or presents the cell screen.
void present();
// Hides the cursor, presents, and waits for a key.
KeyCode wait_key();

// Frames shown since the last reset (tests look at how often the display sent).
long frames_shown();

// Back to the text mode with a clear framebuffer, the headless display and no
// display kind found (test isolation).
void reset();

// The headless display: probe() answers `kind`, show() keeps a copy of the frame.
struct HeadlessDisplay : Display {
    DisplayKind kind = DisplayKind::Braille;
    long shown = 0, ended = 0;
    Framebuffer last{};
    DisplayKind probe() override { return kind; }
    void show(const Framebuffer& fb) override;
    void end() override { ++ended; }
};
HeadlessDisplay& headless_display();
}  // namespace gfx
