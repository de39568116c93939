// The goal display shown when a chart is opened (goal weight and statements),
// and the goals help page.
#include "goals/display.h"

#include <cstdio>
#include <string>

#include "chart/model.h"
#include "platform/screen.h"
#include "ui/colours.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace goals {
namespace {
// Paints the goal weight, the captions and the goal texts of chart::current into a window the
// caller owns, and shows the help page in a window of its own until a key comes. Captions and
// texts stand in two separate position tables that have to be kept in step. Neither path changes
// the chart.
struct Label {
    int row, col;
    const char* text;
};
// A text that shares its caption's row starts one blank after it: "Long Term Goals:" takes 16
// characters from column 5, so long_goal_1 stands at column 22 in TEXTS.
constexpr Label LABELS[] = {
    {2, 5, "Long Term Goals:"},
    {6, 5, "Short Term Goal:"},
    {9, 5, "Make a specific plan of action:"},
    {14, 5, "Declare the first step you will take toward your goal:"},
    {19, 5, "Enter an anticipated reward for success:"},
};

// Where each goal text stands: the columns of the goal statement form.
struct Place {
    int row, col;
    // A pointer to member, so the constant table can name a field and show_goal_display applies it
    // to whichever chart is current when it draws.
    chart::GoalText chart::GoalTexts::*text;
};
// clang-format off
constexpr Place TEXTS[] = {
    {2, 22, &chart::GoalTexts::long_goal_1}, {3, 5, &chart::GoalTexts::long_goal_2},
    {4, 5, &chart::GoalTexts::long_goal_3},  {6, 22, &chart::GoalTexts::short_goal},
    {9, 37, &chart::GoalTexts::plan_1},      {10, 5, &chart::GoalTexts::plan_2},
    {11, 5, &chart::GoalTexts::plan_3},      {16, 5, &chart::GoalTexts::first_step},
    {21, 5, &chart::GoalTexts::reward},
};
// clang-format on

constexpr const char* HELP_LINES[] = {
    "These techniques bring fuzzy and far off",
    "longings for the svelte look into sharp",
    "focus.  Understand the details and you can",
    "translate the long range goal into a set of",
    "manageable steps (your short term goals).",
    "You get a little bit fitter every day.",
    "",
    "Every time you move from the Main Menu to",
    "your Personal Chart, the goals you set here",
    "will be shown to you.  Take time to read",
    "them.  Refine through iteration.  These are",
    "working objectives, not stone tablets.",
    "",
    "Another way to affirm your goals, copy them",
    "using the PrintScrn key (PrtSc on some",
    "keyboards) and put them in a special place,",
    "like inside the refrigerator or on the",
    "bathroom mirror.",
};

std::string weight_line() {
    const chart::ChartHeader& h = chart::current.header;
    char line[48];
    if (chart::settings.weight_english)
        std::snprintf(line, sizeof line, "  I Will Weigh %3u Pounds  ", static_cast<unsigned>(h.goal_lb));
    else std::snprintf(line, sizeof line, "  I Will Weigh %5.1f Kilos  ", static_cast<double>(h.goal_kg));
    return line;
}
}  // namespace

void show_goal_display(plat::WindowHandle w) {
    plat::wn_title(w, " Goal Statements ");
    std::string line = weight_line();
    // Centres the line on 78 columns: with a three-digit weight the pounds line has 27 characters,
    // and 51 / 2 rounds down to column 25.
    plat::wn_puts(w, 0, (78 - static_cast<int>(line.size())) / 2, line);
    for (const Label& l : LABELS) plat::wn_putsa(w, l.row, l.col, l.text, ui::colours.value);
    for (const Place& p : TEXTS) plat::wn_puts(w, p.row, p.col, chart::text_of(chart::current.goals.*p.text));
}

void show_goals_help() {
    plat::WindowHandle w =
        ui::open_window(plat::WinKind::Plain, 3, 33, 45, 20, ui::colours.label, ui::colours.label);
    int row = 0;
    for (const char* line : HELP_LINES) plat::wn_puts(w, row++, 0, line);
    // The 18 help lines fill rows 0 to 17 and this prompt takes row 19, so just one more line fits
    // above it.
    plat::wn_puts(w, 19, 8, " Press Any Key to Continue ");
    plat::hide_cursor();
    plat::wait_key();
    plat::wn_close(w);
}
}  // namespace goals
