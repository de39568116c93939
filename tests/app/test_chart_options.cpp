// "The Current Settings" from the chart menu: switching each option through its
// values, leaving without saving, and saving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/model.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::file_bytes;
using testing_support::ProgramTest;

namespace {
// Works the settings menu through the whole program: open_options() queues the keys from the
// splash screen to the menu, each test adds its own keys and checks, and run_until_script_ends()
// then plays everything in order. Nothing happens on the screen before that last call, so values
// are examined inside check steps. The checks compare three places: the menu text, the settings in
// memory and the settings file. Switching an option changes the first two at once, and the file
// changes only on saving.
class ChartOptions : public ProgramTest {
  protected:
    // Splash, P, the first-run dialog accepted; no sample here, so message 8
    // and a blank chart; then item 8.
    void open_options() {
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY,
              chart_menu::OPTIONS_ITEM, key::RET});
    }
    // Window row r of the options menu (frame at row 3, column 33) on the screen.
    static int screen_row(int r) { return 4 + r; }
    // Reads the 27 columns of an item. Window row 2, the first item, is screen row 6.
    static std::string item_text(int r) { return plat::screen_text(screen_row(r), 36, 27); }
    static bool bar_on_item_1() {
        // The first item sits on window row 2; its attribute shows whether the highlight bar is
        // there.
        return plat::attr_at(screen_row(2), 36) == ui::highlight_attr(ui::colours.bar);
    }
    chart::SystemSettings disk_settings() const {
        // Reads the file afresh on each call, so a check can tell a saved value from one that is
        // only in memory.
        return chart::format::decode_settings(file_bytes(dir->file("fitledgr.sys")));
    }
};
}  // namespace

TEST_F(ChartOptions, EveryOptionGoesRoundItsValuesWithTheBarBackOnItem1) {
    using S = chart::SystemSettings;
    struct Case {
        const char* hot_key;
        int row;
        // Reads one option as an int, so that a single table can cover fields of different types,
        // including the -1 that stands for Yesterday.
        std::function<int(const S&)> field;
        std::vector<std::pair<int, const char*>> values;  // in switching order, the start first
    } cases[] = {
        {options_menu::DATE_STYLE_ITEM,
         2,
         [](const S& s) { return int{s.date_intl}; },
         {{0, "1. USA Format:     mm/dd/yy"}, {1, "1. International:  dd/mm/yy"}}},
        {options_menu::CHART_DEFAULT_ITEM,
         3,
         [](const S& s) { return int{s.chart_default_day}; },
         {{0, "2. Chart Default:     Today"},
          {1, "2. Chart Default:  Tomorrow"},
          {-1, "2. Chart Default: Yesterday"}}},
        {options_menu::DISTANCE_ITEM,
         4,
         [](const S& s) { return int{s.distance_english}; },
         {{1, "3. Distance:        English"}, {0, "3. Distance:         Metric"}}},
        {options_menu::WEIGHT_ITEM,
         5,
         [](const S& s) { return int{s.weight_english}; },
         {{1, "4. Weight:          English"}, {0, "4. Weight:           Metric"}}},
        {options_menu::GRAPH_MEASURES_ITEM,
         7,
         [](const S& s) { return int{s.graph_measures}; },
         {{0, "5. Graph Measures:  English"},
          {1, "5. Graph Measures:   Metric"},
          {2, "5. Graph Measures:    Mixed"}}},
        {options_menu::GRAPHICS_GRID_ITEM,
         8,
         [](const S& s) { return int{s.graph_grid}; },
         {{1, "6. Graphics Grid:       On "}, {0, "6. Graphics Grid:       Off"}}},
        {options_menu::GRAPH_DEFAULT_ITEM,
         9,
         [](const S& s) { return int{s.graph_default}; },
         {{2, "7. Graph Default:    Points"},
          {0, "7. Graph Default:  Distance"},
          {1, "7. Graph Default:      Time"}}},
        {options_menu::GRAPH_SCALE_ITEM,
         10,
         [](const S& s) { return int{s.graph_scale}; },
         {{0, "8. Graph Scale:     On Foot"},
          {1, "8. Graph Scale:     Cycling"},
          {2, "8. Graph Scale:    Swimming"}}},
    };
    open_options();
    keys({Step::check([] {
        // The heading's 20 characters are centred over the 27 item columns: 36 + (27 - 20) / 2 =
        // 39.
        EXPECT_EQ(plat::screen_text(screen_row(0), 39, 20), "The Current Settings") << plat::screen_dump();
        EXPECT_EQ(item_text(12), "R.    Return to Menu       ");
        EXPECT_EQ(item_text(13), "S.     Save Changes        ");
        // plat::screen_row returns the text of a whole screen line; the fixture's own screen_row
        // only converts a row number.
        EXPECT_NE(plat::screen_row(19).find(" RETURN: Switch Setting "), std::string::npos);
    })});
    for (const Case& c : cases) {
        const std::size_t n = c.values.size();
        // Runs to n inclusive, giving n switches and n + 1 checks. With three values the expected
        // indices are 0, 1, 2, 0, so the last check proves that the option comes back to its
        // start.
        for (std::size_t step = 0; step <= n; ++step) {
            const auto& [value, text] = c.values[step % n];
            // The step runs after this loop has finished, so value, text and step are copied; c
            // may be a reference because the table outlives the run.
            keys({Step::check([&c, value, text, step] {
                EXPECT_EQ(item_text(c.row), text) << c.hot_key << " after " << step << "\n"
                                                  << plat::screen_dump();
                EXPECT_EQ(c.field(chart::settings), value) << c.hot_key << " after " << step;
                EXPECT_TRUE(bar_on_item_1()) << c.hot_key << " after " << step;
            })});
            // No switch follows the final check, which leaves the option at its starting value for
            // the cases after it.
            if (step < n) keys({c.hot_key, key::RET});
        }
    }
    run_until_script_ends();
}

TEST_F(ChartOptions, ChartDefaultMovesTheDailyScreensDayAtOnce) {
    // The test clock's 19 December 1992 is day 354 of the chart year.
    open_options();
    // 1992 is a leap year, so the months to November make 335 days and 19 December is 335 + 19 =
    // 354. The option goes from Today to Tomorrow to Yesterday, which gives 354, 355 and 353.
    keys({Step::check([] { EXPECT_EQ(chart::cal.current_day, 354); }), options_menu::CHART_DEFAULT_ITEM,
          key::RET, Step::check([] { EXPECT_EQ(chart::cal.current_day, 355) << "tomorrow"; }),
          options_menu::CHART_DEFAULT_ITEM, key::RET,
          Step::check([] { EXPECT_EQ(chart::cal.current_day, 353) << "yesterday"; })});
    run_until_script_ends();
}

TEST_F(ChartOptions, ReturnKeepsASwitchOnlyUntilTheChartMenuIsLeft) {
    open_options();
    // The switch is left unsaved. Leaving the chart menu with ESC and entering it again loads the
    // settings from the file, which still holds pounds.
    keys({options_menu::WEIGHT_ITEM, key::RET, options_menu::RETURN_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(chart::settings.weight_english, 0) << "kilograms while the chart stays open";
              EXPECT_EQ(testing_support::chart_menu_heading(), "- CHART MENU -") << plat::screen_dump();
          }),
          key::ESC, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([this] {
              EXPECT_EQ(chart::settings.weight_english, 1) << "pounds again at the next opening";
              EXPECT_EQ(disk_settings().weight_english, 1);
          })});
    run_until_script_ends();
}

TEST_F(ChartOptions, SaveWritesOnceAndTheScreenStays) {
    open_options();
    keys({options_menu::DATE_STYLE_ITEM, key::RET, options_menu::SAVE_ITEM, key::RET, Step::check([this] {
              EXPECT_EQ(disk_settings().date_intl, 1);
              EXPECT_EQ(item_text(2), "1. International:  dd/mm/yy") << plat::screen_dump();
              EXPECT_TRUE(bar_on_item_1());
              // With the file gone, any later write shows up as a new file, which the checks after
              // R and after ESC look for.
              plat::remove_file(dir->file("fitledgr.sys"));  // a second write would bring it back
          }),
          options_menu::RETURN_ITEM, key::RET, Step::check([this] {
              EXPECT_FALSE(plat::file_exists(dir->file("fitledgr.sys"))) << "R writes nothing";
          }),
          chart_menu::OPTIONS_ITEM, key::RET, options_menu::DATE_STYLE_ITEM, key::RET, key::ESC,
          Step::check([this] {
              EXPECT_FALSE(plat::file_exists(dir->file("fitledgr.sys"))) << "nor does ESC";
              // The second switch did take effect in memory, from 1 back to 0, although no file
              // was written.
              EXPECT_EQ(chart::settings.date_intl, 0);
          })});
    run_until_script_ends();
}
