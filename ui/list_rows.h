// The shared row buffers of the list viewer's callers: the chart picker fills the
// first twenty slots, the fourteen-day reviews up to all 1100, one at a time.
#pragma once
#include <array>
#include <span>

namespace ui {

constexpr int LIST_SLOTS = 1100;
constexpr int ROW_BYTES = 80;  // a row text and its terminating zero fit with room to spare

// Each slot is empty (null) or owns one zero-filled buffer of ROW_BYTES bytes.
// Whoever fills the slots frees them when done; the store frees leftovers at exit.
struct ListRows {
    std::array<char*, LIST_SLOTS> slots{};

    ListRows() = default;
    ListRows(const ListRows&) = delete;
    ListRows& operator=(const ListRows&) = delete;
    ~ListRows();
};
inline ListRows list_rows;

// Gives `slot` a zero-filled buffer and returns it; a slot that already holds one
// is zero-filled again. Null when the slot is out of range or memory runs out.
char* alloc_row(int slot);
// Frees the buffer of `slot` and empties it; an empty or out-of-range slot is left alone.
void free_row(int slot);
// Frees slots first .. first + count - 1.
void free_rows(int first, int count);
// Number of slots that hold a buffer.
int rows_in_use();
// The first `count` slots (clipped to 0..LIST_SLOTS) as the viewer takes its rows.
std::span<const char* const> row_texts(int count);

// Tests: refuse allocations after `n` more have succeeded (-1: never).
void refuse_rows_after(int n);
// Frees every slot and ends any refusal (a fresh program run).
void reset_list_rows();
}  // namespace ui
