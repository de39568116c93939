// Splash screen, the two help pages behind the main menu, the exit text and
// the start of the companion user guide.
#include "app/screens.h"

#include <cerrno>

#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

#include "platform/dos.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace app {
namespace {
// Paints the fixed texts from tables of row, column and string. Splash and help pages go into
// plain windows that are closed again after one key, and their table positions count from the
// window's own corner. The exit text has no window: its positions are screen positions, and the
// finished screen is then handed to the backend.
struct Line {
    int row, col;
    const char* text;
};

// N is deduced from the table itself, so a table needs neither a count nor an end marker, and a
// new line is just a new row.
template <std::size_t N>
void write_lines(plat::WindowHandle w, const Line (&lines)[N]) {
    for (const Line& l : lines) plat::wn_puts(w, l.row, l.col, l.text);
}

// The one attribute is passed for both colour arguments of ui::open_window.
plat::WindowHandle open_plain(int row, int col, int width, int height, std::uint8_t attr) {
    return ui::open_window(plat::WinKind::Plain, row, col, width, height, attr, attr);
}

constexpr Line SPLASH[] = {
    {4, 32, "F i t L e d g e r"},
    {6, 28, "Aerobic Exercise Log Book"},
    {8, 33, "For Your Health"},
    {17, 4, "As you probably already know, one size does not fit all.  Responsibility"},
    {18, 4, "for results (good or bad) is yours, not mine.  Common sense prevails."},
    {19, 4, "Consult with a physician if you have a suspected medical condition or you"},
    {20, 4, "are taking medication that might be affected by diet or exercise."},
};

// Rows must stay inside the height given in help_screens: the prompt on row 15 takes the last of
// this page's 16 rows, and row 17 the last of the second page's 18.
constexpr Line HELP_PAGE1[] = {
    {0, 0, "The top line of the screen will show the"},
    {1, 0, "currently loaded Personal Chart when working"},
    {2, 0, "in the PERSONAL CHARTS module."},
    {5, 0, "The line at the bottom of the screen"},
    {6, 0, "describes the highlighted menu item.  This"},
    {7, 0, "status line will, at times, provide added"},
    {8, 0, "guidance for dialogues when they appear on"},
    {9, 0, "screen."},
    {15, 10, " Press Any Key to Continue "},
};

constexpr Line HELP_PAGE2[] = {
    {0, 8, "KEY BENEFITS OF AEROBIC EXERCISE"},
    {2, 5, "#1:  Promotes Strong and Healthy Bones"},
    {3, 5, "#2:  Helps Control Stress"},
    {4, 5, "#3:  Antidote for Emotional Upset"},
    {5, 5, "#4:  Improves Intellectual Capacity"},
    {6, 5, "#5:  Increases Personal Productivity"},
    {7, 5, "#6:  Realistic Way to Control Weight"},
    {8, 5, "#7:  Protection from Heart Disease"},
    {9, 5, "#8:  Maximum Benefits * Minimum Time"},
    {12, 0, "Drawn from the literature of aerobic fitness"},
    {13, 6, "and the experience of daily training."},
    {17, 10, " Press Any Key to Continue "},
};

constexpr Line EXIT_TEXT[] = {
    {5, 10, "Feel healthier already?  You're closer to it.  In fact, to a"},
    {6, 10, "great extent, your physical well-being is in your care."},
    {8, 10, "Basically, it's a matter of restructuring your daily routine."},
    {9, 10, "Easy words, but most hard work."},
    {15, 10, "Back to a hamburger today?  Old habits die.  Good health!"},
};

// Taking the table by reference keeps its array type. By value it would decay to a pointer and
// write_lines could not deduce its length.
void show_page(int row, int col, int width, int height, const auto& lines) {
    plat::WindowHandle w = open_plain(row, col, width, height, ui::colours.label);
    write_lines(w, lines);
    plat::hide_cursor();
    plat::wait_key();
    plat::wn_close(w);
}
}  // namespace

void splash_screen() {
    // The three windows tile 25 rows: the top bar is row 0, the body rows 1 to 23, the bottom bar
    // row 24. A SPLASH row r therefore lands on screen row r + 1.
    plat::WindowHandle body = open_plain(1, 0, 80, 23, ui::colours.label);
    write_lines(body, SPLASH);
    plat::WindowHandle top = open_plain(0, 0, 80, 1, ui::colours.red_on_bar);
    plat::wn_puts(top, 0, 12, "FitLedger 1.00  -  your own aerobic log book, kept day by day");
    plat::WindowHandle bottom = open_plain(24, 0, 80, 1, ui::colours.bar);
    plat::wn_puts(bottom, 0, 26, " Press any key to begin ");
    plat::hide_cursor();
    plat::wait_key();
    plat::wn_close(top);
    plat::wn_close(bottom);
    plat::wn_close(body);
}

// show_page returns only after a key, with its window closed, so the two pages are never open
// together.
void help_screens() {
    show_page(6, 33, 45, 16, HELP_PAGE1);
    show_page(4, 30, 49, 18, HELP_PAGE2);
}

// run_program calls this after shutdown_screen has closed the screen areas and cleared the screen,
// so the text is written straight to screen cells. Unlike the other screens it does not wait for a
// key.
void exit_screen() {
    for (const Line& l : EXIT_TEXT) ui::put_screen_text(l.row, l.col, l.text, ui::colours.bar_on_black);
    plat::set_cursor(23, 0);
    plat::backend().show_final(plat::screen(), 22);
}
}  // namespace app
