// The chart menu as the user meets it: from the main menu into a chart and back.
#include <gtest/gtest.h>

#include "app/colours.h"
#include "app/menu.h"
#include "platform/screen.h"
#include "tests/harness.h"

using plat::Step;
using testing_support::ProgramTest;

namespace {
class ChartMenuFlow : public ProgramTest {
  protected:
    // Screen row of a chart menu item (menu framed at row 1, column 1).
    static int row_of(int table_row) { return 2 + table_row; }
    static bool highlighted(int table_row) {
        return plat::attr_at(row_of(table_row), 3) == app::highlight_attr(app::colours.menu);
    }
    // Splash, "P", the first-run dialog accepted; no sample.cht here, so message 8
    // and then a blank chart of today's year.
    void open_blank_chart() { keys({"x", "P", key::RET, key::RET, " "}); }
};
}  // namespace

TEST_F(ChartMenuFlow, SpaceInAChartWithoutValuesEndsOnItemThree) {
    open_blank_chart();
    keys({Step::check([] {
              EXPECT_EQ(plat::screen_text(0, 30, 16 + 23), "Current Chart:  **Blank Chart Created**")
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(row_of(5), 3, 22), "  No Values To Graph! ");
              EXPECT_EQ(plat::screen_text(row_of(6), 3, 22), "  No Values To Report!");
              EXPECT_TRUE(highlighted(3));
          }),
          key::SPACE, Step::check([] { EXPECT_TRUE(highlighted(5)) << plat::screen_dump(); })});
    run_until_script_ends();
}

TEST_F(ChartMenuFlow, ValuesBringBackTheGraphAndReportItems) {
    open_blank_chart();
    // Item 1, a weight for the opening day, back out of the day screen.
    keys({key::RET, "1", key::RET, "150", key::RET, key::ESC, Step::check([] {
              EXPECT_EQ(plat::screen_text(row_of(5), 3, 22), "3. Plot Current Chart ")
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(row_of(7), 3, 22), "5. Print Exercise Rprt");
          }),
          // Leaving the chart menu offers to save the changed chart.
          key::ESC, Step::check([] {
              EXPECT_NE(plat::screen_text(8, 40, 13).find("Save Changes?"), std::string::npos)
                  << plat::screen_dump();
          })});
    run_until_script_ends();
}

TEST_F(ChartMenuFlow, TitleLineNamesNoChartUntilOneIsOpen) {
    // The first-run dialog stands open: the main menu's title text is wiped.
    keys({"x", "P", key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(0, 30, 48), "Current Chart:  " + std::string(32, ' '))
                  << plat::screen_dump();
          })});
    run_until_script_ends();
}
