// The in-memory screen and the thin layer that hands it to the backend.
#include "platform/screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/hangup.h"
#include "platform/headless.h"

namespace plat {
namespace {
// Drawing calls change only this copy. The backend sees it when flush() runs, which wait_key() and
// key_waiting() do before they ask for keys.
Screen g_screen;
// Starts true so that the first flush() presents the screen even if nothing has been drawn.
bool g_dirty = true;
Backend* g_backend = nullptr;

bool inside(int row, int col) { return row >= 0 && row < ROWS && col >= 0 && col < COLS; }
// No range check here: callers test inside() first. Row 1, column 5 is index 85.
Cell& cell(int row, int col) { return g_screen.cells[row * COLS + col]; }
}  // namespace

Screen& screen() { return g_screen; }
void touch() { g_dirty = true; }

void put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (!inside(row, col)) return;
    cell(row, col) = Cell{ch, attr};
    g_dirty = true;
}

Cell get_cell(int row, int col) { return inside(row, col) ? cell(row, col) : Cell{}; }

// The cursor itself stays where it is, and put_cell() drops whatever falls outside the screen.
void put_run(std::uint8_t ch, std::uint8_t attr, int count) {
    for (int i = 0; i < count; ++i) put_cell(g_screen.cursor_row, g_screen.cursor_col + i, ch, attr);
}

// Clipped once rather than cell by cell: screens are drawn mostly through here.
void put_text(int row, int col, std::string_view text, std::uint8_t attr) {
    if (row < 0 || row >= ROWS || col >= COLS) return;
    // Text starting left of the screen loses its head: with col -3 and "ABCDE", from is 3 and to
    // is 5, so D and E land in columns 0 and 1.
    std::size_t from = col < 0 ? static_cast<std::size_t>(-static_cast<long>(col)) : 0;
    std::size_t to = std::min(text.size(), static_cast<std::size_t>(COLS - col));
    if (from >= to) return;
    Cell* cells = &g_screen.cells[row * COLS + col];
    for (std::size_t i = from; i < to; ++i) cells[i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
    g_dirty = true;
}

void clear_screen(std::uint8_t attr) {
    g_screen.cells.fill(Cell{' ', attr});
    g_dirty = true;
}

void set_cursor(int row, int col) {
    g_screen.cursor_row = row;
    g_screen.cursor_col = col;
    // A position off the screen is stored as given but hides the cursor.
    g_screen.cursor_visible = inside(row, col);
    g_dirty = true;
}

void hide_cursor() {
    if (!g_screen.cursor_visible) return;
    g_screen.cursor_visible = false;
    g_dirty = true;
}

ScreenCells save_screen() { return g_screen.cells; }
void restore_screen(const ScreenCells& image) {
    g_screen.cells = image;
    g_dirty = true;
}

Block save_block(int row, int col, int width, int height) {
    Block b{row, col, width, height, {}};
    // Both sizes must be positive, since two negative ones would multiply to a positive count.
    b.cells.reserve(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0));
    // Cells off the screen are stored as blanks, so the block holds width * height entries and
    // restore_block() can walk it in the same order.
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) b.cells.push_back(get_cell(r, c));
    return b;
}

void restore_block(const Block& b) {
    std::size_t i = 0;
    // The index advances for skipped cells too, or the rest of the block would shift.
    for (int r = b.row; r < b.row + b.height; ++r)
        for (int c = b.col; c < b.col + b.width; ++c, ++i)
            if (inside(r, c)) cell(r, c) = b.cells[i];
    g_dirty = true;
}

std::string screen_text(int row, int col, int length) {
    std::string s;
    for (int c = col; c < col + length; ++c) s.push_back(static_cast<char>(get_cell(row, c).ch));
    return s;
}

std::string screen_row(int row) { return screen_text(row, 0, COLS); }
std::uint8_t attr_at(int row, int col) { return get_cell(row, col).attr; }

std::string screen_dump() {
    std::string out;
    char num[8];
    for (int r = 0; r < ROWS; ++r) {
        std::snprintf(num, sizeof num, "%2d|", r);
        out += num;
        for (int c = 0; c < COLS; ++c) out.push_back(cp437::to_ascii(get_cell(r, c).ch));
        out += "|\n";
    }
    return out;
}

void set_backend(Backend* b) {
    g_backend = b;
    g_dirty = true;
}

Backend& backend() {
    // Also reached after set_backend(nullptr), so callers get a usable backend either way.
    if (!g_backend) g_backend = &default_headless();
    return *g_backend;
}

void flush() {
    if (!g_dirty) return;
    // Cleared before presenting, so a touch() made meanwhile still counts for the next flush.
    g_dirty = false;
    backend().present(g_screen);
}

// Every wait for the user ends the modal stack once the terminal has gone.
KeyCode wait_key() {
    check_end_signal();
    flush();
    KeyCode k = backend().read_key();
    // Checked again because the signal may have come during the read.
    check_end_signal();
    return k;
}

bool key_waiting() {
    check_end_signal();
    flush();
    return backend().key_waiting();
}

void redraw_all() {
    g_dirty = true;
    backend().redraw();
}

void redraw_cells(int row, int col, int count) {
    // Without this, flush() would return early and the cells would not be sent again.
    g_dirty = true;
    backend().redraw_cells(row, col, count);
}

namespace {
void (*g_repaint_hook)() = nullptr;
}

void set_repaint_hook(void (*hook)()) { g_repaint_hook = hook; }

void repainted() {
    if (g_repaint_hook) g_repaint_hook();
}

void discard_keys() { backend().discard_keys(); }

void idle() {
    // Lets a loop that only polls notice an ending signal as well.
    check_end_signal();
    backend().idle();
}
}  // namespace plat
