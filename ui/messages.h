// The coded message catalogue and the program's alert boxes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window.h"

namespace ui {

// Thrown to end the program from deep inside a modal stack (fatal file problem,
// a failed first run); main turns it into the process exit code.
struct ProgramExit {
    int code;
};

enum MessageCode {
    MSG_DIRECTORY_PATH = 0,
    MSG_BAD_PATH = 1,
    MSG_DATA_ENTRY = 2,
    MSG_RAPID_LOSS = 3,
    MSG_CANT_CREATE = 4,
    MSG_DELETE_ALONE = 5,
    MSG_FREE_SPACE_UNKNOWN = 6,
    MSG_NEED_SPACE = 7,
    MSG_NO_SAMPLE = 8,
    MSG_CANT_LOAD_SAMPLE = 9,
    MSG_NOT_CHANGED = 10,
    MSG_CANT_MAKE_DIR = 11,
    MSG_WRITE_FAILED = 12,
    MSG_READ_FAILED = 13,
    MSG_DIR_EXISTS = 14,
};

const char* message_text(int code);
// The coded box; returns after a key.
void show_message(bool caution, int code);
// A one-line alert box centred on row 8, titled " CAUTION " when `caution` (no
// title otherwise); returns after a key.
void show_alert(std::string_view text, bool caution = false);
// A question box (shadowed, alert colours, frame at row, col, width x 3 inside)
// with a one-character field starting "y" at row 1, column 4: true when the field
// holds "y" or "Y" after RETURN or ESC.
bool confirm_box(int row, int col, int width, std::string_view prompt);
// Busy indicator: 1 show, 2 dim, 3 brighten, 0 remove.
void busy_box(int stage);
// The fatal " File Problem! " box; ends the program with exit code 1 (never returns).
[[noreturn]] void file_problem(const std::string& file_name);
// Memory messages: 1 for a window or buffer, 2 for a day record.
void memory_problem(int kind);
// Why the user guide did not run, from the start's error number (2, 12, other).
void launch_failed(int error_number);
// Hooks of the kit's fields: 1 when shown (or the text is empty), 0 otherwise.
int entry_error_box(std::string_view text);
int entry_help_box(std::string_view text);

// A window whose writes leave the cursor alone. Null, after the memory message,
// when it cannot be opened.
plat::WindowHandle open_window(plat::WinKind kind, int row, int col, int width, int height, std::uint8_t attr,
                               std::uint8_t battr);
// A dialog window: open_window shadowed, text in the bar colour, border in the
// bright bar colour.
plat::WindowHandle open_dialog(int row, int col, int width, int height);

// Forgets the busy indicator's window (its window is gone after a kit reset); tests.
void reset_message_state();
}  // namespace ui
