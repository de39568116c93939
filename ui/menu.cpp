// The menu engine: one loop serves every menu table of the program.
#include "ui/menu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/screen.h"
#include "ui/colours.h"

namespace ui {
namespace {
// Every table the engine has run, so a fresh program run can close them all.
// Never destroyed, so tables with static storage may leave it at any time.
std::vector<MenuTable*>& seen_tables() {
    static auto* tables = new std::vector<MenuTable*>;
    return *tables;
}

void remember(MenuTable& t) {
    // Called on every run, so the search keeps a table to one entry however often it is shown.
    auto& v = seen_tables();
    if (std::find(v.begin(), v.end(), &t) == v.end()) v.push_back(&t);
}

void draw_item(const MenuTable& t, int i, std::uint8_t attr) {
    const MenuItem& it = t.items[static_cast<std::size_t>(i)];
    plat::wn_putsa(t.menu_window, it.row, it.col, it.text, attr);
}

void draw_items(const MenuTable& t, int from, int to, std::uint8_t attr) {
    for (int i = from; i <= to && i < static_cast<int>(t.items.size()); ++i) {
        if (t.items[static_cast<std::size_t>(i)].row == MENU_END) break;
        draw_item(t, i, attr);
    }
}

const MenuItem* end_entry(const MenuTable& t) {
    for (const MenuItem& it : t.items)
        if (it.row == MENU_END) return &it;
    return nullptr;
}

int hot_key_item(const MenuTable& t, unsigned char c) {
    // Only the key is raised to upper case, so 'y' finds "Y. yes", while an item text starting
    // with a small letter would match no key. The first match wins when two items share a letter.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(std::toupper(c));
    for (int i = t.first; i <= t.last; ++i) {
        const std::string& text = t.items[static_cast<std::size_t>(i)].text;
        if (!text.empty() && static_cast<unsigned char>(text[0]) == c) return i;
    }
    return -1;
}

// Results of the confirmation menus.
enum class ConfirmChoice { First = 1, Second = 2, Esc = MENU_ESC };

MenuTable make_confirm(const char* question, const char* yes, const char* yes_status, const char* no,
                       const char* no_status, std::int16_t col) {
    // The question is item 0 and lies outside first..last, so neither the bar nor a hot key can
    // reach it; it carries result 0 as labels do.
    MenuTable t;
    t.first = 1;
    t.last = 2;
    t.items = {{0, 1, question, "", 0},
               {2, col, yes, yes_status, ConfirmChoice::First},
               {3, col, no, no_status, ConfirmChoice::Second},
               {MENU_END, MENU_END, "", "", MENU_END}};
    return t;
}
}  // namespace

MenuTable::~MenuTable() {
    // reset_menus writes through the listed pointers, so a dying table has to leave first. For a
    // table that was never run the erase removes nothing.
    auto& v = seen_tables();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

MenuItem& item_with(MenuTable& t, MenuResult result) {
    // Result 0 belongs to labels and is refused at once. The end entry is skipped below because
    // MENU_END and MENU_ESC are both 99: a request for Esc would otherwise return the end entry.
    if (result != MenuResult{})
        for (MenuItem& it : t.items)
            if (it.row != MENU_END && it.result == result) return it;
    std::abort();  // asking a table for a choice it lacks is a fault of the program
}

// Bits 4-6 and 0-2 change places, while bits 3 and 7 stay: 0x1E gives 0x01 | 0x60 | 0x08 = 0x69.
// Applying it twice gives the first value back.
std::uint8_t highlight_attr(std::uint8_t a) {
    return static_cast<std::uint8_t>(((a >> 4) & 7) | ((a << 4) & 0x70) | (a & 0x88));
}

std::int16_t run_menu(plat::WinKind kind, int row, int col, int width, int height, std::uint8_t attr,
                      std::uint8_t battr, MenuTable& t, bool close_on_select) {
    remember(t);
    // A table left open by an earlier run keeps its window and its bar position; then kind, place,
    // size and border colour of this call have no effect.
    if (!t.is_open) {
        // Puts the bar on the first item of a new window, even if an earlier run stored another
        // choice.
        t.current = -1;
        t.menu_window = plat::wn_open(kind, row, col, width, height, attr, battr);
        if (!t.menu_window) return MENU_ESC;
        plat::wn_sync(t.menu_window, false);
        t.is_open = 1;
        draw_items(t, 0, static_cast<int>(t.items.size()) - 1, attr);
        const MenuItem* end = end_entry(t);
        if (end && !end->text.empty())
            plat::wn_bordertext(t.menu_window, end->text, plat::BorderPos::BottomRight);
    } else if (menus_changed) {
        // Labels outside first..last are not redrawn, and menus_changed is left set. The old bar
        // is painted over here and drawn again in the loop.
        draw_items(t, t.first, t.last, attr);
    }
    const std::uint8_t bar = highlight_attr(attr);
    int h = t.current;
    if (h < t.first || h > t.last) h = t.first;
    for (;;) {
        draw_item(t, h, bar);
        show_status(t.items[static_cast<std::size_t>(h)].status);
        KeyCode k = plat::wait_key();
        unsigned char c = key::char_of(k);
        if (k == key::ESC) {
            // ESC closes the window whatever close_on_select says, and the cleared handle and flag
            // make the next run open a new one.
            plat::wn_close(t.menu_window);
            t.menu_window = nullptr;
            t.is_open = 0;
            return MENU_ESC;
        }
        if (k == key::RET) {
            if (close_on_select) {
                plat::wn_close(t.menu_window);
                t.menu_window = nullptr;
                t.is_open = 0;
            }
            // With the window left open the bar stays drawn on this item, so the stored index must
            // match it for the next run to resume there.
            t.current = static_cast<std::int16_t>(h);
            return t.items[static_cast<std::size_t>(h)].result.value;
        }
        bool forward = k == key::SPACE || k == key::DOWN || k == key::RIGHT;
        bool backward = k == key::UP || k == key::LEFT || k == key::DEL;
        if (forward || backward) {
            draw_item(t, h, attr);
            // Steps wrap within first..last: with 1..2, going down from 2 gives 3 and then 1,
            // going up from 1 gives 0 and then 2.
            h += forward ? 1 : -1;
            if (h < t.first) h = t.last;
            if (h > t.last) h = t.first;
        }
        // A hot key only moves the bar; RETURN still has to choose the item.
        int hot = hot_key_item(t, c);
        if (hot >= 0) {
            draw_item(t, h, attr);
            h = hot;
        }
    }
}

std::int16_t run_submenu(MenuTable& t) {
    return run_menu(plat::WinKind::Bordered, 1, 2, 24, 19, colours.menu, colours.menu_border, t, false);
}

plat::WindowHandle show_text_table(plat::WinKind kind, int row, int col, int width, int height,
                                   std::uint8_t attr, std::uint8_t battr, const MenuTable& t) {
    plat::WindowHandle w = plat::wn_open(kind, row, col, width, height, attr, battr);
    if (!w) return nullptr;
    plat::wn_sync(w, false);
    for (const MenuItem& it : t.items) {
        if (it.row == MENU_END) break;
        plat::wn_puts(w, it.row, it.col, it.text);
    }
    return w;
}

void show_status(std::string_view text) {
    constexpr int WIDTH = 63;
    // Longer texts are cut at 63 columns; shorter ones are filled up so no letters of the previous
    // status remain: 13 characters are followed by 50 blanks.
    int n = std::min(static_cast<int>(text.size()), WIDTH);
    for (int i = 0; i < n; ++i) plat::put_cell(24, i, static_cast<std::uint8_t>(text[i]), colours.bar);
    for (int i = n; i < WIDTH; ++i) plat::put_cell(24, i, ' ', colours.bar);
    plat::hide_cursor();
}

void put_screen_text(int row, int col, std::string_view text, std::uint8_t attr) {
    plat::put_text(row, col, text, attr);
    plat::hide_cursor();
}

KeyCode press_any_key(plat::WindowHandle w) {
    plat::wn_bordertext(w, " Press Any Key to Continue ", plat::BorderPos::BottomCentre);
    plat::hide_cursor();
    return plat::wait_key();
}

bool ask_confirm(Question question) {
    static MenuTable save = make_confirm("Save Changes?", "Y. yes", "Save changes.", "N. no ",
                                         "Ignore changes and they're gone forever.", 5);
    static MenuTable erase =
        make_confirm("Ok to delete?", "Y. yes", "Remove value(s).", "N. no ", "Do not make changes.", 5);
    static MenuTable dest =
        make_confirm("Destination?", "Screen ", "Display report.", "Printer", "Send report to printer.", 4);
    MenuTable& t = question == Question::SaveChanges ? save : question == Question::OkToDelete ? erase : dest;
    const bool alert = question != Question::Destination;
    const auto choice = static_cast<ConfirmChoice>(
        run_menu(plat::WinKind::Shadow, 7, 38, 15, 5, alert ? colours.alert : colours.menu,
                 alert ? colours.alert_border : colours.menu_border, t, true));
    // The second choice, ESC (99) and a window that could not open all give false.
    return choice == ConfirmChoice::First;
}

void reset_menus() {
    for (MenuTable* t : seen_tables()) {
        t->menu_window = nullptr;
        t->is_open = 0;
        t->current = -1;
    }
    menus_changed = false;
}
}  // namespace ui
