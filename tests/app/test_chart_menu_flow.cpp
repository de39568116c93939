// The chart menu as the user meets it: from the main menu into a chart and back.
#include <gtest/gtest.h>

#include "app/charts.h"
#include "chart/model.h"
#include "chart/title.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/areas.h"
#include "ui/colours.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::chart_menu_item;
using testing_support::CHART_TITLE_COL;
using testing_support::CURRENT_CHART_COL;
using testing_support::ProgramTest;
using testing_support::STATUS_ROW;
using testing_support::TITLE_ROW;

namespace {
class ChartMenuFlow : public ProgramTest {
  protected:
    // Screen row of a chart menu item (menu framed at row 1, column 1).
    static int row_of(int table_row) { return 2 + table_row; }
    static bool highlighted(int table_row) {
        return plat::attr_at(row_of(table_row), 3) == ui::highlight_attr(ui::colours.menu);
    }
    // Splash, "P", the first-run dialog accepted; no sample.cht here, so message 8
    // and then a blank chart of today's year.
    void open_blank_chart() {
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY});
    }
};
}  // namespace

TEST_F(ChartMenuFlow, SpaceInAChartWithoutValuesEndsOnItemThree) {
    open_blank_chart();
    keys({Step::check([] {
              EXPECT_EQ(plat::screen_text(TITLE_ROW, CURRENT_CHART_COL, 16 + 23),
                        "Current Chart:  **Blank Chart Created**")
                  << plat::screen_dump();
              EXPECT_EQ(chart_menu_item(5), "  No Values To Graph! ");
              EXPECT_EQ(chart_menu_item(6), "  No Values To Report!");
              EXPECT_TRUE(highlighted(3));
          }),
          key::SPACE, Step::check([] { EXPECT_TRUE(highlighted(5)) << plat::screen_dump(); })});
    run_until_script_ends();
}

TEST_F(ChartMenuFlow, ValuesBringBackTheGraphAndReportItems) {
    open_blank_chart();
    // Item 1, a weight for the opening day, back out of the day screen.
    keys({key::RET, daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, key::ESC, Step::check([] {
              EXPECT_EQ(chart_menu_item(5), "3. Plot Current Chart ") << plat::screen_dump();
              EXPECT_EQ(chart_menu_item(7), "5. Print Exercise Rprt");
          }),
          // Leaving the chart menu offers to save the changed chart.
          key::ESC, Step::check([] {
              EXPECT_NE(plat::screen_text(8, 40, 13).find("Save Changes?"), std::string::npos)
                  << plat::screen_dump();
          })});
    run_until_script_ends();
}

TEST_F(ChartMenuFlow, AChartMadeCurrentInTheManagerShowsItsOwnItems) {
    open_blank_chart();
    keys({key::RET, daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET, key::ESC,
          // A new empty chart from the manager, the changed one saved first.
          chart_menu::MANAGER_ITEM, key::RET, manager_menu::CREATE_ITEM, key::RET, "Empty", key::RET,
          key::RET, key::RET, confirm_menu::YES_ITEM, key::RET, key::ESC, Step::check([] {
              EXPECT_EQ(plat::screen_text(TITLE_ROW, CHART_TITLE_COL, 5), "Empty") << plat::screen_dump();
              EXPECT_EQ(chart_menu_item(5), "  No Values To Graph! ") << plat::screen_dump();
              EXPECT_EQ(chart_menu_item(7), "  No Values To Report!");
          })});
    run_until_script_ends();
}

TEST_F(ChartMenuFlow, TitleLineNamesNoChartUntilOneIsOpen) {
    // The first-run dialog stands open: the main menu's title text is wiped.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(TITLE_ROW, CURRENT_CHART_COL, 48),
                        "Current Chart:  " + std::string(32, ' '))
                  << plat::screen_dump();
          })});
    run_until_script_ends();
}

TEST_F(ChartMenuFlow, ReviewMenuOpensOverTheChartMenuAndEscapeGoesBack) {
    open_blank_chart();
    // Review menu framed at row 1, column 2: window row r, column c at screen 2 + r, 3 + c.
    keys({chart_menu::REVIEW_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(3, 7, 16), "- CHART REVIEW -") << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(17, 6, 17), "Access DAILY MENU");
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 42), "Intuitive exam of physical activity level.");
          }),
          review_menu::STRATEGY_CHECK_LIST_ITEM, key::RET, Step::check([] {
              EXPECT_TRUE(testing_support::screen_has("Tactics, Stretching, Other Routines"))
                  << plat::screen_dump();
          }),
          key::ESC, Step::check([] {  // the review ends back in the review menu
              EXPECT_EQ(plat::screen_text(3, 7, 16), "- CHART REVIEW -") << plat::screen_dump();
          }),
          key::ESC, Step::check([] {
              EXPECT_EQ(plat::screen_text(3, 7, 16).find("REVIEW"), std::string::npos) << plat::screen_dump();
              EXPECT_TRUE(highlighted(4)) << "the bar comes back on item 2";
          })});
    run_until_script_ends();
}

class ChartTitle : public testing_support::HeadlessTest {};

TEST_F(ChartTitle, TitleIsCutTo27AndPaddedTo32InBothForms) {
    ui::areas.title = plat::wn_open(plat::WinKind::Plain, 0, 0, 80, 1, ui::colours.title, ui::colours.title);
    struct Case {
        std::string title, shown;
    } cases[] = {
        {std::string(27, 'T'), std::string(27, 'T') + "     "},
        {"Mine", "Mine" + std::string(28, ' ')},
        {std::string(40, 'L'), std::string(27, 'L') + "     "},
    };
    for (void (*form)() : {&chart::show_chart_title, &chart::show_chart_title_direct}) {
        for (const Case& c : cases) {
            plat::put_text(TITLE_ROW, 40, std::string(40, 'x'), 0x07);
            chart::current.title = c.title;
            form();
            EXPECT_EQ(plat::screen_text(TITLE_ROW, CHART_TITLE_COL, 32), c.shown) << c.title;
            EXPECT_EQ(plat::screen_text(TITLE_ROW, 78, 2), "xx") << "columns 78 and 79 are left alone";
            EXPECT_EQ(plat::attr_at(TITLE_ROW, 77), ui::colours.title);
        }
    }
}

TEST_F(ChartTitle, ARecordOnDay366AloneCountsAsValues) {
    EXPECT_FALSE(app::refresh_chart_items());
    chart::current.days[366] = std::make_unique<chart::DayEntry>();
    EXPECT_TRUE(app::refresh_chart_items());
}
