// The program's 80 x 25 text screen: cells of (CP437 character, attribute),
// the cursor, and the backend that shows the screen and delivers keys.
//
// Prefixes: none; these calls work on the one cell screen itself. The window kit
// above it has `wn_`, `wm_` and `kit_` (window.h, fields.h); the graphics layer
// has the namespace `gfx` (graphics.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace plat {
constexpr int ROWS = 25, COLS = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

using ScreenCells = std::array<Cell, ROWS * COLS>;

struct Screen {
    ScreenCells cells{};
    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = false;
};

// The one screen every window is drawn into.
Screen& screen();

// Direct cell access; positions outside the screen are ignored (or read as blank).
void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr);
Cell get_cell(int row, int col);
// Writes `count` copies of one character from the cursor rightwards (clipped).
void put_run(std::uint8_t ch, std::uint8_t attr, int count);
// Writes text straight into cells from (row, col), clipped at the right edge.
void put_text(int row, int col, std::string_view text, std::uint8_t attr);
void clear_screen(std::uint8_t attr);
void set_cursor(int row, int col);
void hide_cursor();

ScreenCells save_screen();
void restore_screen(const ScreenCells& image);

struct Block {
    int row = 0, col = 0, width = 0, height = 0;
    std::vector<Cell> cells;
};
Block save_block(int row, int col, int width, int height);
void restore_block(const Block& block);

// Screen inspection, for tests and dumps: the characters (CP437 bytes) of a row span.
std::string screen_text(int row, int col, int length);
std::string screen_row(int row);
std::uint8_t attr_at(int row, int col);
// The 25 rows as text with row numbers, for failure messages.
std::string screen_dump();

// What a backend does: show the screen, deliver keys, time short pauses.
struct Backend {
    virtual ~Backend() = default;
    virtual void start() {}
    virtual void stop() {}
    // Around a child program that uses the terminal itself.
    virtual void suspend() {}
    virtual void resume() {}
    // Bring the visible screen up to date with `s` (only changes need be sent).
    virtual void present(const Screen& s) = 0;
    virtual KeyCode read_key() = 0;
    virtual bool key_waiting() = 0;
    virtual void discard_keys() = 0;
    virtual bool monochrome() const = 0;
    virtual void pause_ms(int ms) = 0;
    // A polling loop found no key: a real terminal sleeps a little here.
    virtual void idle() {}
    // The console bell.
    virtual void beep() {}
    // Something else drew over the terminal (a picture): send every cell next time.
    virtual void redraw() {}
    // Cells that may show something else: send them again next time.
    virtual void redraw_cells(int row, int col, int count) {
        (void)row;
        (void)col;
        (void)count;
        redraw();
    }
    // A picture of cells over the screen (see FrameWriter::picture), sent by its
    // difference from what the terminal shows; frames of the screen wait until
    // redraw(), which then sends only what differs from the picture. False when the
    // backend cannot draw one.
    virtual bool show_picture(const Screen& cells) {
        (void)cells;
        return false;
    }
    // Bytes for the terminal now, outside any frame (a picture, a query); false when
    // there is no terminal to take them.
    virtual bool write_raw(std::string_view bytes) {
        (void)bytes;
        return false;
    }
    // Text for the normal console outside the full screen (memory message fallback).
    virtual void console_write(std::string_view text) = 0;
    // After the full screen has ended: leave rows 0..last_row of `s` on the console.
    virtual void show_final(const Screen& s, int last_row) = 0;
};

// The backend in use; a headless one is installed until the program picks another.
void set_backend(Backend* b);
Backend& backend();

// Presents the screen when it changed, then waits for / tests for keys.
KeyCode wait_key();
bool key_waiting();
void discard_keys();
void idle();
void flush();
// Marks the screen as changed since it was last presented.
void touch();
// The whole screen is sent again on the next present, not only its changes.
void redraw_all();
// The terminal may show something else in `count` cells from (row, col) on (what a
// query left): they are sent again on the next present.
void redraw_cells(int row, int col, int count);
// A backend that painted the whole screen again by itself (after a resize) calls
// repainted(), which runs the hook set here: a picture shown over the cells is
// then sent again. Null removes the hook.
void set_repaint_hook(void (*hook)());
void repainted();
}  // namespace plat
