// The coded message catalogue and the program's alert boxes.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/window.h"

namespace ui {

// Thrown to end the program from deep inside a modal stack (fatal file problem,
// a failed first run); main turns it into the process exit code.
struct ProgramExit {
    int code;
};

// The coded messages; the catalogue is indexed by these numbers.
enum class MessageCode {
    DirectoryPath = 0,
    BadPath = 1,
    DataEntry = 2,
    RapidLoss = 3,
    CantCreate = 4,
    DeleteAlone = 5,
    FreeSpaceUnknown = 6,
    NeedSpace = 7,
    NoSample = 8,
    CantLoadSample = 9,
    NotChanged = 10,
    CantMakeDir = 11,
    WriteFailed = 12,
    ReadFailed = 13,
    DirExists = 14,
};

// An alert box titled " CAUTION ", or a plain one without a title.
enum class Tone { Plain, Caution };

const char* message_text(MessageCode code);
// The coded box; returns after a key.
void show_message(Tone tone, MessageCode code);
// A one-line alert box centred on row 8; returns after a key.
void show_alert(std::string_view text, Tone tone = Tone::Plain);
// The same box with a line for each text (at most 76 characters each).
void show_alert_lines(std::initializer_list<std::string_view> lines, Tone tone = Tone::Plain);
// A question box (shadowed, alert colours, frame at row, col, width x 3 inside)
// with a one-character field starting "y" at row 1, column 4: true when the field
// holds "y" or "Y" after RETURN or ESC.
bool confirm_box(int row, int col, int width, std::string_view prompt);
// Runs one field in `w`: true when it was left with its value accepted, false
// for ESC, and false after the data entry message when it cannot run (no window).
bool run_entry_field(plat::WindowHandle w, const plat::Field& f);
// The busy indicator's steps: shown on the status row, dimmed and brightened
// again while the disk works, removed.
enum class Busy { Show, Dim, Brighten, Remove };
void busy_box(Busy step);
// The fatal " File Problem! " box; ends the program with exit code 1 (never returns).
[[noreturn]] void file_problem(const std::string& file_name);
// What memory was lacking: a window or buffer, or a day record.
enum class MemoryFor { Window, DayRecord };
void memory_problem(MemoryFor what);
// Why the user guide did not run: no guide program, too little memory, or the
// guide without its data file.
enum class LaunchFailure { NoProgram, NoMemory, NoDataFile };
void launch_failed(LaunchFailure why);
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
