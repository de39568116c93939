// The text-window kit: windows over the cell screen that save what lies beneath
// them and give it back when closed, with frames, shadows, titles and border texts.
//
// Prefixes: `wn_` is a call on one window (wn_open, wn_puts, wn_bordertext, ...);
// `kit_` is a call on the kit as a whole (start and stop, settings, the test hooks).
// The data-entry fields (fields.h) add `wn_g` and `wm_`.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace plat {

enum class WinKind {
    Plain,     // no border
    Bordered,  // double-line frame
    Shadow,    // frame plus a black shadow two columns right and one row below
    Grow,      // frame, opened with a short growing animation
};

// Border text positions (numbered 1..6 as the kit numbers them).
enum class BorderPos { TopRight = 1, TopLeft, TopCentre, BottomRight, BottomLeft, BottomCentre };

struct Window {
    WinKind kind = WinKind::Plain;
    int row = 0, col = 0;       // frame's top left corner on the screen
    int width = 0, height = 0;  // inside the frame
    std::uint8_t attr = 0x07, battr = 0x07;
    bool sync = true;              // writes move the cursor
    int cur_row = 0, cur_col = 0;  // wn_printf position
    Block beneath;                 // what the window (frame and shadow) covers
    bool bordered() const { return kind != WinKind::Plain; }
    int top() const { return bordered() ? row + 1 : row; }   // first inside row on screen
    int left() const { return bordered() ? col + 1 : col; }  // first inside column on screen
};

using WindowHandle = Window*;

// Opens a window; null when the kit refuses (out of memory, or told to refuse).
WindowHandle wn_open(WinKind kind, int row, int col, int width, int height, std::uint8_t attr,
                     std::uint8_t battr);
// Restores what lay beneath and frees the window. Null does nothing.
void wn_close(WindowHandle w);

// Text at a window position, cut at the window's right edge; null does nothing.
void wn_puts(WindowHandle w, int row, int col, std::string_view text);
void wn_putsa(WindowHandle w, int row, int col, std::string_view text, std::uint8_t attr);
// Formatted output at the window's cursor, scrolling the window; 1 when written, 0 for null.
int wn_printf(WindowHandle w, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void wn_clr(WindowHandle w);
// Title centred in the top border.
void wn_title(WindowHandle w, std::string_view title);
// Text in the border at a position; not shown when longer than the frame.
void wn_bordertext(WindowHandle w, std::string_view text, BorderPos pos);
// With false, writes into this window leave the cursor alone.
void wn_sync(WindowHandle w, bool on);
// Cursor to a window position.
void wn_locate(WindowHandle w, int row, int col);

// Kit start and stop: the terminal's full-screen mode begins and ends here.
void kit_start();
void kit_stop();
bool kit_running();
// Text video mode the kit reports: 7 for monochrome, 3 for colour.
int kit_video_mode();
// Delay setting of growing windows (the animation never takes more than about 150 ms).
void kit_set_delay(int delay);
// Tests: refuse every window from now on (true) or open normally again (false).
void kit_refuse_windows(bool refuse);
// Tests: refuse windows after `n` more have opened (-1: never).
void kit_refuse_after(int n);
int kit_open_windows();
// Forget all kit state (tests start each run from here).
void kit_reset();
}  // namespace plat
