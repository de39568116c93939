// Windows over the cell screen. Each window saves the cells it covers (frame and
// shadow included) and puts them back when it is closed.
#include "platform/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/fields.h"

namespace plat {
namespace {
constexpr std::uint8_t TL = 201, TR = 187, BL = 200, BR = 188, HZ = 205, VT = 186;
constexpr std::uint8_t SHADOW_ATTR = 0x08;  // dark grey on black
constexpr int GROW_LIMIT_MS = 150;

// State shared by the whole file. `open` owns every window in the order of opening; a WindowHandle
// is the plain pointer into it, which stays good when the vector grows because only the
// unique_ptrs move.
struct Kit {
    std::vector<std::unique_ptr<Window>> open;
    bool running = false;
    bool refuse = false;
    // Opens still allowed before refusal: 2 lets two windows open and refuses the third, and it
    // then stays at 0 until set again. A negative value means no limit.
    int refuse_after = -1;
    int delay = 0;
} g_kit;

// A frame takes one cell on each side, so a bordered window is 2 larger each way; `row` and `col`
// give the outer corner.
int outer_width(const Window& w) { return w.bordered() ? w.width + 2 : w.width; }
int outer_height(const Window& w) { return w.bordered() ? w.height + 2 : w.height; }

void draw_frame(int row, int col, int width, int height, std::uint8_t battr) {
    // width and height count the frame itself here
    if (width < 2 || height < 2) return;
    put_cell(row, col, TL, battr);
    put_cell(row, col + width - 1, TR, battr);
    put_cell(row + height - 1, col, BL, battr);
    put_cell(row + height - 1, col + width - 1, BR, battr);
    for (int c = col + 1; c < col + width - 1; ++c) {
        put_cell(row, c, HZ, battr);
        put_cell(row + height - 1, c, HZ, battr);
    }
    for (int r = row + 1; r < row + height - 1; ++r) {
        put_cell(r, col, VT, battr);
        put_cell(r, col + width - 1, VT, battr);
    }
}

void fill(int row, int col, int width, int height, std::uint8_t attr) {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) put_cell(r, c, ' ', attr);
}

// Keeps the characters beneath and changes only their attribute. A window at row 5, column 10 with
// outer size 20 by 6 shades columns 30-31 on rows 6-11, then row 11 from column 12 to 29.
void draw_shadow(const Window& w) {
    int ow = outer_width(w), oh = outer_height(w);
    auto shade = [](int r, int c) {
        Cell cell = get_cell(r, c);
        put_cell(r, c, cell.ch, SHADOW_ATTR);
    };
    for (int r = w.row + 1; r <= w.row + oh; ++r)
        for (int c = w.col + ow; c < w.col + ow + 2; ++c) shade(r, c);
    for (int c = w.col + 2; c < w.col + ow; ++c) shade(w.row + oh, c);
}

// A short animation from the centre outwards; the final frame is drawn by the caller.
void grow(const Window& w) {
    if (g_kit.delay <= 0) return;
    int ow = outer_width(w), oh = outer_height(w);
    // One step per 4 cells of the longer side, at most 6. With an outer width of 40 and a delay of
    // 200, that is 6 steps of 150 / 6 = 25 ms, of which 5 are drawn here. A longer side under 8
    // gives one step, so nothing is animated.
    int steps = std::max(1, std::min(6, std::max(ow, oh) / 4));
    int pause = std::min(g_kit.delay, GROW_LIMIT_MS) / steps;
    for (int i = 1; i < steps; ++i) {
        int gw = std::max(2, ow * i / steps), gh = std::max(2, oh * i / steps);
        int r = w.row + (oh - gh) / 2, c = w.col + (ow - gw) / 2;
        fill(r + 1, c + 1, gw - 2, gh - 2, w.attr);
        draw_frame(r, c, gw, gh, w.battr);
        flush();
        backend().pause_ms(pause);
    }
}

// Uses up one allowed open per call, so it must be called once for each attempt.
bool refuse_now() {
    if (g_kit.refuse) return true;
    if (g_kit.refuse_after == 0) return true;
    if (g_kit.refuse_after > 0) --g_kit.refuse_after;
    return false;
}

// The write position may stand just past the right edge; the cursor stays inside.
void move_cursor(Window& w) {
    if (w.sync)
        set_cursor(w.top() + w.cur_row, w.left() + std::clamp(w.cur_col, 0, std::max(0, w.width - 1)));
}

// Goes from the top row down, so each row is read before it is overwritten. The text lives only in
// the screen cells; a window keeps no copy of it.
void scroll_up(Window& w) {
    for (int r = 1; r < w.height; ++r)
        for (int c = 0; c < w.width; ++c) {
            Cell cell = get_cell(w.top() + r, w.left() + c);
            put_cell(w.top() + r - 1, w.left() + c, cell.ch, cell.attr);
        }
    for (int c = 0; c < w.width; ++c) put_cell(w.top() + w.height - 1, w.left() + c, ' ', w.attr);
}
}  // namespace

WindowHandle wn_open(WinKind kind, int row, int col, int width, int height, std::uint8_t attr,
                     std::uint8_t battr) {
    // The size is tested first, so an open with a bad size does not use up the refusal count.
    if (width < 1 || height < 1 || refuse_now()) return nullptr;
    auto w = std::make_unique<Window>();
    w->kind = kind;
    w->row = row;
    w->col = col;
    w->width = width;
    w->height = height;
    w->attr = attr;
    w->battr = battr;
    // The saved block must cover all that draw_shadow touches: two columns to the right and one
    // row below. It is taken before anything is drawn, the animation included.
    int extra = kind == WinKind::Shadow ? 2 : 0;
    w->beneath =
        save_block(row, col, outer_width(*w) + extra, outer_height(*w) + (kind == WinKind::Shadow ? 1 : 0));
    if (kind == WinKind::Grow) grow(*w);
    fill(w->top(), w->left(), width, height, attr);
    if (w->bordered()) draw_frame(row, col, width + 2, height + 2, battr);
    if (kind == WinKind::Shadow) draw_shadow(*w);
    g_kit.open.push_back(std::move(w));
    return g_kit.open.back().get();
}

// Puts back the cells as they were at opening, so overlapping windows have to be closed last
// opened first; otherwise old contents land on a newer window. The handle is dead afterwards. Null
// or a handle not in the list does nothing.
void wn_close(WindowHandle w) {
    if (!w) return;
    auto it = std::find_if(g_kit.open.begin(), g_kit.open.end(),
                           [w](const std::unique_ptr<Window>& p) { return p.get() == w; });
    if (it == g_kit.open.end()) return;
    restore_block(w->beneath);
    g_kit.open.erase(it);
}

void wn_putsa(WindowHandle w, int row, int col, std::string_view text, std::uint8_t attr) {
    if (!w || row < 0 || row >= w->height) return;
    int c = col;
    for (char ch : text) {
        if (c >= w->width) break;
        // Characters left of the window are skipped but still counted: "abcd" at column -2 shows
        // "cd" at columns 0 and 1.
        if (c >= 0) put_cell(w->top() + row, w->left() + c, static_cast<std::uint8_t>(ch), attr);
        ++c;
    }
    // Output goes on after the text; a full line is cut, not overwritten at its end.
    w->cur_row = row;
    w->cur_col = std::min(c, w->width);
    move_cursor(*w);
}

void wn_puts(WindowHandle w, int row, int col, std::string_view text) {
    if (w) wn_putsa(w, row, col, text, w->attr);
}

// Writes on from the position left by the last output or wn_locate. Returns 0 only for a null
// window; cut text still gives 1.
int wn_printf(WindowHandle w, const char* fmt, ...) {
    if (!w) return 0;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // vsnprintf returns the length it wanted, which can exceed the buffer, or a negative value on
    // error. The clamp keeps the loop to the 1023 characters stored, or to none.
    n = std::clamp(n, 0, static_cast<int>(sizeof buf) - 1);
    // A position placed outside the window writes at its nearest inside place.
    w->cur_row = std::clamp(w->cur_row, 0, w->height - 1);
    w->cur_col = std::max(w->cur_col, 0);
    for (int i = 0; i < n; ++i) {
        unsigned char ch = static_cast<unsigned char>(buf[i]);
        if (ch == '\n') {
            w->cur_col = 0;
            // Scrolls as soon as the line feed is met, so text ending in one on the last row
            // leaves that row blank.
            if (++w->cur_row >= w->height) {
                scroll_up(*w);
                w->cur_row = w->height - 1;
            }
            continue;
        }
        if (ch == '\r') {
            w->cur_col = 0;
            continue;
        }
        // In a window 10 wide, "abcd" from column 8 shows "ab" and leaves the position at 12, so
        // the next call is cut too.
        if (w->cur_col < w->width) put_cell(w->top() + w->cur_row, w->left() + w->cur_col, ch, w->attr);
        ++w->cur_col;  // text past the right edge is cut until the next line feed
    }
    move_cursor(*w);
    return 1;
}

void wn_clr(WindowHandle w) {
    if (!w) return;
    fill(w->top(), w->left(), w->width, w->height, w->attr);
    w->cur_row = w->cur_col = 0;
}

void wn_bordertext(WindowHandle w, std::string_view text, BorderPos pos) {
    if (!w || !w->bordered()) return;
    // A text as long as the whole frame is still shown, over the corners if it must be
    // (a 27-column frame carries " Press Any Key to Continue ").
    int ow = outer_width(*w);
    int len = static_cast<int>(text.size());
    // Too long a text is dropped whole, not shortened.
    if (len > ow) return;
    bool top = pos == BorderPos::TopRight || pos == BorderPos::TopLeft || pos == BorderPos::TopCentre;
    int row = top ? w->row : w->row + outer_height(*w) - 1;
    int col = 0;
    switch (pos) {
        case BorderPos::TopRight:
        // With an outer width of 20 and 5 characters, right starts at offset 14 and spares the
        // corner at 19, left starts at 1, and centre at 15 / 2 = 7.
        case BorderPos::BottomRight: col = w->col + std::max(0, ow - 1 - len); break;
        case BorderPos::TopLeft:
        case BorderPos::BottomLeft: col = w->col + std::min(1, ow - len); break;
        case BorderPos::TopCentre:
        case BorderPos::BottomCentre: col = w->col + (ow - len) / 2; break;
        default: return;
    }
    put_text(row, col, text, w->battr);
}

void wn_title(WindowHandle w, std::string_view title) { wn_bordertext(w, title, BorderPos::TopCentre); }

void wn_sync(WindowHandle w, bool on) {
    if (w) w->sync = on;
}

// Stores the position unclamped and moves the cursor even when `sync` is off; wn_printf pulls it
// inside before writing.
void wn_locate(WindowHandle w, int row, int col) {
    if (!w) return;
    w->cur_row = row;
    w->cur_col = col;
    set_cursor(w->top() + row, w->left() + col);
}

void kit_start() {
    if (g_kit.running) return;
    g_kit.running = true;
    backend().start();
    touch();
}

void kit_stop() {
    if (!g_kit.running) return;
    g_kit.running = false;
    backend().stop();
}

bool kit_running() { return g_kit.running; }
int kit_video_mode() { return backend().monochrome() ? 7 : 3; }
// Zero or less turns the opening animation off; above GROW_LIMIT_MS a larger value changes
// nothing.
void kit_set_delay(int delay) { g_kit.delay = delay; }
void kit_refuse_windows(bool refuse) { g_kit.refuse = refuse; }
void kit_refuse_after(int n) { g_kit.refuse_after = n; }
int kit_open_windows() { return static_cast<int>(g_kit.open.size()); }

// Drops the windows without restoring the cells beneath them and without stopping the backend.
// Every handle given out before is invalid afterwards.
void kit_reset() {
    kit_reset_fields();
    g_kit.open.clear();
    g_kit.running = false;
    g_kit.refuse = false;
    g_kit.refuse_after = -1;
    g_kit.delay = 0;
}
}  // namespace plat
