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

// Results of the chart menu.
enum class ChartChoice {
    Daily = 1,
    Review = 2,
    Plot = 3,
    WeightReport = 4,
    ExerciseReport = 5,
    Goals = 6,
    Manager = 7,
    Options = 8,
    Guide = 9,
    Esc = ui::MENU_ESC,
};

// clang-format off
ui::MenuTable chart_table{
    nullptr, 0, -1, 1, 9,
    {
        {1, 5, "- CHART MENU -", "", 0},
        {3, 1, "1. Enter Daily Items  ", "Record or edit daily information in the Current Chart.", ChartChoice::Daily},
        {4, 1, "2. Review Daily Items ", "Fourteen day overviews of the Current Chart.", ChartChoice::Review},
        {5, 1, "3. Plot Current Chart ", "Graphs based on Current Chart.", ChartChoice::Plot},
        {6, 1, "4. Print Weight Report", "Progress reports on weight control based on the Current Chart.", ChartChoice::WeightReport},
        {7, 1, "5. Print Exercise Rprt", "Exercise summaries reports based on the Current Chart.", ChartChoice::ExerciseReport},
        {9, 1, "6. Establish Goals    ", "Define your personal goals for use in the Current Chart.", ChartChoice::Goals},
        {10, 1, "7. The Chart Manager  ", "Create, Select, Save, Rename or Delete a Personal Chart.", ChartChoice::Manager},
        {11, 1, "8. Set Chart Options  ", "Select English or Metric measures and other system options.", ChartChoice::Options},
        {12, 1, "U.    User Guide      ", USER_GUIDE_STATUS, ChartChoice::Guide},
        {14, 2, "Position Cursor With", "", 0},
        {15, 3, "Arrow Keys Or Menu", "", 0},
        {16, 3, "Item Number/Letter", "", 0},
        {17, 2, "Return Selects Item", "", 0},
        {19, 3, "ESC to Exit Menu", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

// Results of the review menu.
enum class ReviewChoice {
    DailyActivities = 1,
    AerobicOverview = 2,
    AerobicDetails = 3,
    StrategyChecks = 4,
    Guide = 5,
    Esc = ui::MENU_ESC,
};

// clang-format off
ui::MenuTable review_table{
    nullptr, 0, -1, 1, 5,
    {
        {1, 4, "- CHART REVIEW -", "", 0},
        {3, 1, "1. Daily Activities   ", "Intuitive exam of physical activity level.", ReviewChoice::DailyActivities},
        {4, 1, "2. Aerobic Overview   ", "Reviews aerobics, weight, and progress notes.", ReviewChoice::AerobicOverview},
        {5, 1, "3. Aerobic Details    ", "Points, duration, and all the sweaty rest.", ReviewChoice::AerobicDetails},
        {6, 1, "4. Strategy Check List", "What's working for you on the Strategy Check List?", ReviewChoice::StrategyChecks},
        {8, 1, "U.    User Guide      ", USER_GUIDE_STATUS, ReviewChoice::Guide},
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
    ChartChoice choice;
    const char* with_values;
    const char* without;
};
constexpr ValueItem VALUE_ITEMS[] = {
    {ChartChoice::Plot, "3. Plot Current Chart ", "  No Values To Graph! "},
    {ChartChoice::WeightReport, "4. Print Weight Report", "  No Values To Report!"},
    {ChartChoice::ExerciseReport, "5. Print Exercise Rprt", "  No Values To Report!"},
};

}  // namespace

bool refresh_chart_items() {
    bool has_values = false;
    for (int d = 1; d <= chart::MAX_DAY && !has_values; ++d)
        has_values = chart::current.days[static_cast<std::size_t>(d)] != nullptr;
    // A text that changes must be drawn again: the manager may have made another
    // chart current and cleared the flag on its own way out.
    for (const ValueItem& v : VALUE_ITEMS) {
        auto& text = ui::item_with(chart_table, v.choice).text;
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
        switch (static_cast<ReviewChoice>(ui::run_submenu(review_table))) {
            case ReviewChoice::Esc: return;
            case ReviewChoice::DailyActivities:
                review::review_show(review::ReviewKind::DailyActivities);
                break;
            case ReviewChoice::AerobicOverview:
                review::review_show(review::ReviewKind::AerobicOverview);
                break;
            case ReviewChoice::AerobicDetails: review::review_show(review::ReviewKind::AerobicDetails); break;
            case ReviewChoice::StrategyChecks: review::review_show(review::ReviewKind::StrategyChecks); break;
            case ReviewChoice::Guide: ui::run_user_guide(); break;
        }
    }
}

void chart_menu() {
    chart::choose_opening_day();
    refresh_chart_items();
    chart::show_chart_title();
    for (;;) {
        const auto choice =
            static_cast<ChartChoice>(ui::run_menu(plat::WinKind::Bordered, 1, 1, 24, 20, ui::colours.menu,
                                                  ui::colours.menu_border, chart_table, false));
        ui::menus_changed = false;
        switch (choice) {
            case ChartChoice::Esc: return;
            case ChartChoice::Daily:
                daily::daily_entry_screen(0, false, nullptr, 0);
                refresh_chart_items();
                break;
            case ChartChoice::Review:
                review_menu();
                refresh_chart_items();
                break;
            case ChartChoice::Plot:  // only a chart with values has graphs
                if (refresh_chart_items()) graph::views_menu();
                break;
            case ChartChoice::WeightReport:
                if (refresh_chart_items()) report::run_monthly_reports(report::WEIGHT_REPORTS);
                break;
            case ChartChoice::ExerciseReport:
                if (refresh_chart_items()) report::run_monthly_reports(report::EXERCISE_REPORTS);
                break;
            case ChartChoice::Goals: goals::goals_menu(); break;
            case ChartChoice::Manager:
                chart::manager_menu();
                refresh_chart_items();  // the manager may have made another chart current
                break;
            case ChartChoice::Options: chart_options(); break;
            case ChartChoice::Guide: ui::run_user_guide(); break;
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
