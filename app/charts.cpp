// Opening the Current Chart from the main menu, the chart menu and the review menu.
#include "app/charts.h"

#include <string>

#include "app/open.h"
#include "app/options.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/manager.h"
#include "chart/model.h"
#include "chart/title.h"
#include "daily/entry_screen.h"
#include "goals/editors.h"
#include "graph/views.h"
#include "platform/screen.h"
#include "report/run.h"
#include "review/reviews.h"
#include "ui/areas.h"
#include "ui/colours.h"
#include "ui/companion.h"
#include "ui/menu.h"

namespace app {
namespace {
constexpr const char* USER_GUIDE_STATUS = "Topical details.  Factoids.  Navigational help.";

// clang-format off
ui::MenuTable chart_table{
    nullptr, 0, -1, 1, 9,
    {
        {1, 5, "- CHART MENU -", "", 0},
        {3, 1, "1. Enter Daily Items  ", "Record or edit daily information in the Current Chart.", 1},
        {4, 1, "2. Review Daily Items ", "Fourteen day overviews of the Current Chart.", 2},
        {5, 1, "3. Plot Current Chart ", "Graphs based on Current Chart.", 3},
        {6, 1, "4. Print Weight Report", "Progress reports on weight control based on the Current Chart.", 4},
        {7, 1, "5. Print Exercise Rprt", "Exercise summaries reports based on the Current Chart.", 5},
        {9, 1, "6. Establish Goals    ", "Define your personal goals for use in the Current Chart.", 6},
        {10, 1, "7. The Chart Manager  ", "Create, Select, Save, Rename or Delete a Personal Chart.", 7},
        {11, 1, "8. Set Chart Options  ", "Select English or Metric measures and other system options.", 8},
        {12, 1, "U.    User Guide      ", USER_GUIDE_STATUS, 9},
        {14, 2, "Position Cursor With", "", 0},
        {15, 3, "Arrow Keys Or Menu", "", 0},
        {16, 3, "Item Number/Letter", "", 0},
        {17, 2, "Return Selects Item", "", 0},
        {19, 3, "ESC to Exit Menu", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

// clang-format off
ui::MenuTable review_table{
    nullptr, 0, -1, 1, 5,
    {
        {1, 4, "- CHART REVIEW -", "", 0},
        {3, 1, "1. Daily Activities   ", "Intuitive exam of physical activity level.", 1},
        {4, 1, "2. Aerobic Overview   ", "Reviews aerobics, weight, and progress notes.", 2},
        {5, 1, "3. Aerobic Details    ", "Points, duration, and all the sweaty rest.", 3},
        {6, 1, "4. Strategy Check List", "What's working for you on the Strategy Check List?", 4},
        {8, 1, "U.    User Guide      ", USER_GUIDE_STATUS, 5},
        {10, 2, "Each Display Shows A", "", 0},
        {11, 3, "Selection Of Daily", "", 0},
        {12, 2, "Entry Items From The", "", 0},
        {13, 5, "Current Chart.", "", 0},
        {15, 3, "Access DAILY MENU", "", 0},
        {16, 3, "From Any Display.", "", 0},
        {18, 3, "ESC to Exit Menu", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

// Chart menu items whose texts follow whether the chart has values.
struct ValueItem {
    int index;
    const char* with_values;
    const char* without;
};
constexpr ValueItem VALUE_ITEMS[] = {
    {3, "3. Plot Current Chart ", "  No Values To Graph! "},
    {4, "4. Print Weight Report", "  No Values To Report!"},
    {5, "5. Print Exercise Rprt", "  No Values To Report!"},
};

}  // namespace

bool refresh_chart_items() {
    bool has_values = false;
    for (int d = 1; d <= chart::MAX_DAY && !has_values; ++d)
        has_values = chart::current.days[static_cast<std::size_t>(d)] != nullptr;
    // A text that changes must be drawn again: the manager may have made another
    // chart current and cleared the flag on its own way out.
    for (const ValueItem& v : VALUE_ITEMS) {
        auto& text = chart_table.items[static_cast<std::size_t>(v.index)].text;
        const auto& want = has_values ? v.with_values : v.without;
        if (text != want) {
            text = want;
            ui::menus_changed = true;
        }
    }
    return has_values;
}

void review_menu() {
    for (;;) {
        std::int16_t r = ui::run_submenu(review_table);
        if (r == ui::MENU_ESC) return;
        if (r >= 1 && r <= 4) review::review_show(r);
        if (r == 5) ui::run_user_guide();
    }
}

void chart_menu() {
    chart::choose_opening_day();
    refresh_chart_items();
    chart::show_chart_title();
    for (;;) {
        std::int16_t r = ui::run_menu(plat::WinKind::Bordered, 1, 1, 24, 20, ui::colours.menu,
                                      ui::colours.menu_border, chart_table, false);
        ui::menus_changed = false;
        switch (r) {
            case ui::MENU_ESC: return;
            case 1:
                daily::daily_entry_screen(0, false, nullptr, 0);
                refresh_chart_items();
                break;
            case 2:
                review_menu();
                refresh_chart_items();
                break;
            case 3:  // only a chart with values has graphs
                if (refresh_chart_items()) graph::views_menu();
                break;
            case 4:
            case 5:
                if (refresh_chart_items())
                    report::run_monthly_reports(r == 4 ? report::WEIGHT_REPORTS : report::EXERCISE_REPORTS);
                break;
            case 6: goals::goals_menu(); break;
            case 7:
                chart::manager_menu();
                refresh_chart_items();  // the manager may have made another chart current
                break;
            case 8: chart_options(); break;
            case 9: ui::run_user_guide(); break;
            default: break;
        }
    }
}

void open_charts() {
    // Blanks after the label wipe the main menu's title text until the chart's
    // own title is written, so no stray words pass for a chart name meanwhile.
    plat::wn_puts(ui::areas.title, 0, 30, "Current Chart:  " + std::string(32, ' '));
    int opened = app::open_current_chart(chart::cal.today.year);
    if (opened == app::CHARTS_IN_USE) return;
    // A save that failed (message 12) keeps the chart open with its edits: leaving
    // asks again, and the user can free space and say yes, or say no.
    do {
        chart_menu();
    } while (!chart::save_if_changed());
    chart::release_days();
    chart::unlock_data_directory();
}

// The windows of these tables are closed by reset_menus like every other menu's.
void reset_chart_menus() { refresh_chart_items(); }
}  // namespace app
