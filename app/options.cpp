// The chart options menu. Each item shows one option of the settings record
// with its value; RETURN moves it to the next value in a fixed order.
#include "app/options.h"

#include <array>
#include <cstdint>
#include <vector>

#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/model.h"
#include "ui/colours.h"
#include "ui/menu.h"

namespace app {
namespace {
// Results of the options menu: an item for each option and the two ways out.
enum class OptionsChoice {
    Distance = 1,
    Weight = 2,
    GraphMeasures = 3,
    GraphGrid = 4,
    DateStyle = 5,
    Save = 6,
    Return = 7,
    DefaultDay = 8,
    GraphDefault = 9,
    GraphScale = 10,
    Esc = ui::MENU_ESC,
};

// One option: its menu item, its settings field, its values in switching
// order, the item text of each value, and what else follows a switch.
struct Option {
    OptionsChoice choice;
    int (*get)();
    void (*set)(int);
    std::vector<int> values;
    std::vector<const char*> texts;
    void (*after_switch)() = nullptr;
};

chart::SystemSettings& s() { return chart::settings; }

const std::array<Option, 8> OPTIONS = {{
    {OptionsChoice::DateStyle,
     [] { return int{s().date_intl}; },
     [](int v) { s().date_intl = static_cast<std::uint8_t>(v); },
     {0, 1},
     {"1. USA Format:     mm/dd/yy", "1. International:  dd/mm/yy"}},
    {OptionsChoice::DefaultDay,
     [] { return int{s().chart_default_day}; },
     [](int v) { s().chart_default_day = static_cast<std::int16_t>(v); },
     {0, 1, -1},
     {"2. Chart Default:     Today", "2. Chart Default:  Tomorrow", "2. Chart Default: Yesterday"},
     &chart::choose_opening_day},  // the daily screen opens on the new default day from now on
    {OptionsChoice::Distance,
     [] { return int{s().distance_english}; },
     [](int v) { s().distance_english = static_cast<std::uint8_t>(v); },
     {1, 0},
     {"3. Distance:        English", "3. Distance:         Metric"}},
    {OptionsChoice::Weight,
     [] { return int{s().weight_english}; },
     [](int v) { s().weight_english = static_cast<std::uint8_t>(v); },
     {1, 0},
     {"4. Weight:          English", "4. Weight:           Metric"}},
    {OptionsChoice::GraphMeasures,
     [] { return int{s().graph_measures}; },
     [](int v) { s().graph_measures = static_cast<std::uint8_t>(v); },
     {0, 1, 2},
     {"5. Graph Measures:  English", "5. Graph Measures:   Metric", "5. Graph Measures:    Mixed"}},
    {OptionsChoice::GraphGrid,
     [] { return int{s().graph_grid}; },
     [](int v) { s().graph_grid = static_cast<std::uint8_t>(v); },
     {1, 0},
     {"6. Graphics Grid:       On ", "6. Graphics Grid:       Off"}},
    {OptionsChoice::GraphDefault,
     [] { return int{s().graph_default}; },
     [](int v) { s().graph_default = static_cast<std::int16_t>(v); },
     {0, 1, 2},
     {"7. Graph Default:  Distance", "7. Graph Default:      Time", "7. Graph Default:    Points"}},
    {OptionsChoice::GraphScale,
     [] { return int{s().graph_scale}; },
     [](int v) { s().graph_scale = static_cast<std::int16_t>(v); },
     {0, 1, 2},
     {"8. Graph Scale:     On Foot", "8. Graph Scale:     Cycling", "8. Graph Scale:    Swimming"}},
}};

constexpr const char* MEASURES = "Select measurement system for Personal Chart. ";

// clang-format off
ui::MenuTable options_table{
    nullptr, 0, -1, 1, 10,
    {
        {0, 5, "The Current Settings", "", 0},
        {2, 2, "", "Switch Date Style between USA and International.", OptionsChoice::DateStyle},
        {3, 2, "", "Open Personal Chart to yesterday, today, or tomorrow.", OptionsChoice::DefaultDay},
        {4, 2, "", MEASURES, OptionsChoice::Distance},
        {5, 2, "", MEASURES, OptionsChoice::Weight},
        {7, 2, "", "Set measures used by Chart Views.", OptionsChoice::GraphMeasures},
        {8, 2, "", "Turn EGA 35 Day graph grid on and off.", OptionsChoice::GraphGrid},
        {9, 2, "", "Open EGA 35 Day graph showing PTS, DIST or TIME.", OptionsChoice::GraphDefault},
        {10, 2, "", "Scale EGA 35 Day graph distances.", OptionsChoice::GraphScale},
        {12, 2, "R.    Return to Menu       ", "Disregards any unsaved changes.", OptionsChoice::Return},
        {13, 2, "S.     Save Changes        ", "Use these settings the next time a Personal Chart is opened.",
         OptionsChoice::Save},
        {ui::MENU_END, ui::MENU_END, " RETURN: Switch Setting ", "", ui::MENU_END},
    }};
// clang-format on

// Position of the option's current value; a value outside the list (a damaged
// settings file) counts as the first.
std::size_t position(const Option& o) {
    for (std::size_t i = 0; i < o.values.size(); ++i)
        if (o.values[i] == o.get()) return i;
    return 0;
}

void show_texts() {
    for (const Option& o : OPTIONS) ui::item_with(options_table, o.choice).text = o.texts[position(o)];
}

void switch_option(const Option& o) {
    o.set(o.values[(position(o) + 1) % o.values.size()]);
    if (o.after_switch) o.after_switch();
}
}  // namespace

void chart_options() {
    show_texts();
    for (;;) {
        // The window closes on every choice: it opens again with the new texts,
        // its bar on item 1.
        const auto choice =
            static_cast<OptionsChoice>(ui::run_menu(plat::WinKind::Shadow, 3, 33, 30, 15, ui::colours.bar,
                                                    ui::colours.bright_bar, options_table, true));
        if (choice == OptionsChoice::Esc || choice == OptionsChoice::Return) return;
        if (choice == OptionsChoice::Save) {
            chart::write_settings();
            continue;
        }
        for (const Option& o : OPTIONS)
            if (o.choice == choice) switch_option(o);
        show_texts();
    }
}
}  // namespace app
