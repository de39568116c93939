// The menu engine and the screen lines: table-driven menus with a highlight bar,
// the status line, direct screen text, the key pause and the confirmation menus.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/keys.h"
#include "platform/window.h"

namespace ui {

// What choosing an item gives back. Each menu names its results in an enum class
// of its own, with `Esc = MENU_ESC` among them, so its table and the caller's
// switch read alike; labels take 0 and the end entry MENU_END.
struct MenuResult {
    std::int16_t value = 0;
    constexpr MenuResult(int v = 0) : value(static_cast<std::int16_t>(v)) {}
    template <class Choice>
    requires std::is_enum_v<Choice>
    constexpr MenuResult(Choice c) : value(static_cast<std::int16_t>(c)) {}
    friend constexpr bool operator==(MenuResult, MenuResult) = default;
};

struct MenuItem {
    std::int16_t row = 0, col = 0;  // row 99 ends the table
    std::string text;               // first character is the hot key; rewritten in place
    std::string status;             // empty for labels
    MenuResult result;
};

struct MenuTable {
    plat::WindowHandle menu_window = nullptr;
    std::int16_t is_open = 0;
    std::int16_t current = -1;
    std::int16_t first = 0, last = 0;
    std::vector<MenuItem> items;  // ends with the row-99 entry (its text goes in the bottom border)
    ~MenuTable();                 // leaves the engine's list of tables
};

constexpr std::int16_t MENU_END = 99;
constexpr std::int16_t MENU_ESC = 99;

// The item a choice of the table stands for (its text is rewritten in place);
// every table holds each result it is asked for.
MenuItem& item_with(MenuTable& table, MenuResult result);

// Set when item texts of open menus were rewritten; run_menu then redraws them.
inline bool menus_changed = false;

// Runs a menu in its window; returns the chosen item's result, or 99 for ESC or
// when the window cannot be opened.
std::int16_t run_menu(plat::WinKind kind, int row, int col, int width, int height, std::uint8_t attr,
                      std::uint8_t battr, MenuTable& table, bool close_on_select);
// The menus one level below the chart menu, all in the same place: bordered, at
// row 1, column 2, 24 x 19, menu colours, open until ESC.
std::int16_t run_submenu(MenuTable& table);
// Opens a window and writes every item text in it; the caller closes the window.
plat::WindowHandle show_text_table(plat::WinKind kind, int row, int col, int width, int height,
                                   std::uint8_t attr, std::uint8_t battr, const MenuTable& table);
// The highlight attribute: foreground and background swapped, intensity and blink kept.
std::uint8_t highlight_attr(std::uint8_t attr);

// Columns 0..62 of row 24 in the bar colour, always fully rewritten.
void show_status(std::string_view text);
// Text straight into the screen cells, outside every window; hides the cursor.
void put_screen_text(int row, int col, std::string_view text, std::uint8_t attr);
// " Press Any Key to Continue " centred in the bottom border, then a key.
KeyCode press_any_key(plat::WindowHandle w);
// The confirmation menus: "Save Changes?", "Ok to delete?" (yes or no) and
// "Destination?" (Screen or Printer).
enum class Question { SaveChanges, OkToDelete, Destination };
// True when the first choice was taken: yes, or the screen.
bool ask_confirm(Question question);

// Marks every menu closed (their windows are gone after a kit reset); tests.
void reset_menus();
}  // namespace ui
