// The Current Chart's title on the title line of the screen areas.
#include "chart/title.h"

#include <string>

#include "chart/model.h"
#include "platform/window.h"
#include "ui/areas.h"
#include "ui/colours.h"
#include "ui/menu.h"

namespace chart {
namespace {
std::string padded_title() {
    std::string t = current.title.substr(0, 27);
    if (t.size() < 30) t.resize(32, ' ');
    return t;
}
}  // namespace

void show_chart_title() { plat::wn_puts(ui::areas.title, 0, 46, padded_title()); }

void show_chart_title_direct() { ui::put_screen_text(0, 46, padded_title(), ui::colours.title); }
}  // namespace chart
