// The guide's screens: a title line, a contents list run by the list viewer,
// and one framed page at a time, paged with the keys of the list viewer.
#include "guide/viewer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/window.h"
#include "ui/areas.h"
#include "ui/colours.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace guide {
namespace {
using ui::colours;
using ui::open_window;

// Contents: a shadowed frame with the page list inside it.
constexpr int CONTENTS_ROW = 2, CONTENTS_COL = 5, CONTENTS_W = 66, CONTENTS_H = 19;
// The list window lies over the contents frame and is placed in screen positions of its own. Its
// width is what contents_row fills: 3 for the number, 2 blanks, 18 for the topic, 1 blank, 39 for
// the title and 1 blank make 64.
constexpr int LIST_ROW = 5, LIST_COL = 7, LIST_W = 64, LIST_H = 15;
// A page: the whole desktop inside a frame.
constexpr int PAGE_ROW = 1, PAGE_COL = 0, PAGE_W = 78, PAGE_H = PAGE_LINES;

// Row 0 from column 30: what is being read.
void show_heading(const ui::ScreenAreas& a, const std::string& text) {
    // A topic and title at full width come to 18 + 3 + 39 = 60 characters, so a long heading is
    // cut at 50, which from column 30 ends at column 79.
    std::string t = text.substr(0, 50);
    // Padding to the full 50 wipes what a longer earlier heading left on the row.
    t.resize(50, ' ');
    plat::wn_puts(a.title, 0, 30, t);
}

// The list viewer places the starting row on the first, middle or last window
// row and then keeps the view inside the list, which may leave the bar on
// another row; this picks a placement that keeps it on `row`.
ui::StartMode start_mode_for(int row, int count, int window_rows) {
    // `bar` is the window row the mode puts the starting row on, so `row - bar` is the list row
    // that would come first in the window.
    const struct {
        ui::StartMode mode;
        int bar;
    } placements[] = {{ui::StartMode::AtTop, 0},
                      {ui::StartMode::InMiddle, window_rows / 2},
                      {ui::StartMode::AtBottom, window_rows - 1}};
    // A placement fits when that first row lies between 0 and count - window_rows, where the
    // viewer has no need to shift the view. With 30 rows in a window of 15 the limit is 15: row 3
    // fits at the top, row 20 would need 20 there but fits in the middle (20 - 7 = 13), and row 29
    // fits only at the bottom (29 - 14 = 15).
    for (const auto& [mode, bar] : placements)
        if (row - bar >= 0 && row - bar <= count - window_rows) return mode;
    return ui::StartMode::AtTop;
}

std::string contents_row(const Page& p) {
    char buf[LIST_W + 1];
    // Width and precision together pad short names and cut long ones, so the columns stay in line
    // under the heading run_guide prints. The buffer holds one full row and its end mark, and
    // snprintf cuts whatever goes beyond.
    std::snprintf(buf, sizeof buf, "%3d  %-*.*s %-*.*s ", p.number, TOPIC_WIDTH, TOPIC_WIDTH, p.topic.c_str(),
                  TITLE_WIDTH, TITLE_WIDTH, p.title.c_str());
    return buf;
}

// Opens over the page being read. read_pages does not draw the page again afterwards, so it counts
// on wn_close to bring back what lay beneath.
void show_page_keys() {
    plat::WindowHandle w =
        open_window(plat::WinKind::Shadow, 7, 16, 46, 7, colours.menu, colours.menu_border);
    plat::wn_title(w, " Reading a Page ");
    static const char* const lines[] = {
        "PAGEDN, RETURN or DOWN: Next page.",
        "PAGEUP or UP: Previous page.",
        "HOME: First page.   END: Last page.",
        "ESC: Back to the contents.",
    };
    int row = 1;
    for (const char* l : lines) plat::wn_puts(w, row++, 2, l);
    ui::press_any_key(w);
    plat::wn_close(w);
}

// Shows pages from `index` until ESC; returns the index of the page last shown.
int read_pages(const Book& book, int index, const ui::ScreenAreas& areas) {
    // `index` and `last` count from 0 while page numbers count from 1. The book must have a page
    // and `index` must lie inside it; run_guide sees to both.
    const int last = static_cast<int>(book.pages.size()) - 1;
    for (;;) {
        const Page& p = book.pages[static_cast<std::size_t>(index)];
        show_heading(areas, p.topic + ":  " + p.title);
        ui::show_status("PgDn: next page  PgUp: previous page  ESC: contents  F1: keys");
        plat::WindowHandle w = open_window(plat::WinKind::Bordered, PAGE_ROW, PAGE_COL, PAGE_W, PAGE_H,
                                           colours.label, colours.value);
        char title[64], place[32];
        // Both border texts are built in fixed buffers, so snprintf cuts an overlong title instead
        // of running past the end.
        std::snprintf(title, sizeof title, " %d.  %s ", p.number, p.title.c_str());
        std::snprintf(place, sizeof place, " Page %d of %d ", p.number, last + 1);
        plat::wn_title(w, title);
        plat::wn_bordertext(w, " " + p.topic + " ", plat::BorderPos::TopLeft);
        plat::wn_bordertext(w, place, plat::BorderPos::BottomLeft);
        plat::wn_bordertext(w, " PgDn  PgUp  Home  End  ESC  F1 ", plat::BorderPos::BottomRight);
        // Rows past the window's height are not drawn; column 1 leaves the blank margin on the
        // left.
        for (std::size_t i = 0; i < p.lines.size() && i < static_cast<std::size_t>(PAGE_H); ++i)
            plat::wn_puts(w, static_cast<int>(i), 1, p.lines[i]);
        int next = index;
        bool leave = false;
        // Only a change of page or ESC ends this loop. PgDn on the last page or HOME on the first
        // leaves `next` equal to `index`, so the window stays up without being drawn again.
        while (next == index && !leave) {
            plat::hide_cursor();
            KeyCode k = plat::wait_key();
            switch (k) {
                case key::PGDN:
                case key::DOWN:
                case key::RIGHT:
                case key::RET:
                case key::SPACE:
                    if (index < last) next = index + 1;
                    break;
                case key::PGUP:
                case key::UP:
                case key::LEFT:
                case key::BKSP:
                    if (index > 0) next = index - 1;
                    break;
                case key::HOME: next = 0; break;
                case key::END: next = last; break;
                case key::ESC: leave = true; break;
                case key::F1: show_page_keys(); break;
                default: break;
            }
        }
        // Closed on both ways out, so page windows never pile up while paging.
        plat::wn_close(w);
        if (leave) return index;
        index = next;
    }
}
}  // namespace

// Alternates between the contents list and read_pages, with `chosen` carrying the position both
// ways: the list gives the page to open, and the page last shown is where the bar starts next
// time.
void run_guide(const Book& book) {
    if (book.pages.empty()) return;
    ui::ScreenAreas areas = ui::open_screen_areas(" FitLedger User Guide ");
    std::vector<std::string> rows;
    for (const Page& p : book.pages) rows.push_back(contents_row(p));
    std::vector<const char*> texts;
    // These pointers lead into the strings of `rows`, so they are taken once `rows` is complete,
    // and it must not change while the list uses them.
    for (const std::string& r : rows) texts.push_back(r.c_str());

    int chosen = 0;
    for (;;) {
        show_heading(areas, "Contents");
        ui::show_status("Choose a page with the arrows and RETURN; ESC leaves the guide.");
        plat::WindowHandle frame = open_window(plat::WinKind::Shadow, CONTENTS_ROW, CONTENTS_COL, CONTENTS_W,
                                               CONTENTS_H, colours.bar, colours.bright_bar);
        plat::wn_title(frame, " Contents of the User Guide ");
        plat::wn_bordertext(frame, " RET: Read   ESC: Leave   F1: Help ", plat::BorderPos::BottomRight);
        plat::wn_puts(frame, 0, LIST_COL - CONTENTS_COL - 1, "Page Topic              Subject");
        plat::wn_puts(frame, 17, 2, "Arrows, PageUp, PageDn, Home and End move the bar.");
        const int count = static_cast<int>(texts.size());
        // A short guide gets a window no taller than its list: 9 pages give 9 rows, 40 pages give
        // 15.
        const int height = std::min(LIST_H, count);
        plat::WindowHandle list =
            open_window(plat::WinKind::Plain, LIST_ROW, LIST_COL, LIST_W, height, colours.menu, colours.menu);
        bool cancelled = false;
        std::int16_t r = ui::list_view(chosen, count, start_mode_for(chosen, count, height), height, texts,
                                       list, colours.menu, nullptr, 0, 0, 0, &cancelled);
        // The list goes before the frame it lies on, and both are gone before a page opens.
        plat::wn_close(list);
        plat::wn_close(frame);
        if (cancelled || r < 0 || r >= static_cast<int>(texts.size())) break;
        chosen = read_pages(book, r, areas);
    }
    ui::close_screen_areas(areas);
}

namespace {
// Kept here because guide_program is handed over as a plain function without arguments; guide_main
// fills it first.
Book g_book;

int guide_program() {
    plat::clear_screen(0x07);
    plat::kit_start();
    ui::set_colours();
    run_guide(g_book);
    plat::kit_stop();
    plat::clear_screen(0x07);
    return 0;
}
}  // namespace

int guide_main(int argc, char** argv) {
    // Started by FitLedger, the guide stays silent on failure: FitLedger tells the
    // user from the exit code, and text here would land under its screen.
    const bool quiet = argc > 1 && std::string(argv[1]) == "BRISKO";
    // Reading and checking come before the terminal is taken over, so messages appear on an
    // ordinary screen.
    auto bytes = plat::read_file(WAY_FILE, MAX_WAY_BYTES);
    // read_file reports EFBIG for a file over the limit and EINVAL for something that is not a
    // regular file, such as a directory of that name.
    if (!bytes && (plat::last_error() == EFBIG || plat::last_error() == EINVAL)) {
        if (!quiet) std::fprintf(stderr, "manual.exe: %s is damaged: not a guide data file\n", WAY_FILE);
        return 1;
    }
    if (!bytes) {
        if (!quiet) std::fprintf(stderr, "manual.exe: %s not in current directory.\n", WAY_FILE);
        return 1;
    }
    // The view borrows the bytes, which live until guide_main returns.
    ParseResult r = parse_way(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!r.ok()) {
        if (!quiet) std::fprintf(stderr, "manual.exe: %s is damaged: %s\n", WAY_FILE, r.error.c_str());
        return 1;
    }
    g_book = std::move(r.book);
    return plat::run_on_terminal(
        &guide_program, "manual.exe: needs a terminal (standard input and output must be a terminal)");
}
}  // namespace guide
