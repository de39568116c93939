// The scrolling list viewer: a highlight bar over prepared text rows in the
// caller's window, with paging, a help window, an optional F10 action and the
// speed scroll by typed letters.
#pragma once
#include <cstdint>
#include <span>

#include "platform/window.h"

namespace ui {

// What ESC returns. 444 is also a row index in lists longer than 444 rows (the
// Aerobic Details review), so callers with such lists pass `cancelled`, which is
// set to true for ESC and false for RETURN; the short lists (chart picker,
// exercise picker) simply compare with LIST_CANCELLED and hand it on unchanged.
constexpr std::int16_t LIST_CANCELLED = 444;

// Where the initial row starts in the window.
enum class StartMode {
    AtTop = 1,     // on the first window row (also for a value outside these)
    InMiddle = 2,  // on window row window_rows / 2
    AtBottom = 3,  // on the last window row
};

// Run by F10; null when the caller has none.
using ListAction = void (*)();

// The speed scroll's prefix: more than PREFIX_LIMIT letters are forgotten as soon
// as no key is waiting; letters typed while it already holds PREFIX_CAPACITY
// (a burst without a pause) are ignored: not echoed, not searched. One letter past
// the limit keeps the echo, and its blanking, inside the picker's dialog.
constexpr int PREFIX_LIMIT = 20;
constexpr int PREFIX_CAPACITY = PREFIX_LIMIT + 1;
// Seconds after the last letter at which the prefix is forgotten.
constexpr long PREFIX_PAUSE = 2;

// Shows `row_count` rows of `row_texts` in `list_window` (open, borderless,
// `window_rows` high) and returns the row chosen with RETURN, or LIST_CANCELLED
// for ESC. Rows are written as they are, from column 0; the bar is the row in
// the reversed `row_attribute`. `echo_row` 0 switches the speed scroll off;
// otherwise typed letters echo from screen row `echo_row`, column `echo_column`,
// in `echo_attribute`. A row_count above the number of texts is cut to it; a
// list shorter than the window uses only its own rows; a null text shows nothing.
std::int16_t list_view(int initial_row, int row_count, StartMode start_mode, int window_rows,
                       std::span<const char* const> row_texts, plat::WindowHandle list_window,
                       std::uint8_t row_attribute, ListAction f10_action, int echo_row, int echo_column,
                       std::uint8_t echo_attribute, bool* cancelled = nullptr);
}  // namespace ui
