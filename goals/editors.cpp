// The goals menu and the goal editors. The editors work on copies of the
// chart's values and put them back only when the entry is accepted: the kit's
// text fields write into their buffers on every way out, ESC included.
#include "goals/editors.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>

#include "chart/model.h"
#include "goals/display.h"
#include "platform/fields.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/companion.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace goals {
namespace {
// Runs the goals menu and the dialogs behind it, all on chart::current. goals_menu loops over
// goals_table; a choice calls an editor, flips the display switch or opens a help page, and then
// the menu returns. An editor closes its window before it decides whether to write back, and sets
// chart_changed when it does. The switch entry's text depends on the chart, so it is refreshed
// before the menu opens and after each flip.
constexpr const char* HIDE_TEXT = "4. Hide Goal Display  ";
// Both wordings are padded to 22 characters, like the numbered choices around them, so swapping
// them keeps the entry's width.
constexpr const char* AUTO_TEXT = "4. Auto Display Goals ";

// Results of the goals menu.
enum class GoalsChoice {
    // The rows of goals_table carry these values and goals_menu casts the submenu's result back to
    // them, so a new choice needs an enumerator, a row and a case.
    GoalWeight = 1,
    Strategies = 2,
    Statements = 3,
    SwitchDisplay = 4,
    Help = 5,
    Guide = 6,
    Esc = ui::MENU_ESC,
};

// clang-format off
ui::MenuTable goals_table{
    nullptr, 0, -1, 1, 6,
    {
        {1, 5, "- GOALS MENU -", "", 0},
        {3, 1, "1. Declare Goal Weight", "Set a healthy and attainable weight goal.", GoalsChoice::GoalWeight},
        {4, 1, "2. Create Strategies  ", "Daily Chart Entry Strategy Check List is defined here.", GoalsChoice::Strategies},
        {5, 1, "3. Form Goal Statement", "Make a definitive statement of your intentions!", GoalsChoice::Statements},
        {6, 1, HIDE_TEXT, "Turn Goal Statement display on or off", GoalsChoice::SwitchDisplay},
        {8, 1, "H.  Help & Information", "How to make these techniques work for you.", GoalsChoice::Help},
        {9, 1, "U.    User Guide      ", "Topical details.  Factoids.  Navigational help.", GoalsChoice::Guide},
        {12, 4, "You Have To Know", "", 0},
        {13, 3, "Where You're Going", "", 0},
        {14, 5, "Before You Can", "", 0},
        {15, 8, "Get There", "", 0},
        {18, 3, "ESC to Exit Menu", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

struct Line {
    int row;
    const char* text;
};

void put_lines(plat::WindowHandle w, int col, std::initializer_list<Line> lines) {
    for (const Line& l : lines) plat::wn_puts(w, l.row, col, l.text);
}

// The editors' own windows: bordered, bar colours; null after the memory message.
plat::WindowHandle open_editor(int height, const char* title, const char* border_text) {
    plat::WindowHandle w =
        ui::open_window(plat::WinKind::Bordered, 1, 0, 78, height, ui::colours.bar, ui::colours.bright_bar);
    if (!w) return nullptr;
    plat::wn_title(w, title);
    plat::wn_bordertext(w, border_text, plat::BorderPos::BottomRight);
    return w;
}

// Fields of the goal editors are yellow on the bar hue.
plat::Field in_field_colour(plat::Field f, char fill) {
    // `f` is the function's own copy, so a freshly made field can be styled inside the expression
    // that adds it to a form.
    f.field_attr = ui::colours.title;
    f.fill = fill;
    return f;
}

// The entry names what choosing it will do, not the present state: a nonzero show_goals gives the
// Hide wording, 0 the Auto wording.
void set_switch_text() {
    ui::item_with(goals_table, GoalsChoice::SwitchDisplay).text =
        chart::current.header.show_goals ? HIDE_TEXT : AUTO_TEXT;
}

void switch_goal_display() {
    chart::ChartHeader& h = chart::current.header;
    // Any nonzero value counts as on and becomes 0; 0 becomes 1. The wording is read from this
    // value, so the flip comes first.
    h.show_goals = h.show_goals ? 0 : 1;
    set_switch_text();
    ui::menus_changed = true;
    chart::current.chart_changed = true;
}

// One field of the statement form. STATEMENTS and GOAL_FIELD_WIDTHS are matched by index, so they
// must be reordered together. An empty prompt belongs to a continuation line or to a field whose
// heading edit_goal_statements writes above it.
struct Statement {
    int row, col;
    const char* prompt;
    chart::GoalText chart::GoalTexts::*text;
};
// File order; the widths are GOAL_FIELD_WIDTHS.
constexpr Statement STATEMENTS[9] = {
    {4, 5, "Long Term Goals: ", &chart::GoalTexts::long_goal_1},
    {5, 5, "", &chart::GoalTexts::long_goal_2},
    {6, 5, "", &chart::GoalTexts::long_goal_3},
    {9, 5, "Short Term Goal: ", &chart::GoalTexts::short_goal},
    {11, 5, "Make a specific plan of action: ", &chart::GoalTexts::plan_1},
    {12, 5, "", &chart::GoalTexts::plan_2},
    {13, 5, "", &chart::GoalTexts::plan_3},
    {16, 5, "", &chart::GoalTexts::first_step},
    {19, 5, "", &chart::GoalTexts::reward},
};

}  // namespace

// Asks for the weight in the unit of the settings and derives the other one from it, so that the
// header's pounds and kilograms keep describing the same goal.
void edit_goal_weight() {
    chart::ChartHeader& h = chart::current.header;
    char kilos_text_buf[16];
    std::snprintf(kilos_text_buf, sizeof kilos_text_buf, "%5.1f", static_cast<double>(h.goal_kg));
    std::string kilos_text = kilos_text_buf;
    char pounds_text_buf[8];
    std::snprintf(pounds_text_buf, sizeof pounds_text_buf, "%3u", unsigned{h.goal_lb});
    std::string pounds_text = pounds_text_buf;

    plat::WindowHandle w = ui::open_dialog(6, 13, 57, 8);
    put_lines(w, 4,
              {{1, "Most people tend to equate a particular weight"},
               {2, "with fitness, but remember muscle weighs more than"},
               {3, "fat.  As you shape up, you might actually gain a"},
               {4, "few pounds even though the fat has melted away."},
               {5, "Enter what you think is a reasonable and healthy"},
               {6, "weight."}});
    plat::wn_title(w, " Goal Weight ");
    plat::wn_bordertext(w, " ESC: Cancel ", plat::BorderPos::BottomRight);

    // The field writes to these locals, so they have to outlive wn_run; the header stays untouched
    // until ESC has been ruled out.
    std::uint16_t lb = h.goal_lb;
    float kg = h.goal_kg;
    const bool pounds = chart::settings.weight_english != 0;
    // Row 6 is shared with the last word of the advice: "weight." takes columns 4 to 10 and the
    // prompt starts at 13.
    const plat::Field f = pounds ? plat::wn_gint(6, 13, "My goal weight (lbs) is: ", &lb, 3,
                                                 chart::MIN_WEIGHT_LB, chart::MAX_WEIGHT_LB, &pounds_text)
                                 : plat::wn_gfloat(6, 13, "My goal weight (kg) is: ", &kg, 5, 1,
                                                   chart::MIN_WEIGHT_KG, chart::MAX_WEIGHT_KG, &kilos_text);
    const int ran = plat::wn_run(w, in_field_colour(f, '_'));
    plat::wn_close(w);
    if (!ran) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::DataEntry);
        return;
    }
    // ESC leaves both weights as they were.
    if (plat::kit_escaped()) return;
    // The cast to whole pounds drops the fraction: kilos that come to 154.9 pounds are stored as
    // 154.
    if (pounds) kg = static_cast<float>(lb * chart::KG_PER_LB);
    else lb = static_cast<std::uint16_t>(static_cast<double>(kg) * chart::LB_PER_KG);
    // A weight taken marks the chart, even when it is the one already set.
    h.goal_lb = lb;
    h.goal_kg = kg;
    chart::current.chart_changed = true;
}

void edit_strategies() {
    plat::WindowHandle w = open_editor(22, " Fitness Goals & Strategies ", " RET: Ok   ESC: Cancel ");
    put_lines(w, 3,
              {{1, "These 8 lines monitor and shape your behavior.  Keep the strategies"},
               {2, "defined for you when a chart is created or enter your plans here."},
               {13, "They appear as the Strategy Check List found in the Daily Chart.  Analyze"},
               {14, "their effectiveness with the Strategy Review. The 35 day graphs refer to"},
               {15, "them by number.  "},
               {17, "For example, if you marked the third strategy as used for a particular"},
               {18, "day, a \"3\" will appear on the graph for that day.  The graphs provide"},
               {19, "immediate visual feedback on the strategy's effectiveness."},
               {21, "Check out the User Guide for the rational behind the default strategies."}});

    // Each field edits its line of this copy in place, so the copy has to live as long as the
    // form.
    chart::StrategyLines lines = chart::current.strategies;
    plat::Form form;
    for (int k = 0; k < chart::STRATEGY_COUNT; ++k)
        form.fields.push_back(in_field_colour(
            plat::wn_gtext(4 + k, 23, "", lines[static_cast<std::size_t>(k)], STRATEGY_FIELD_WIDTH), ' '));
    const bool confirmed = plat::wm_frmget(w, form) == 1;
    plat::wn_close(w);
    if (!confirmed) return;
    chart::current.strategies = lines;
    chart::current.chart_changed = true;
}

void edit_goal_statements() {
    plat::WindowHandle w = open_editor(21, " Goal Statements ", " ESC: Cancel ");
    put_lines(w, 5,
              {{1, "Here's where you get real about getting yourself into shape. You"},
               {2, "will see these statements every time you go to work with your Chart."},
               {15, "Declare the first step you will take toward your goal:"},
               {18, "Enter an anticipated reward for success:"}});

    chart::GoalTexts texts = chart::current.goals;
    plat::Form form;
    for (std::size_t i = 0; i < std::size(STATEMENTS); ++i) {
        const Statement& s = STATEMENTS[i];
        // A reference into `texts`, not a copy: the cut below and the typing must both land in
        // what is assigned to the chart at the end.
        chart::GoalText& t = texts.*s.text;
        // A longer text read from a file starts the field cut to its width.
        t[static_cast<std::size_t>(GOAL_FIELD_WIDTHS[i])] = 0;
        // Prompts use up part of the line: after 17 characters from column 5 the first field runs
        // from 22 to 71, the same right edge as the 67-wide fields that start at 5.
        form.fields.push_back(
            in_field_colour(plat::wn_gtext(s.row, s.col, s.prompt, t, GOAL_FIELD_WIDTHS[i]), '_'));
    }
    const bool confirmed = plat::wm_frmget(w, form) == 1;
    plat::wn_close(w);
    if (!confirmed) return;
    chart::current.goals = texts;
    chart::current.chart_changed = true;
}

void goals_menu() {
    // The table outlives a chart, so its wording may stem from another one; it has to be set
    // before the menu is drawn.
    set_switch_text();
    for (;;) {
        switch (static_cast<GoalsChoice>(ui::run_submenu(goals_table))) {
            // `break` in the cases below leaves just the switch and returns to the menu; this
            // return ends the loop.
            case GoalsChoice::Esc: return;
            case GoalsChoice::GoalWeight: edit_goal_weight(); break;
            case GoalsChoice::Strategies: edit_strategies(); break;
            case GoalsChoice::Statements: edit_goal_statements(); break;
            case GoalsChoice::SwitchDisplay: switch_goal_display(); break;
            case GoalsChoice::Help: show_goals_help(); break;
            case GoalsChoice::Guide: ui::run_user_guide(); break;
        }
    }
}
}  // namespace goals
