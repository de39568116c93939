// The views menu, the graph help screen and the weight range scan.
#include "graph/views.h"

#include <algorithm>

#include "chart/calendar.h"
#include "chart/model.h"
#include "graph/year_views.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "ui/colours.h"
#include "ui/companion.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace graph {
namespace {
// Shown in place of the text of the two pixel views when the adapter is not EGA. The items stay in
// the menu, and picking one then draws nothing and leads back to the menu.
constexpr const char* NO_EGA = "   (Can't Display EGA)";

// Results of the views menu.
enum class ViewsChoice {
    // These numbers stand as the results in the rows of views_table, and views_menu casts what
    // run_submenu returns back to this type. Heading rows carry 0, which matches no choice.
    SlidingText = 1,
    Weekly = 2,
    SlidingPixels = 3,
    BigPicture = 4,
    Help = 5,
    Guide = 6,
    Esc = ui::MENU_ESC,
};

// clang-format off
ui::MenuTable views_table{
    nullptr, 0, -1, 1, 6,
    {
        {1, 5, "- VIEWS MENU -", "", 0},
        {3, 1, "1. 35 Day Sliding View", "Plots 35 days of the Current Chart.", ViewsChoice::SlidingText},
        {4, 1, "2. Weekly Summary     ", "The dynamics of a year's gains and losses.", ViewsChoice::Weekly},
        {5, 1, "3. 35 Detailed Days   ", "EGA/VGA:  All of the stats you entered are plotted here.",
         ViewsChoice::SlidingPixels},
        {6, 1, "4. The Big Picture    ", "EGA/VGA:  Years worth of weights and exercises.", ViewsChoice::BigPicture},
        {8, 1, "H.  Help & Information", "Making sense out of the 35 day graphs.", ViewsChoice::Help},
        {9, 1, "U.    User Guide      ", "More information on PLOT CURRENT CHART pages 16 & 17.", ViewsChoice::Guide},
        {13, 4, "Views Of Progress", "", 0},
        {14, 4, "The Current Chart", "", 0},
        {15, 6, "Daily Entries", "", 0},
        {ui::MENU_END, ui::MENU_END, "", "", ui::MENU_END},
    }};
// clang-format on

constexpr const char* HELP_LINES[22] = {
    "Strategies are plotted at the top of the graph,",
    "represented by their ordinal number, followed by",
    "splats (*) which show how you felt about how",
    "active you have been:  * Comatose   ** Slacker",
    "**** In Training  ***** Super Star.  Exercise days",
    "are marked by Xes.  As your efforts work, you'll",
    "see faster times, longer distances, and more",
    "aerobic points.  Instant visual feedback.",
    "",
    "All of the chart data is plotted against a live",
    "time line.  Left and Right Arrows pan through",
    "the chart year.  Up and Down Arrows scroll the",
    "weight plot.  Your Goal Weight is plotted when",
    "it is in view.",
    "",
    "The EGA version rotates through displays of",
    "exercise duration, distance and aerobic points",
    "by using Page Up and Page Down keys.  A label",
    "on the vertical axis of the graph indicates the",
    "current exercise display.",
    "",
    "",
};
}  // namespace

// Any non-zero setting counts as kilograms here, whereas year_scale prints kilogram labels for the
// value 1 alone.
bool graph_kilograms() { return chart::settings.graph_measures != 0; }

// Only the pair of fields for the chosen unit is widened. If no weight is found in a fresh range,
// the low stays 999 and the high 0, so the difference is negative and the result is false.
bool weight_range_scan(int n, int first_day, bool kilograms, WeightRange& range) {
    // Both ends count: first_day 100 with n 36 scans days 100 to 136. From day 340 the sum 376 is
    // cut to 365 in a year of 365 days.
    const int last = std::min(first_day + n, static_cast<int>(chart::current.header.days_in_year));
    // A first day below 1 starts at 1, and the MAX_DAY test bounds the index even if days_in_year
    // is larger.
    for (int d = std::max(first_day, 1); d <= last && d <= chart::MAX_DAY; ++d) {
        const chart::DayEntry* e = chart::current.days[static_cast<std::size_t>(d)].get();
        // A day without an entry is a null pointer.
        if (!e) continue;
        if (kilograms) {
            if (e->weight_kg > range.high_kg) range.high_kg = e->weight_kg;
            // A weight of 0 is left out, since it would pull the low down to 0 and make nearly
            // every range look wide. The high needs no such test because it starts at 0.
            if (e->weight_kg > 0 && e->weight_kg < range.low_kg) range.low_kg = e->weight_kg;
        } else {
            if (e->weight_lb > range.high_lb) range.high_lb = e->weight_lb;
            if (e->weight_lb > 0 && e->weight_lb < range.low_lb) range.low_lb = e->weight_lb;
        }
    }
    // The limits differ at the edge: 82.0 and 76.0 kilograms give false, while 180 and 170 pounds
    // give true.
    if (kilograms) return static_cast<double>(range.high_kg) - range.low_kg > 6.0;
    return range.high_lb - range.low_lb >= 10;
}

void graph_help() {
    // 50 columns, to the screen's right edge: the fifth line is 50 characters long.
    plat::WindowHandle w =
        plat::wn_open(plat::WinKind::Plain, 2, 30, 50, 22, ui::colours.label, ui::colours.label);
    // Without a window there is nothing to write to or close, so the message takes the place of
    // the help.
    if (!w) {
        ui::memory_problem(ui::MemoryFor::Window);
        return;
    }
    for (int r = 0; r < 22; ++r) plat::wn_puts(w, r, 0, HELP_LINES[r]);
    // Row 21 is the last of the 22 rows, and its help line is empty, so the prompt covers no text.
    plat::wn_puts(w, 21, 8, " Press Any Key to Continue ");
    plat::hide_cursor();
    plat::wait_key();
    plat::wn_close(w);
}

// The adapter, the first day and the weight check are settled once on entry; the loop then shows
// the menu again after each view until Esc.
void views_menu() {
    const bool ega = gfx::query_adapter() == gfx::Adapter::Ega;
    // The view ends on the current day.
    const int first_day = std::max(chart::cal.current_day - (SLIDING_DAYS - 1), 1);
    // Done before a view can be picked, because year_scale reads the header's max_lb and min_lb as
    // last computed.
    chart::compute_chart_stats();
    WeightRange range;
    if (weight_range_scan(SLIDING_DAYS, first_day, graph_kilograms(), range))
        ui::show_message(ui::Tone::Caution, ui::MessageCode::RapidLoss);

    // The table outlives this call, so both texts are assigned on every entry, which also puts the
    // normal text back after an earlier NO_EGA.
    ui::item_with(views_table, ViewsChoice::SlidingPixels).text = ega ? "3. 35 Detailed Days   " : NO_EGA;
    ui::item_with(views_table, ViewsChoice::BigPicture).text = ega ? "4. The Big Picture    " : NO_EGA;
    ui::menus_changed = true;

    for (;;) {
        const auto choice = static_cast<ViewsChoice>(ui::run_submenu(views_table));
        // The flag is raised for the changed item texts and dropped once the menu has run with
        // them.
        ui::menus_changed = false;
        // Leaves before the screen is saved, so there is nothing to put back.
        if (choice == ViewsChoice::Esc) return;
        // Views draw over the text screen, the weekly summary even clears it, so the cells are
        // kept here and restored after the switch.
        plat::ScreenCells saved = plat::save_screen();
        switch (choice) {
            case ViewsChoice::SlidingText: sliding_view(false, first_day); break;
            case ViewsChoice::Weekly: weekly_summary(); break;
            case ViewsChoice::SlidingPixels:
                if (ega) sliding_view(true, first_day);
                break;
            case ViewsChoice::BigPicture:
                if (ega) big_picture();
                break;
            case ViewsChoice::Help: graph_help(); break;
            case ViewsChoice::Guide: ui::run_user_guide(); break;
            case ViewsChoice::Esc: break;  // left above
        }
        plat::restore_screen(saved);
    }
}
}  // namespace graph
