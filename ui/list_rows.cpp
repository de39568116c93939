// The shared row buffers: allocation and release of single slots.
#include "ui/list_rows.h"

#include <new>

namespace ui {
namespace {
// Allocates and frees row buffers in one shared table, range-checking a slot number before it is
// used. A negative countdown here means that allocations are not refused.
int g_refuse_after = -1;

bool inside(int slot) { return slot >= 0 && slot < LIST_SLOTS; }

bool refuse_now() {
    if (g_refuse_after == 0) return true;
    if (g_refuse_after > 0) --g_refuse_after;
    return false;
}
}  // namespace

ListRows::~ListRows() {
    for (char*& s : slots) {
        delete[] s;
        s = nullptr;
    }
}

char* alloc_row(int slot) {
    if (!inside(slot)) return nullptr;
    char*& s = list_rows.slots[static_cast<std::size_t>(slot)];
    if (s) {
        for (int i = 0; i < ROW_BYTES; ++i) s[i] = 0;
        return s;
    }
    // Only a new buffer uses up the countdown, not the re-zeroing above: after
    // refuse_rows_after(2) two empty slots are filled and the third request gives null, as does
    // each later one for an empty slot.
    if (refuse_now()) return nullptr;
    s = new (std::nothrow) char[ROW_BYTES]();
    return s;
}

void free_row(int slot) {
    if (!inside(slot)) return;
    char*& s = list_rows.slots[static_cast<std::size_t>(slot)];
    delete[] s;
    s = nullptr;
}

void free_rows(int first, int count) {
    for (int i = first; i < first + count; ++i) free_row(i);
}

int rows_in_use() {
    int n = 0;
    for (const char* s : list_rows.slots)
        if (s) ++n;
    return n;
}

std::span<const char* const> row_texts(int count) {
    if (count < 0) count = 0;
    if (count > LIST_SLOTS) count = LIST_SLOTS;
    const char* const* first = list_rows.slots.data();
    // The span may cover empty slots, which reach the caller as null pointers.
    return {first, static_cast<std::size_t>(count)};
}

void refuse_rows_after(int n) { g_refuse_after = n; }

void reset_list_rows() {
    free_rows(0, LIST_SLOTS);
    g_refuse_after = -1;
}
}  // namespace ui
