// The chart password dialogs. The password is kept in the chart file as typed,
// in the header's 10-byte field: the file layout has no room for a hash.
#include "chart/password.h"

#include <array>
#include <span>
#include <string>

#include "chart/model.h"
#include "platform/fields.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace chart {
namespace {
constexpr int PASSWORD_WIDTH = 9;

using PasswordBuffer = std::array<char, PASSWORD_WIDTH + 1>;

// One of the two password windows: where it stands, its texts, its field.
struct PasswordDialog {
    int row, col, width;
    const char* title;
    const char* status;
    std::array<const char*, 4> lines;  // rows 1 on, at column 3; null: none
    const char* prompt;
};

constexpr PasswordDialog EDIT{7,
                              31,
                              42,
                              " Edit Current Password ",
                              " Create a new password or change an old one.",
                              {"When the Personal Chart, listed as", "the Current Chart above, has password",
                               "protection enabled, you will be asked", "for this password to gain entry."},
                              "Password: "};
constexpr PasswordDialog ASK{
    4,
    31,
    41,
    " Protected Entry ",
    " Enter Password to Gain Entry to Current Selection ",
    {"Password protection is enabled for", "selected Personal Chart:", nullptr, nullptr},
    "Enter Chart Password: "};

// Shows the dialog (with `extra` at row 4, column 6 when given) and runs its
// password field, starting empty. False for ESC; `window` tells whether there
// was a window to type in (without one the text stays empty).
bool type_password(const PasswordDialog& d, const std::string& extra, PasswordBuffer& typed, bool& window) {
    plat::WindowHandle w = ui::open_dialog(d.row, d.col, d.width, 8);
    window = w != nullptr;
    plat::wn_title(w, d.title);
    plat::wn_bordertext(w, " RET: Ok   ESC: Cancel ", plat::BorderPos::BottomRight);
    ui::show_status(d.status);
    int row = 1;
    for (const char* line : d.lines)
        if (line) plat::wn_puts(w, row++, 3, line);
    if (!extra.empty()) plat::wn_puts(w, 4, 6, extra);
    typed.fill(0);
    plat::Field f = plat::wn_gpword(6, 3, d.prompt, std::span<char>(typed), PASSWORD_WIDTH);
    f.prompt_attr = ui::colours.bar;
    f.fill = '_';
    bool ran = plat::wn_run(w, f) == 1;
    plat::wn_close(w);
    if (!ran) return false;
    set_text(typed, field_text(typed));
    return !plat::kit_escaped();
}
}  // namespace

void edit_password() {
    PasswordBuffer typed;
    bool window = false;
    if (!type_password(EDIT, "", typed, window)) return;
    set_text(current.header.password, text_of(typed));
    current.chart_changed = true;
}

int ask_password() {
    PasswordBuffer typed;
    bool window = false;
    bool given = type_password(ASK, current.title, typed, window);
    // Without a window nothing can be typed: only an empty password matches.
    if (!window) given = true;
    return given && text_of(typed) == text_of(current.header.password) ? 1 : 0;
}
}  // namespace chart
