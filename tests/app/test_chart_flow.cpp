// The charts through the real program start-up: the first run from the main
// menu, a later start from the files it wrote, and the first run's ways out.
#include <gtest/gtest.h>

#include "app/program.h"
#include "chart/format.h"
#include "chart/model.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/areas.h"

using plat::Step;
using testing_support::CURRENT_CHART_COL;
using testing_support::ProgramTest;
using testing_support::TITLE_ROW;

namespace {
class ChartFlow : public ProgramTest {
  protected:
    // Call this before run_program(): the first run looks for sample.cht in the test's directory,
    // and without it shows the message that the last test expects.
    void with_sample() { ASSERT_TRUE(testing_support::copy_program_file("sample.cht", dir->path())); }
    // 48 columns are the 16 of "Current Chart:  " and the 32 of the padded title.
    static std::string title_line_text() { return plat::screen_text(TITLE_ROW, CURRENT_CHART_COL, 48); }
    static std::string title_line(const std::string& title) {
        // The title may have at most 32 characters, as the subtraction is unsigned. "*** From
        // SAMPLE.CHT ***" has 23 and gets 9 spaces, so leftovers of a longer earlier title would
        // show.
        return "Current Chart:  " + title + std::string(32 - title.size(), ' ');
    }
    // Checks that the chart menu is in front with `title` on the title line.
    Step chart_menu_check(const std::string& title) {
        // The title is captured by value because the check runs later, inside run_program(), when
        // this function has long returned.
        return Step::check([title] {
            EXPECT_EQ(title_line_text(), title_line(title)) << plat::screen_dump();
            EXPECT_EQ(testing_support::chart_menu_heading(), "- CHART MENU -") << plat::screen_dump();
        });
    }
    Step goal_display_check() {
        return Step::check([] {
            EXPECT_EQ(testing_support::goal_display_title(), " Goal Statements ") << plat::screen_dump();
            EXPECT_NE(plat::screen_row(24).find(" Press Any Key to Continue "), std::string::npos);
        });
    }
    // A new start of the program: nothing in memory, the files stay.
    void restart() {
        // Stands in for ending the process: the files in the test's directory remain, so the
        // second start meets what the first one wrote.
        plat::kit_reset();
        app::reset_program_state();
    }
};
}  // namespace

TEST_F(ChartFlow, FirstRunThenALaterStart) {
    with_sample();
    // The whole script is queued before the program starts; each check runs when the program has
    // used up the keys before it, and so sees the screen of that moment.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([this] {
              EXPECT_NE(plat::screen_row(4).find(" Initialize Chart Data Directory "), std::string::npos)
                  << dump();
              EXPECT_EQ(plat::screen_text(15, 21, static_cast<int>(charts().size())), charts());
          }),
          key::RET, goal_display_check(), ANY_KEY, chart_menu_check("*** From SAMPLE.CHT ***"), key::ESC,
          key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    // A key left over would mean that the program ended earlier than the script expects, even with
    // exit code 0.
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(plat::file_exists(dir->file("fitledgr.sys")));
    EXPECT_TRUE(plat::file_exists(charts() + "/FITLEDGR.DIR"));
    EXPECT_EQ(plat::read_file(charts() + "/FITLEDGR.000", testing_support::ANY_SIZE),
              plat::read_file(dir->file("sample.cht"), testing_support::ANY_SIZE))
        << "leaving the unchanged chart writes nothing";

    restart();
    // One RET fewer than in the first run: the directory dialog no longer appears, and the goal
    // statements follow the menu choice directly.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, goal_display_check(), ANY_KEY,
          chart_menu_check("*** From SAMPLE.CHT ***"), Step::check([] {
              EXPECT_GT(chart::count_records(chart::current.days), 50);
              EXPECT_EQ(testing_support::chart_menu_item(5), "3. Plot Current Chart ");
          }),
          key::ESC, Step::check([] { EXPECT_EQ(chart::count_records(chart::current.days), 0); }), key::ESC,
          key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);
}

TEST_F(ChartFlow, EscapeInTheFirstRunDialogEndsTheProgramWithCode1) {
    with_sample();
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::ESC});
    EXPECT_EQ(run_program(), 1);
    // Nothing may be recorded when the dialog is refused, or the second start below would not ask
    // again.
    EXPECT_FALSE(plat::file_exists(dir->file("fitledgr.sys")));
    EXPECT_EQ(ui::areas.title, nullptr) << "the screen areas were closed";
    EXPECT_FALSE(plat::kit_running());

    restart();  // the next start asks again
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([] {
              EXPECT_NE(plat::screen_row(4).find(" Initialize Chart Data Directory "), std::string::npos);
          }),
          key::ESC});
    EXPECT_EQ(run_program(), 1);
}

TEST_F(ChartFlow, MissingSampleGivesMessage8AndABlankChart) {
    // The second RET accepts the dialog; ANY_KEY then dismisses the message, and the blank chart
    // opens without the goal statements.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, Step::check([] {
              EXPECT_NE(
                  plat::screen_row(10).find("No tutorial!  SAMPLE.CHT file missing from current directory."),
                  std::string::npos)
                  << plat::screen_dump();
          }),
          ANY_KEY, chart_menu_check("**Blank Chart Created**"),
          Step::check([] { EXPECT_EQ(testing_support::chart_menu_item(5), "  No Values To Graph! "); }),
          key::ESC, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);
    // Unlike the sample, the blank chart exists only in memory at first, so this shows that it
    // reached the disk. The ASSERT below guards the dereferences that follow.
    auto chart_file = plat::read_file(charts() + "/FITLEDGR.000", testing_support::ANY_SIZE);
    ASSERT_TRUE(chart_file);
    EXPECT_EQ(chart_file->size(), 928u);
    EXPECT_EQ(chart::format::decode_header(*chart_file).year, 1992) << "the test clock's year";
}
