// The EGA framebuffer, its drawing state, and text in both modes.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/hangup.h"
#include "platform/screen.h"

namespace gfx {
namespace {
constexpr std::uint32_t PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The one drawing state behind the free functions below. Both modes share the text position and
// colours, while the pen, pattern and clip matter to pixels only.
struct State {
    Framebuffer fb{};
    Mode mode = Mode::Text, previous = Mode::Text;
    std::uint8_t text_colour = 7, colour = 15, background = 0;
    std::uint16_t pattern = 0xFFFF;
    int row = 1, col = 1;
    int cur_x = 0, cur_y = 0;
    int clip_x0 = 0, clip_y0 = 0, clip_x1 = WIDTH - 1, clip_y1 = HEIGHT - 1;
    DisplayKind kind = DisplayKind::None;
    long frames = 0;
    Display* display = nullptr;
};

State& st() {
    static State s;
    return s;
}

// Needs no bounds check of its own: set_clip() keeps the clip rectangle within the framebuffer, so
// a point that passes the test is a valid index.
void plot(int x, int y) {
    State& s = st();
    if (x < s.clip_x0 || x > s.clip_x1 || y < s.clip_y0 || y > s.clip_y1) return;
    s.fb.pixels[y * WIDTH + x] = s.colour;
}

// The backend painted its cells over the picture: show the frame again.
void show_again() {
    if (st().mode == Mode::Ega) display().show(st().fb);
}

// Ignores the clip rectangle and checks no range, so the caller must pass a cell on the screen.
// Row 13, column 1 starts at pixel row 168. Clear glyph bits store 0 and so wipe any drawing under
// the cell.
void draw_glyph(int row, int col, std::uint8_t ch, std::uint8_t colour) {
    Framebuffer& fb = st().fb;
    const std::uint8_t* g = FONT8X14[ch];
    for (int r = 0; r < CELL_H; ++r) {
        std::uint8_t* p = &fb.pixels[((row - 1) * CELL_H + r) * WIDTH + (col - 1) * CELL_W];
        for (int b = 0; b < CELL_W; ++b) p[b] = (g[r] & (0x80 >> b)) ? colour : 0;
    }
    fb.text[(row - 1) * TEXT_COLS + (col - 1)] = {ch, colour, true};
}
}  // namespace

std::uint32_t ega_rgb(std::uint8_t colour) { return PALETTE[colour & 15]; }

const Framebuffer& framebuffer() { return st().fb; }

void HeadlessDisplay::show(const Framebuffer& fb) {
    ++shown;
    last = fb;
}

HeadlessDisplay& headless_display() {
    static HeadlessDisplay d;
    return d;
}

// The pointer is borrowed: nothing here deletes it, so the display must live until it is replaced
// or reset() runs.
void set_display(Display* d) { st().display = d; }

Display& display() {
    Display* d = st().display;
    return d ? *d : headless_display();
}

Adapter query_adapter() {
    State& s = st();
    s.kind = plat::backend().monochrome() ? DisplayKind::None : display().probe();
    return s.kind == DisplayKind::None ? Adapter::Mono : Adapter::Ega;
}

DisplayKind display_kind() { return st().kind; }

void set_mode(Mode m) {
    State& s = st();
    // Only one earlier mode is kept, and restore_mode() passes through here too, so calling it
    // twice switches back again.
    s.previous = s.mode;
    s.mode = m;
    s.row = s.col = 1;
    if (m == Mode::Ega) {
        s.fb = Framebuffer{};
        s.colour = 15;
        s.text_colour = 15;
        s.background = 0;
        s.pattern = 0xFFFF;
        s.cur_x = s.cur_y = 0;
        clear_clip();
        plat::set_repaint_hook(show_again);
    } else if (s.previous == Mode::Ega) {
        s.text_colour = 7;
        s.background = 0;
        // The hook and the picture go first, so that the text cells are drawn last.
        plat::set_repaint_hook(nullptr);
        display().end();
        plat::redraw_all();
    }
}

void restore_mode() { set_mode(st().previous); }

Mode mode() { return st().mode; }

void set_background(std::uint8_t colour) {
    State& s = st();
    // Text mode keeps three bits because the background is shifted into bits 4-6 of the attribute:
    // 9 becomes 1 there.
    s.background = colour & (s.mode == Mode::Ega ? 15 : 7);
    s.fb.background = s.mode == Mode::Ega ? s.background : s.fb.background;
}

void set_text_colour(std::uint8_t colour) { st().text_colour = colour & 15; }
std::uint8_t text_colour() { return st().text_colour; }

void set_text_position(int row, int col) {
    st().row = row;
    st().col = col;
}

void out_text(std::string_view text) {
    State& s = st();
    for (unsigned char ch : text) {
        if (s.row >= 1 && s.row <= TEXT_ROWS && s.col >= 1 && s.col <= TEXT_COLS) {
            if (s.mode == Mode::Ega) draw_glyph(s.row, s.col, ch, s.text_colour);
            else
                plat::put_cell(s.row - 1, s.col - 1, ch,
                               static_cast<std::uint8_t>(s.background << 4 | s.text_colour));
        }
        // Advances for clipped characters too and never wraps: "abc" from column 79 shows a and b,
        // drops c and leaves the column at 82.
        ++s.col;
    }
}

void clear_screen() {
    State& s = st();
    if (s.mode == Mode::Ega) {
        s.fb.pixels.fill(0);
        s.fb.text.fill(TextCell{});
        s.fb.background = s.background;
    } else {
        plat::clear_screen(static_cast<std::uint8_t>(s.background << 4 | s.text_colour));
    }
    s.row = s.col = 1;
}

void set_colour(std::uint8_t colour) { st().colour = colour & 15; }
std::uint8_t colour() { return st().colour; }
void set_line_pattern(std::uint16_t pattern) { st().pattern = pattern; }

void move_to(int x, int y) {
    st().cur_x = x;
    st().cur_y = y;
}

void line_to(int x1, int y1) {
    State& s = st();
    int x = s.cur_x, y = s.cur_y;
    // The current point moves before the mode test, so it follows the calls in Text mode as well.
    s.cur_x = x1;
    s.cur_y = y1;
    if (s.mode != Mode::Ega) return;
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    // err combines both axes' distances. From (0,0) to (3,1) it starts at 3 - 1 = 2, and the
    // points are (0,0), (1,0), (2,1), (3,1). Both tests below use the e2 taken before err changes,
    // which lets one pass step diagonally.
    int err = dx + dy;
    for (int i = 0;; ++i) {
        // i also counts clipped pixels and gaps, so clipping does not shift the pattern; it
        // restarts with each call.
        if (s.pattern & (0x8000 >> (i & 15))) plot(x, y);
        if (x == x1 && y == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void set_pixel(int x, int y) {
    if (st().mode == Mode::Ega) plot(x, y);
}

void set_clip(int x0, int y0, int x1, int y1) {
    State& s = st();
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // A rectangle wholly off the screen ends up with its first corner past its last, for example x
    // from 700 to 639, and plot() then rejects every point.
    s.clip_x0 = std::max(x0, 0);
    s.clip_y0 = std::max(y0, 0);
    s.clip_x1 = std::min(x1, WIDTH - 1);
    s.clip_y1 = std::min(y1, HEIGHT - 1);
}

void clear_clip() { set_clip(0, 0, WIDTH - 1, HEIGHT - 1); }

void present() {
    State& s = st();
    if (s.mode == Mode::Ega) {
        ++s.frames;
        display().show(s.fb);
    } else {
        plat::flush();
    }
}

KeyCode wait_key() {
    plat::hide_cursor();
    if (st().mode == Mode::Ega) {
        plat::check_end_signal();
        present();
        plat::flush();  // the hidden cursor, unless the picture hid it; the cells do not change
        KeyCode k = plat::backend().read_key();
        // A signal recorded during the wait throws here, and the key just read is dropped.
        plat::check_end_signal();
        return k;
    }
    return plat::wait_key();
}

long frames_shown() { return st().frames; }

void reset() {
    plat::set_repaint_hook(nullptr);
    st() = State{};
    headless_display() = HeadlessDisplay{};
}
}  // namespace gfx
