// The chart password dialogs. The password is kept in the chart file as typed,
// in the header's 10-byte field: the file layout has no room for a hash.
#include "chart/password.h"

#include <array>
#include <span>
#include <string>

#include "app/colours.h"
#include "app/menu.h"
#include "app/messages.h"
#include "chart/model.h"
#include "platform/fields.h"
#include "platform/window.h"

namespace chart {
namespace {
constexpr int PASSWORD_WIDTH = 9;
constexpr const char* CANCEL_HELP = " RET: Ok   ESC: Cancel ";

using PasswordBuffer = std::array<char, PASSWORD_WIDTH + 1>;

// Runs a password field starting empty; false for ESC or when there is no
// window to type in (the text then stays empty).
bool type_password(plat::WindowHandle w, const char* prompt, PasswordBuffer& typed) {
    typed.fill(0);
    plat::Field f = plat::wn_gpword(6, 3, prompt, std::span<char>(typed), PASSWORD_WIDTH);
    f.prompt_attr = app::colours.bar;
    f.fill = '_';
    if (!plat::wn_run(w, f)) {
        typed.fill(0);
        return false;
    }
    set_text(typed, field_text(typed));
    return !plat::kit_escaped();
}
}  // namespace

void edit_password() {
    plat::WindowHandle w = app::open_dialog(7, 31, 42, 8);
    plat::wn_title(w, " Edit Current Password ");
    plat::wn_bordertext(w, CANCEL_HELP, plat::BOTTOM_RIGHT);
    app::show_status(" Create a new password or change an old one.");
    plat::wn_puts(w, 1, 3, "When the Personal Chart, listed as");
    plat::wn_puts(w, 2, 3, "the Current Chart above, has password");
    plat::wn_puts(w, 3, 3, "protection enabled, you will be asked");
    plat::wn_puts(w, 4, 3, "for this password to gain entry.");
    PasswordBuffer typed;
    bool given = type_password(w, "Password: ", typed);
    plat::wn_close(w);
    if (!given) return;
    set_text(current.header.password, text_of(typed));
    current.chart_changed = true;
}

int ask_password() {
    plat::WindowHandle w = app::open_dialog(4, 31, 41, 8);
    plat::wn_title(w, " Protected Entry ");
    plat::wn_bordertext(w, CANCEL_HELP, plat::BOTTOM_RIGHT);
    app::show_status(" Enter Password to Gain Entry to Current Selection ");
    plat::wn_puts(w, 1, 3, "Password protection is enabled for");
    plat::wn_puts(w, 2, 3, "selected Personal Chart:");
    plat::wn_puts(w, 4, 6, current.title);
    // Without a window nothing can be typed: only an empty password matches.
    const bool no_window = w == nullptr;
    PasswordBuffer typed;
    bool given = type_password(w, "Enter Chart Password: ", typed) || no_window;
    plat::wn_close(w);
    return given && text_of(typed) == text_of(current.header.password) ? 1 : 0;
}
}  // namespace chart
