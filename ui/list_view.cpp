// The scrolling list viewer: one modal loop over prepared rows, redrawing only
// what a key changes, with the speed scroll's prefix aged while no key waits.
#include "ui/list_view.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace ui {
namespace {
// Runs a modal list over rows the caller owns and returns the index chosen with Return, or
// LIST_CANCELLED on Esc. The highlighted row is top + cursor: key handlers either move the bar
// inside the window, repainting two rows, or shift top and repaint everything through draw_full,
// which pulls top back into range. Handlers may therefore overshoot with top but not with cursor.
// Typed letters build a prefix that jumps to the first matching row, and the wait for the next key
// clears it once it is too old or too long.
constexpr long SECONDS_PER_DAY = 24L * 60 * 60;

struct SpeedScroll {
    bool on = false;
    int echo_row = 0, echo_column = 0, next_column = 0;
    std::uint8_t echo_attr = 0;
    char prefix[PREFIX_CAPACITY] = {};
    int length = 0;
    long last_letter = 0;
    int last_matched = 0;  // row 0 until something has matched
};

struct ListState {
    std::span<const char* const> rows;
    int count = 0;
    int shown = 0;  // window rows in use: window_rows, or fewer for a short list
    int half = 0;
    int top = 0, cursor = 0;
    plat::WindowHandle window = nullptr;
    std::uint8_t attr = 0, bar = 0;
    ListAction f10 = nullptr;
    SpeedScroll speed;
};

// An index out of range or a null row reads as empty text, so drawing and matching need no checks
// of their own.
const char* row_text(const ListState& s, int index) {
    if (index < 0 || index >= s.count) return "";
    const char* t = s.rows[static_cast<std::size_t>(index)];
    return t ? t : "";
}

void draw_row(const ListState& s, int window_row, std::uint8_t attr) {
    plat::wn_putsa(s.window, window_row, 0, row_text(s, s.top + window_row), attr);
}

// With 100 rows and 20 shown, top stays within 0..80; asking for 95 gives 80.
void clamp_top(ListState& s) {
    if (s.top < 0) s.top = 0;
    if (s.top + s.shown > s.count) s.top = std::max(0, s.count - s.shown);
}

void draw_full(ListState& s) {
    clamp_top(s);
    for (int r = 0; r < s.shown; ++r) draw_row(s, r, s.attr);
    if (s.shown > 0) draw_row(s, s.cursor, s.bar);
}

void move_bar(ListState& s, int cursor) {
    draw_row(s, s.cursor, s.attr);
    s.cursor = cursor;
    draw_row(s, s.cursor, s.bar);
}

void show_help(std::uint8_t attr) {
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, 6, 12, 52, 8, attr, attr);
    if (!w) {
        ui::memory_problem(ui::MemoryFor::Window);
        return;
    }
    const std::string up_down{char(cp437::ARROW_UP), char(cp437::ARROW_DOWN)};
    const std::string left_right{char(cp437::ARROW_LEFT), char(cp437::ARROW_RIGHT)};
    plat::wn_title(w, " Perusing the Display ");
    plat::wn_puts(w, 1, 1, "ARROWS (" + up_down + "): Move cursor bar one line.");
    plat::wn_puts(w, 2, 1, "ARROWS (" + left_right + "): Scroll half a page.");
    plat::wn_puts(w, 3, 1, "PAGEUP and PAGEDN: Move a whole page at a time.");
    plat::wn_puts(w, 4, 1, "HOME:  Jump to top.   END: Jump to bottom.");
    plat::wn_puts(w, 6, 1, "RETURN: Selects highlighted item for next action.");
    ui::press_any_key(w);
    plat::wn_close(w);
}

// --- speed scroll ---------------------------------------------------------

char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Ignores case for a-z only. A row shorter than the prefix fails at its terminating zero, so
// nothing past it is read.
bool starts_with(const char* row, const SpeedScroll& p) {
    for (int i = 0; i < p.length; ++i) {
        if (row[i] == 0 || fold(row[i]) != fold(p.prefix[i])) return false;
    }
    return true;
}

int find_prefix(const ListState& s) {
    for (int i = 0; i < s.count; ++i)
        if (starts_with(row_text(s, i), s.speed)) return i;
    return -1;
}

// A letter that leaves the prefix without a match stays in it, so further letters cannot match
// either until age_prefix clears it; the view keeps its top meanwhile.
void take_letter(ListState& s, char c) {
    SpeedScroll& p = s.speed;
    if (p.length >= PREFIX_CAPACITY) return;
    p.prefix[p.length++] = c;
    plat::put_cell(p.echo_row, p.next_column++, static_cast<std::uint8_t>(c), p.echo_attr);
    p.last_letter = plat::time_of_day();

    int found = find_prefix(s);
    if (found >= 0) {
        s.top = found;
        p.last_matched = found;
    }
    clamp_top(s);
    // Near the end clamp_top pulls top above the match, so the bar has to go down to it: with 100
    // rows and 20 shown, a match at 95 gives top 80 and cursor 15. The bar goes to the first row
    // when the last match lies above the window.
    if (s.top + s.shown == s.count) s.cursor = p.last_matched < s.top ? 0 : p.last_matched - s.top;
    else s.cursor = 0;  // the matched row, when there was one, is now the first
    draw_full(s);
}

void age_prefix(SpeedScroll& p) {
    if (!p.on || p.length == 0) return;
    long elapsed = plat::time_of_day() - p.last_letter;
    // A letter typed at 86398 s and checked at 3 s gives -86395, which becomes 5.
    if (elapsed < 0) elapsed += SECONDS_PER_DAY;  // past midnight
    // A prefix longer than PREFIX_LIMIT is cleared without waiting for the pause.
    if (p.length <= PREFIX_LIMIT && elapsed < PREFIX_PAUSE) return;
    for (int c = p.next_column; c >= p.echo_column; --c) plat::put_cell(p.echo_row, c, ' ', p.echo_attr);
    p.length = 0;
    p.next_column = p.echo_column;
}

// --- keys -----------------------------------------------------------------

KeyCode next_key(ListState& s) {
    plat::hide_cursor();
    while (!plat::key_waiting()) {
        age_prefix(s.speed);
        plat::idle();
    }
    return plat::wait_key();
}

void key_up(ListState& s) {
    if (s.cursor > 0) {
        move_bar(s, s.cursor - 1);
    } else if (s.top > 0) {
        --s.top;
        draw_full(s);
    }
}

void key_down(ListState& s) {
    if (s.cursor < s.shown - 1) {
        move_bar(s, s.cursor + 1);
    } else {
        // No check for the last row is needed here, as draw_full pulls top back.
        ++s.top;
        draw_full(s);
    }
}

// With 20 rows shown half is 10: from cursor 12 the bar moves to 2, while from 10 or less the text
// scrolls by up to 10 and the bar stays on its window row.
void key_left(ListState& s) {
    if (s.cursor > s.half) {
        move_bar(s, s.cursor - s.half);
    } else {
        s.top -= s.half;
        draw_full(s);
    }
}

void key_right(ListState& s) {
    if (s.cursor + s.half < s.shown - 1) {
        move_bar(s, s.cursor + s.half);
    } else {
        s.top += s.half;
        draw_full(s);
    }
}

// The first press takes the bar to the window's top row, the next one scrolls. Scrolling by shown
// - 1 keeps one row in view: with 20 shown, top 40 becomes 21 and row 40 is now the last.
void key_page_up(ListState& s) {
    if (s.cursor != 0) {
        move_bar(s, 0);
    } else {
        s.top -= s.shown - 1;
        draw_full(s);
    }
}

void key_page_down(ListState& s) {
    if (s.cursor != s.shown - 1) {
        move_bar(s, s.shown - 1);
    } else {
        s.top += s.shown - 1;
        draw_full(s);
    }
}

void start(ListState& s, int initial_row, StartMode start_mode) {
    switch (start_mode) {
        case StartMode::InMiddle:
            // Row 50 with 20 shown gives top 40 and cursor 10, which is row 50 again.
            s.top = initial_row - s.shown / 2;
            s.cursor = s.shown / 2;
            break;
        case StartMode::AtBottom:
            s.top = initial_row - (s.shown - 1);
            s.cursor = s.shown - 1;
            break;
        case StartMode::AtTop:
        default:  // a value outside the three starts at the top as well
            s.top = initial_row;
            s.cursor = 0;
            break;
    }
    // AtBottom on an empty list gives cursor -1.
    if (s.cursor < 0) s.cursor = 0;
    draw_full(s);
}
}  // namespace

std::int16_t list_view(int initial_row, int row_count, StartMode start_mode, int window_rows,
                       std::span<const char* const> row_texts, plat::WindowHandle list_window,
                       std::uint8_t row_attribute, ListAction f10_action, int echo_row, int echo_column,
                       std::uint8_t echo_attribute, bool* cancelled) {
    ListState s;
    s.rows = row_texts;
    s.count = std::clamp(row_count, 0, static_cast<int>(row_texts.size()));
    // Never more than count, so every window row in use has a list row and count - shown cannot go
    // negative.
    s.shown = std::clamp(window_rows, 0, s.count);
    s.half = s.shown / 2;
    s.window = list_window;
    s.attr = row_attribute;
    s.bar = ui::highlight_attr(row_attribute);
    s.f10 = f10_action;
    // Echo row 0 switches the speed scroll off, so printable keys are then handled like any other.
    s.speed.on = echo_row != 0;
    s.speed.echo_row = echo_row;
    s.speed.echo_column = s.speed.next_column = echo_column;
    s.speed.echo_attr = echo_attribute;
    if (cancelled) *cancelled = false;

    start(s, initial_row, start_mode);
    for (;;) {
        KeyCode k = next_key(s);
        unsigned char c = key::char_of(k);
        if (s.speed.on && c >= 32 && c <= 126) {
            take_letter(s, static_cast<char>(c));
            continue;
        }
        // An empty list has nothing to move over or choose.
        if (s.shown == 0 && k != key::ESC && k != key::F1 && k != key::F10) continue;
        switch (k) {
            case key::UP: key_up(s); break;
            case key::DOWN: key_down(s); break;
            case key::LEFT: key_left(s); break;
            case key::RIGHT: key_right(s); break;
            case key::PGUP: key_page_up(s); break;
            case key::PGDN: key_page_down(s); break;
            case key::HOME:
                s.top = 0;
                s.cursor = 0;
                draw_full(s);
                break;
            case key::END:
                s.top = s.count - s.shown;
                s.cursor = s.shown - 1;
                draw_full(s);
                break;
            case key::RET: return static_cast<std::int16_t>(s.top + s.cursor);
            case key::ESC:
                if (cancelled) *cancelled = true;
                return LIST_CANCELLED;
            case key::F1: show_help(s.attr); break;
            case key::F10:
                // Nothing is redrawn after the action, so it has to leave the list window as it
                // was.
                if (s.f10) s.f10();
                break;
            default: break;
        }
    }
}
}  // namespace ui
