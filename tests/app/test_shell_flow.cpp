// The program from start-up to the exit screen, driven by scripted keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::ProgramTest;
using testing_support::STATUS_ROW;

namespace {
// Rows of main menu items in its table.
constexpr int PERSONAL_CHARTS_ROW = 3, HELP_ROW = 7, EXIT_ROW = 9;

class ShellFlow : public ProgramTest {
  protected:
    // Row of a main menu item on the screen (menu framed at row 1, column 0).
    static int main_row(int table_row) { return 2 + table_row; }
    std::uint8_t main_attr(int table_row) { return plat::attr_at(main_row(table_row), 2); }
};
}  // namespace

TEST_F(ShellFlow, EscapeThenReturnEndsWithTheExitScreen) {
    keys({SPLASH_KEY, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    const auto& rows = headless().final_rows();
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(rows[5].substr(10, 60), "Feel healthier already?  You're closer to it.  In fact, to a");
    EXPECT_EQ(rows[15].substr(10, 57), "Back to a hamburger today?  Old habits die.  Good health!");
    EXPECT_EQ(headless().final_screen().cells[5 * 80 + 10].attr, ui::colours.bar_on_black);
    EXPECT_EQ(plat::screen().cursor_row, 23);
    EXPECT_EQ(plat::screen().cursor_col, 0);
}

TEST_F(ShellFlow, NoAtTheExitPromptGoesBackToTheMainMenu) {
    keys({SPLASH_KEY, main_menu::EXIT_ITEM, key::RET, "n", key::RET});
    run_until_script_ends();
    EXPECT_EQ(plat::screen_text(main_row(PERSONAL_CHARTS_ROW), 2, 22), "P. Personal Charts    ") << dump();
    EXPECT_EQ(main_attr(EXIT_ROW), ui::highlight_attr(ui::colours.menu)) << "bar stays on E";
    EXPECT_EQ(plat::screen_text(12, 21, 30).find("Exit Program"), std::string::npos);
}

TEST_F(ShellFlow, ExitPromptShowsItsQuestionAndStartsWithY) {
    keys({SPLASH_KEY, key::ESC});
    run_until_script_ends();
    EXPECT_EQ(plat::screen_text(12, 25, 25), " Exit Program? [YES/No] y") << dump();
    EXPECT_EQ(plat::attr_at(12, 25), ui::colours.alert);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 12), "Quit Program");
}

TEST_F(ShellFlow, HotKeyOnlyMovesTheBar) {
    keys({SPLASH_KEY, "h"});  // the help item's hot key in lower case
    run_until_script_ends();
    EXPECT_EQ(main_attr(HELP_ROW), ui::highlight_attr(ui::colours.menu)) << dump();
    EXPECT_EQ(main_attr(PERSONAL_CHARTS_ROW), ui::colours.menu);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 53), "Screen help.  Plus, the benefits of Aerobic Exercise.");
    EXPECT_EQ(plat::screen_text(6, 33, 40).find("The top line"), std::string::npos)
        << "the help page did not open";
}

TEST_F(ShellFlow, MainMenuWrapsAtBothEnds) {
    auto bar = [] { return ui::highlight_attr(ui::colours.menu); };
    keys(
        {SPLASH_KEY, key::UP,
         Step::check([&] { EXPECT_EQ(main_attr(EXIT_ROW), bar()) << "up from P wraps to E"; }), key::DOWN,
         Step::check([&] { EXPECT_EQ(main_attr(PERSONAL_CHARTS_ROW), bar()) << "down from E wraps to P"; })});
    run_until_script_ends();
}

TEST_F(ShellFlow, HelpPagesEachWaitForAKey) {
    keys({SPLASH_KEY, main_menu::HELP_ITEM, key::RET, Step::check([&] {
              EXPECT_EQ(plat::screen_text(6, 33, 40), "The top line of the screen will show the") << dump();
          }),
          key::ESC, Step::check([&] {
              EXPECT_EQ(plat::screen_text(4, 38, 32), "KEY BENEFITS OF AEROBIC EXERCISE") << dump();
          }),
          "q", Step::check([&] {
              EXPECT_EQ(plat::screen_text(4, 38, 32).find("KEY"), std::string::npos) << dump();
              EXPECT_EQ(plat::screen_text(main_row(PERSONAL_CHARTS_ROW), 2, 22), "P. Personal Charts    ");
          })});
    run_until_script_ends();
}

TEST_F(ShellFlow, MissingUserGuideIsReportedAndTheMenuComesBack) {
    plat::ScreenCells menu_screen{};
    keys({SPLASH_KEY, main_menu::USER_GUIDE_ITEM, Step::check([&] { menu_screen = plat::save_screen(); }),
          key::RET, Step::check([&] {
              EXPECT_EQ(plat::screen_text(10, 28, 41), "File MANUAL.EXE not in current directory.") << dump();
              EXPECT_NE(plat::screen_row(8).find(" Failed to Launch "), std::string::npos);
          }),
          ANY_KEY, Step::check([&] {
              plat::ScreenCells now = plat::save_screen();
              EXPECT_TRUE(std::equal(now.begin(), now.begin() + 24 * 80, menu_screen.begin()))
                  << "the menu screen comes back unchanged\n"
                  << dump();
          })});
    run_until_script_ends();
}

TEST_F(ShellFlow, MonochromeExitTextUsesAttributeSeven) {
    headless().set_monochrome(true);
    keys({SPLASH_KEY, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(headless().final_screen().cells[5 * 80 + 10].attr, 0x07);
}

TEST_F(ShellFlow, ExitBoxThatCannotOpenBringsTheMemoryMessageAndEnds) {
    keys({SPLASH_KEY, Step::check([] { plat::kit_refuse_windows(true); }), key::ESC, ANY_KEY});
    EXPECT_EQ(run_program(), 0);
    EXPECT_NE(headless().console().find("Need at least 1032 to open window."), std::string::npos);
    EXPECT_EQ(headless().keys_left(), 0u);
}
