// The coded messages and every alert box of the program.
#include "ui/messages.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/menu.h"

namespace ui {
namespace {
// The position in this array is the MessageCode, so a new message goes at the end together with
// its number in the enum; inserting one in between would shift the texts of all codes after it.
constexpr const char* MESSAGES[] = {
    "Chart Directory out of memory or pathname exceeds 40 characters.",
    "Bad Pathname or non-existent directory named in path.",
    "Data entry error.",
    "Possible Rapid Weight Loss!  More than 10 lbs. in 35 days.",
    "Can't create new chart.",
    "Current Chart can be deleted only if it's alone.",
    "Can't determine size of free disk space.",
    "FitLedger needs 46,000 bytes of free disk space",
    "No tutorial!  SAMPLE.CHT file missing from current directory.",
    "Can't load sample. Use DOS:  COPY SAMPLE.CHT CHARTS\\FITLEDGR.000",
    "Personal Chart hasn't changed.",
    "Can not create Directory.  Please re-enter.",
    "File write operation failed!",
    "File read operation failed!",
    "Directory exists.  Please re-enter.",
};
constexpr int MESSAGE_COUNT = static_cast<int>(sizeof MESSAGES / sizeof MESSAGES[0]);

constexpr const char* BUSY_TEXT = " Busy bit shuffling ... ";
plat::WindowHandle g_busy = nullptr;

int len(std::string_view s) { return static_cast<int>(s.size()); }

// An alert box centred on row 8, as wide as its longest line, that waits for a key.
void alert_lines(std::initializer_list<std::string_view> lines, std::string_view title) {
    int L = 0;
    for (std::string_view line : lines) L = std::max(L, len(line));
    const int rows = static_cast<int>(lines.size());
    // Two columns are left free on each side and one row above and below: a single line of 28
    // characters gives column 26, width 32 and height 3.
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, 8, (80 - L) / 2, L + 4, rows + 2,
                                         colours.alert, colours.alert_border);
    if (!w) {
        memory_problem(MemoryFor::Window);
        return;
    }
    if (!title.empty()) plat::wn_title(w, title);
    int row = 1;
    for (std::string_view line : lines) plat::wn_puts(w, row++, 2, line);
    press_any_key(w);
    plat::wn_close(w);
}

void alert_line(std::string_view text, std::string_view title) { alert_lines({text}, title); }

int entry_box(std::string_view text, std::uint8_t attr, std::uint8_t battr, std::string_view title) {
    int L = len(text);
    // An empty text counts as shown, without a box or a key; one over 70 characters is refused
    // with 0.
    if (L == 0) return 1;
    if (L > 70) return 0;
    // 27 is the length of the key prompt press_any_key puts in the bottom border, so short texts
    // still get a box wide enough for it. A text of 10 characters gives W 27, width 31 and, below,
    // text column (27 - 10 + 4) / 2 = 10.
    int W = std::max(L, 27);
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Shadow, 8, (80 - W) / 2, W + 4, 3, attr, battr);
    if (!w) return 0;
    plat::wn_title(w, title);
    plat::wn_puts(w, 1, (W - L + 4) / 2, text);
    press_any_key(w);
    plat::wn_close(w);
    return 1;
}

const char* title_of(Tone tone) { return tone == Tone::Caution ? " CAUTION " : ""; }
}  // namespace

const char* message_text(MessageCode code) {
    const int n = static_cast<int>(code);
    // A code outside the catalogue gives an empty text instead of reading past the array.
    return n >= 0 && n < MESSAGE_COUNT ? MESSAGES[n] : "";
}

void show_message(Tone tone, MessageCode code) { alert_line(message_text(code), title_of(tone)); }

void show_alert(std::string_view text, Tone tone) { alert_line(text, title_of(tone)); }

void show_alert_lines(std::initializer_list<std::string_view> lines, Tone tone) {
    alert_lines(lines, title_of(tone));
}

bool confirm_box(int row, int col, int width, std::string_view prompt) {
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Shadow, row, col, width, 3, colours.alert, colours.alert_border);
    if (!w) memory_problem(MemoryFor::Window);  // the field then keeps its "y"
    // One character and its terminating zero. The field edits this buffer, and the return value
    // below is read from it alone, so how the field was left makes no difference.
    std::array<char, 2> answer{'y', 0};
    plat::Field f = plat::wn_gtext(1, 4, std::string(prompt), answer, 1);
    f.prompt_attr = colours.alert;
    f.fill = '_';
    plat::wn_run(w, f);
    plat::wn_close(w);
    return answer[0] == 'y' || answer[0] == 'Y';
}

bool run_entry_field(plat::WindowHandle w, const plat::Field& f) {
    // A failed run and ESC both give false, but only the failure shows a message; ESC ends a run
    // that worked and is told apart by kit_escaped.
    if (!plat::wn_run(w, f)) {
        show_message(Tone::Caution, MessageCode::DataEntry);
        return false;
    }
    return !plat::kit_escaped();
}

void busy_box(Busy step) {
    switch (step) {
        case Busy::Show:
            // A second Show keeps the window already there; opening another would lose the handle
            // of the first.
            if (g_busy) break;
            g_busy = plat::wn_open(plat::WinKind::Plain, 24, 0, 35, 1, colours.alert, colours.alert);
            plat::wn_sync(g_busy, false);
            plat::wn_puts(g_busy, 0, 4, BUSY_TEXT);
            break;
        // Same text at the same place, so only the colour changes.
        case Busy::Dim: plat::wn_putsa(g_busy, 0, 4, BUSY_TEXT, colours.alert_border); break;
        case Busy::Brighten: plat::wn_putsa(g_busy, 0, 4, BUSY_TEXT, colours.alert); break;
        case Busy::Remove:
            plat::wn_close(g_busy);
            // Without this the next Show would take the closed window for an open one and show
            // nothing.
            g_busy = nullptr;
            break;
    }
    plat::flush();  // the indicator is meant to be seen while the disk works
}

void file_problem(const std::string& file_name) {
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Shadow, 6, 20, 47, 11, colours.alert, colours.alert_border);
    // Failing to open the box changes only what is shown; the program ends below in either case.
    if (!w) {
        memory_problem(MemoryFor::Window);
    } else {
        plat::wn_title(w, " File Problem! ");
        plat::wn_puts(w, 1, 4, "Missing file or directory in path:");
        plat::wn_puts(w, 3, 2, file_name);
        plat::wn_puts(w, 5, 7, "Please restore file(s) and restart.");
        plat::wn_puts(w, 6, 4, "If chart directory missing or corrupted");
        plat::wn_puts(w, 7, 4, "delete FITLEDGR.SYS.  At DOS prompt type:");
        plat::wn_puts(w, 9, 18, "DEL FITLEDGR.SYS");
        press_any_key(w);
        plat::wn_close(w);
    }
    plat::kit_stop();
    plat::clear_screen(0x07);
    // An exception instead of a direct exit lets the callers' destructors run on the way up; the
    // kit is stopped and the screen cleared before it leaves.
    throw ProgramExit{1};
}

void memory_problem(MemoryFor what) {
    const char* text = what == MemoryFor::DayRecord ? "Not enough memory to create Chart Entry Day."
                                                    : "*Not enough system memory to continue!";
    // Calls wn_open directly: open_window reports its failures through this function, so using it
    // here would recurse without end while memory is short.
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Shadow, 10, 32, 55, 3, colours.alert, colours.alert_border);
    if (w) {
        plat::wn_puts(w, 1, 3, text);
        press_any_key(w);
        plat::wn_close(w);
        return;
    }
    // With no window to be had, the text goes straight into the screen cells. This general line is
    // used for a missing day record too.
    show_status("*Not enough system memory to continue!");
    // Large enough for the line with the longest 64-bit number, 20 digits: 74 characters and the
    // zero.
    char line[96];
    std::snprintf(line, sizeof line, "\n%llu bytes available.  Need at least 1032 to open window.",
                  static_cast<unsigned long long>(plat::free_memory_bytes()));
    plat::backend().console_write(line);
    plat::wait_key();
}

void launch_failed(LaunchFailure why) {
    const char* text = why == LaunchFailure::NoProgram  ? "File MANUAL.EXE not in current directory."
                       : why == LaunchFailure::NoMemory ? "Not enough available system memory."
                                                        : "File FITLEDGR.WAY not in current directory.";
    int L = len(text);
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Shadow, 8, 25, L + 4, 3, colours.alert, colours.alert_border);
    if (!w) {
        memory_problem(MemoryFor::Window);
        return;
    }
    plat::wn_title(w, " Failed to Launch ");
    plat::wn_puts(w, 1, 2, text);
    press_any_key(w);
    plat::wn_close(w);
}

int entry_error_box(std::string_view text) {
    return entry_box(text, colours.alert, colours.alert_border, " Entry Error ");
}

int entry_help_box(std::string_view text) {
    return entry_box(text, colours.bar, colours.bright_bar, " Entry Help ");
}

plat::WindowHandle open_window(plat::WinKind kind, int row, int col, int width, int height, std::uint8_t attr,
                               std::uint8_t battr) {
    plat::WindowHandle w = plat::wn_open(kind, row, col, width, height, attr, battr);
    // The message has been shown by the time the caller gets null, so the caller needs no report
    // of its own.
    if (!w) memory_problem(MemoryFor::Window);
    plat::wn_sync(w, false);
    return w;
}

plat::WindowHandle open_dialog(int row, int col, int width, int height) {
    return open_window(plat::WinKind::Shadow, row, col, width, height, colours.bar, colours.bright_bar);
}

void reset_message_state() { g_busy = nullptr; }
}  // namespace ui
