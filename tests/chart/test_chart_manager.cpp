// The chart manager through the real program: creating, selecting, renaming and
// deleting charts, the password and its question, and what is left on disk when
// a write fails part way.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "chart/calendar.h"
#include "chart/create.h"
#include "chart/datadir.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "chart/password.h"
#include "cli/commands.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/messages.h"

using plat::Step;
using testing_support::CHART_TITLE_COL;
using testing_support::file_bytes;
using testing_support::ProgramTest;
using testing_support::screen_has;
using testing_support::STATUS_ROW;
using testing_support::TITLE_ROW;
namespace daily_screen = testing_support::daily_screen;

namespace {
// One chart for make_charts to put on disk. Plans are written as positional initialisers, so the
// field order matters: {"B", "", 0, 2, 1991} is an unprotected chart of 1991 with two days, and
// {"First"} alone is an unprotected 1992 chart with no days.
struct ChartPlan {
    std::string title, password;
    // Goes into password_on as it stands, independently of the password. {"Mine", "old"} therefore
    // has a password that is not asked for, and {"Bare", "", 1} asks for one that is empty.
    int protect = 0;
    int records = 0;  // days 1 on, each with a weight
    int year = 1992;
};

// The Data Directory a settings file on disk names.
static std::string disk_data_path(const std::string& settings_file) {
    // Decodes the file afresh instead of looking at chart::settings, so a check sees what was
    // really written and not what the program merely holds in memory.
    return chart::text_of(chart::format::decode_settings(file_bytes(settings_file)).data_path);
}

// Fixture for the manager menu. A test lays out charts with make_charts, queues keys and checks,
// then runs the program over that script; the checks run at their place among the keys. The disk_
// helpers decode the files again at each call, so they can be used inside a check as well as after
// the run.
class Manager : public ProgramTest {
  protected:
    // A Data Directory (CHARTS unless told) holding these charts in order (each
    // header titled like its entry), chart `current_no` current in the settings,
    // and nothing in memory.
    void make_charts(const std::vector<ChartPlan>& plans, int current_no, std::string path = "") {
        // A test that needs a second directory makes it first, by path, and calls again without a
        // path last. The settings file is shared by both calls, so the last one decides which
        // directory the program opens.
        if (path.empty()) path = charts();
        // Whatever a run before left in memory (a chart never saved) goes first.
        app::reset_program_state();
        plat::kit_start();
        // Clears just the directory being made, so a loop can call this again and start clean,
        // while a second directory made by an earlier call survives.
        std::filesystem::remove_all(path);
        plat::make_directory(path);
        chart::set_text(chart::settings.data_path, path);
        chart::reset_directory();
        // Changes kept beside a chart file are removed for every possible chart number, not just
        // for the planned ones; a leftover would otherwise sit beside a new chart that has the
        // same number.
        for (int i = 0; i < chart::MAX_CHARTS; ++i) std::filesystem::remove(chart_file(i) + ".unsaved");
        for (const ChartPlan& s : plans) {
            // chart::current holds one chart at a time, so each plan is created, filled in and
            // saved before the next one is created. The file number follows from the order: the
            // first plan becomes chart 0.
            chart::create_chart(s.title, s.year);
            chart::set_text(chart::current.header.password, s.password);
            chart::current.header.password_on = static_cast<std::uint8_t>(s.protect);
            // Slots are indexed by day of the year starting from 1, and the slot's own day field
            // repeats its index. With records = 3, slots 1 to 3 are filled, which are the first
            // three days of January.
            for (int d = 1; d <= s.records; ++d) {
                auto& slot = chart::current.days[static_cast<std::size_t>(d)];
                slot = std::make_unique<chart::DayEntry>();
                slot->day = static_cast<std::int16_t>(d);
                slot->weight_lb = 150;
            }
            chart::save_chart(false);
        }
        // Set after the loop, so nothing that happens while the charts are created can change
        // which chart the settings name.
        chart::settings.current_chart = static_cast<std::int16_t>(current_no);
        chart::write_settings();
        // Memory is emptied again once the files are written, so the program under test has to
        // read everything back from disk.
        plat::kit_reset();
        app::reset_program_state();
    }
    chart::ChartDirectory disk_directory() const {
        // Looks in the fixture's own directory, whatever the settings name. Tests that switch to
        // another directory decode that one's files themselves.
        return chart::format::decode_directory(file_bytes(charts() + "/FITLEDGR.DIR"));
    }
    int disk_current() const {
        return chart::format::decode_settings(file_bytes(dir->file("fitledgr.sys"))).current_chart;
    }
    chart::ChartHeader disk_header(int n) const {
        return chart::format::decode_header(file_bytes(chart_file(n)));
    }
    std::vector<std::string> disk_titles() const {
        chart::ChartDirectory d = disk_directory();
        std::vector<std::string> t;
        // last_index is the index of the last chart and not a count: two charts give 1, and an
        // empty directory gives -1, for which the loop does not run and the list is empty.
        for (int i = 0; i <= d.last_index; ++i) t.push_back(chart::text_of(d.titles[i]));
        return t;
    }
    std::vector<std::string> header_titles() const {
        // These titles come from the chart files, while disk_titles takes them from the directory
        // file. The two may differ, since renaming touches just the directory; comparing both
        // shows whether a listed title still stands over its own file.
        std::vector<std::string> t;
        for (int i = 0; i <= disk_directory().last_index; ++i)
            t.push_back(chart::text_of(disk_header(i).title));
        return t;
    }
    static std::string title_line() { return plat::screen_text(TITLE_ROW, CHART_TITLE_COL, 32); }
    // The manager menu's item 9, "9. Enable Password" or "9. Disable Password".
    static std::string password_switch_item() { return testing_support::submenu_item(13); }
    // Fills up to the 32 cells title_line reads, so that remains of a longer title would fail the
    // comparison. The title may have at most 32 characters, because the subtraction is unsigned.
    static std::string padded(const std::string& t) { return t + std::string(32 - t.size(), ' '); }
    // Splash, P, the goal display of an unprotected chart.
    void open_chart() { keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY}); }
    // Queues keys and runs nothing yet. The current chart must open without a password question,
    // or the question would swallow the keys meant for the menus; tests whose current chart is
    // protected spell out their keys instead.
    void open_manager() {
        open_chart();
        keys({chart_menu::MANAGER_ITEM, key::RET});
    }
    // Change Data Path to `path` is refused with the bad-path message, and the
    // chart "Home" of the Data Directory held stays current.
    void change_path_is_refused(const std::string& path) {
        // The caller must have made "Home" in the fixture's own directory as its last call of
        // make_charts, since the title and the data path checked below are those.
        open_manager();
        keys({"7", key::RET, path, key::RET, Step::check([] {
                  EXPECT_TRUE(screen_has("Bad Pathname or non-existent directory named in path."))
                      << plat::screen_dump();
              }),
              " ", key::ESC, Step::check([this] {
                  EXPECT_FALSE(screen_has("File Problem!"));
                  // Checked after the message has been closed and the dialog left with Escape, so
                  // it shows the state the program goes on with, not just what stands behind the
                  // message.
                  EXPECT_EQ(title_line(), padded("Home")) << plat::screen_dump();
                  EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), charts());
              })});
        run_until_script_ends();
    }
    // Pick list row n (the list starts on its first row).
    void pick(int n) {
        // Row 0 needs no arrow key, just Return. The row is not checked against the number of
        // charts: with two charts, pick(3) lands on the empty fourth row.
        for (int i = 0; i < n; ++i) headless().add(Step(key::DOWN));
        headless().add(Step(key::RET));
    }
};
}  // namespace

// Makes three charts through the dialog, tries a fourth with a year outside the range, and then
// reads the files. "First" is chart 0, so the charts made here become 1 and 2.
TEST_F(Manager, CreatesChartsForAnyYearFrom1900To2099) {
    make_charts({{"First"}}, 0);
    open_manager();
    keys({manager_menu::CREATE_ITEM, key::RET, Step::check([] {
              EXPECT_NE(plat::screen_row(4).find(" Create Personal Chart "), std::string::npos)
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(8, 26, 19), "For The Year:  1992");
          }),
          "Mine 2026", key::RET, "2026", key::RET, key::RET, Step::check([this] {
              // Checked before the next dialog opens: the new chart is already the current one,
              // and the settings on disk already name it, without waiting for the program to end.
              EXPECT_EQ(title_line(), padded("Mine 2026")) << plat::screen_dump();
              EXPECT_EQ(disk_current(), 1);
          }),
          // Backspaces at the year's start delete nothing: the year typed then replaces it.
          manager_menu::CREATE_ITEM, key::RET, "Old", key::RET, key::BKSP, key::BKSP, key::BKSP, key::BKSP,
          "1900", key::RET, key::RET,
          // 2100 is refused by the field itself.
          manager_menu::CREATE_ITEM, key::RET, "X", key::RET, "2100", key::RET, Step::check([] {
              EXPECT_TRUE(screen_has(" Year can range from 1900 thru 2099. ")) << plat::screen_dump();
          }),
          ANY_KEY, key::ESC});
    run_until_script_ends();
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"First", "Mine 2026", "Old"}));
    EXPECT_EQ(disk_header(1).year, 2026);
    // 2026 leaves 2 when divided by 4, so it has 365 days.
    EXPECT_EQ(disk_header(1).days_in_year, 365);
    EXPECT_EQ(disk_header(2).year, 1900);
    // 1900 divides by 4 and so gets 366 days here, although the Gregorian calendar has no 29
    // February in that year. Within 1900 to 2099 it is the one year where the two rules differ,
    // since 2000 is a leap year in both.
    EXPECT_EQ(disk_header(2).days_in_year, 366) << "every fourth year is a leap year in a chart";
    // The size of a chart file with no days in it. ManagerFaults::check uses the same number as a
    // lower bound, because days make the file longer.
    EXPECT_EQ(file_bytes(chart_file(2)).size(), 928u);
    EXPECT_EQ(disk_current(), 2);
    // The refused "X" would have been chart 3; leaving its dialog with Escape must not create a
    // file.
    EXPECT_FALSE(plat::file_exists(chart_file(3)));
}

TEST_F(Manager, ANewChartOfACommonYearOpensOnTodayAndStoresItThere) {
    // The leap chart's 19 December is its day 354; in 1995 that day is 20 December.
    make_charts({{"Leap"}}, 0);
    open_manager();
    keys({manager_menu::CREATE_ITEM, key::RET, "Common", key::RET, "1995", key::RET, key::RET, key::ESC,
          chart_menu::DAILY_ENTRY_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(daily_screen::DATE_ROW, daily_screen::VALUES_COL, 25),
                        "Tuesday December 19, 1995")
                  << plat::screen_dump();
          }),
          daily_menu::WEIGHT_ITEM, key::RET, "180", key::RET, key::ESC, Step::check([] {
              // 31 December is day 365 of a common year, so the 19th is 365 - 12 = 353. In the
              // leap chart it is 366 - 12 = 354, the number that must not be carried over to the
              // new chart.
              EXPECT_EQ(chart::cal.current_day, 353);
              // An assertion that leaves the check on failure, because the lines below dereference
              // this slot and it is null when no entry was stored.
              ASSERT_TRUE(chart::current.days[353]) << "the weight went to another day";
              EXPECT_EQ(chart::current.days[353]->weight_lb, 180);
              EXPECT_EQ(chart::current.days[353]->mday, 19);
              // The slot has to be empty as well: a weight stored under the leap chart's number
              // would have landed here.
              EXPECT_FALSE(chart::current.days[354]);
          })});
    run_until_script_ends();
}

// The title line is looked at twice. Straight after creation it is blank; after going back to the
// main menu and opening the chart again it shows the placeholder. The placeholder is for display,
// and the directory entry stays an empty string.
TEST_F(Manager, AChartWithAnEmptyTitleOpensAsOneWithNoName) {
    make_charts({{"First"}}, 0);
    open_manager();
    keys({manager_menu::CREATE_ITEM, key::RET, key::RET, key::RET, key::RET,
          Step::check([this] { EXPECT_EQ(title_line(), padded("")) << plat::screen_dump(); }), key::ESC,
          key::ESC, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, Step::check([this] {
              EXPECT_EQ(title_line(), padded("*** CHART WITH NO NAME ***")) << plat::screen_dump();
          })});
    run_until_script_ends();
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"First", ""}));
}

// Tries both sides of the limit. With 19 charts the dialog opens, as number 20 still fits; with 20
// the message comes instead. Both texts are checked in both runs, so showing the two together
// would fail too.
TEST_F(Manager, TwentyChartsRefuseANewOneNineteenDoNot) {
    for (int count : {19, 20}) {
        std::vector<ChartPlan> plans;
        for (int i = 0; i < count; ++i) plans.push_back({"Chart " + std::to_string(i)});
        make_charts(plans, 0);
        open_manager();
        keys({manager_menu::CREATE_ITEM, key::RET, Step::check([count] {
                  EXPECT_EQ(screen_has("Can't create new chart."), count == 20) << plat::screen_dump();
                  EXPECT_EQ(screen_has(" Create Personal Chart "), count == 19);
              }),
              key::ESC});
        run_until_script_ends();
    }
}

TEST_F(Manager, ANewChartNeedsMoreThan4500BytesFree) {
    // The two sides of the limit: exactly 4500 free bytes is refused, and one more is enough.
    for (std::uint64_t free : {std::uint64_t{4500}, std::uint64_t{4501}}) {
        make_charts({{"First"}}, 0);
        plat::set_free_bytes(free);
        open_manager();
        keys({manager_menu::CREATE_ITEM, key::RET, Step::check([free] {
                  // Refused at once: no dialog, no box, the manager menu waits.
                  EXPECT_FALSE(screen_has("FitLedger needs 46,000 bytes of free disk space"))
                      << plat::screen_dump();
                  EXPECT_FALSE(screen_has("CAUTION"));
                  // At 4501 the dialog opens, and the script ends with it still open.
                  EXPECT_EQ(screen_has(" Create Personal Chart "), free == 4501);
                  if (free == 4500) {
                      EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 33), "Start a new Personal Entry Chart.");
                  }
              })});
        run_until_script_ends();
        // Holds for both amounts: at 4500 creation is refused, and at 4501 the dialog is never
        // completed, so opening it must not write a chart file.
        EXPECT_FALSE(plat::file_exists(chart_file(1)));
    }
    // A free space that cannot be told shows message 6, and nothing is made.
    make_charts({{"First"}}, 0);
    // No value stands for a free space that could not be found out, which is a different case from
    // too little space and has its own message.
    plat::set_free_bytes(std::nullopt);
    open_manager();
    keys({manager_menu::CREATE_ITEM, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("Can't determine size of free disk space.")) << plat::screen_dump();
          }),
          ANY_KEY, Step::check([] {
              EXPECT_FALSE(screen_has("CAUTION")) << "one box only\n" << plat::screen_dump();
              EXPECT_FALSE(screen_has(" Create Personal Chart "));
          })});
    run_until_script_ends();
    EXPECT_FALSE(plat::file_exists(chart_file(1)));
}

TEST_F(Manager, SelectingAProtectedChartNeedsItsExactPassword) {
    // The password stored in the chart and the one typed at the question. With escape set, the
    // entry is ended by Escape instead of Return; accepted tells which of the two charts must be
    // current afterwards.
    struct Case {
        const char* password;
        const char* typed;
        bool escape, accepted;
    } cases[] = {
        {"Secret", "Secret", false, true},
        {"Secret", "secret", false, false},
        {"Secret", "", true, false},
        // The full nine characters, and the same but for the last one.
        {"WalkFar19", "WalkFar19", false, true},
        {"WalkFar19", "WalkFar18", false, false},
        {"WalkFar19", "WalkFar1", false, false},
    };
    for (const Case& c : cases) {
        make_charts({{"Open"}, {"Locked", c.password, 1}}, 0);
        open_manager();
        keys({manager_menu::CHANGE_CURRENT_ITEM, key::RET});
        pick(1);
        keys({Step::check([] {
                  EXPECT_NE(plat::screen_row(4).find(" Protected Entry "), std::string::npos)
                      << plat::screen_dump();
                  EXPECT_EQ(plat::screen_text(9, 38, 6), "Locked");
              }),
              c.typed, Step::check([] {
                  EXPECT_EQ(plat::screen_text(11, 35, 31), "Enter Chart Password: _________")
                      << "typed characters are never shown\n"
                      << plat::screen_dump();
              }),
              c.escape ? key::ESC : key::RET, Step::check([c, this] {
                  // On refusal three things must stay with "Open": the title line, the chart held
                  // in memory and the number in the settings file. Checking the title line alone
                  // would miss a locked chart whose data had already been read in.
                  const std::string shown = c.accepted ? "Locked" : "Open";
                  EXPECT_EQ(title_line(), padded(shown)) << c.typed << "\n" << plat::screen_dump();
                  EXPECT_EQ(chart::text_of(chart::current.header.title), shown)
                      << "the data read is that chart's";
                  EXPECT_EQ(disk_current(), c.accepted ? 1 : 0);
              })});
        run_until_script_ends();
    }
}

// Here the protected chart is the current one, so the question comes before any chart is open.
// There is no earlier chart to fall back on, which is why a refusal leads to the list and Escape
// brings the list up again.
TEST_F(Manager, AProtectedChartRefusedAtOpeningLeadsToSelectingAnother) {
    make_charts({{"Locked", "Pw", 1}, {"Free"}}, 0);
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([] {
              EXPECT_NE(plat::screen_row(4).find(" Protected Entry "), std::string::npos)
                  << plat::screen_dump();
          }),
          "wrong", key::RET,
          Step::check([] { EXPECT_TRUE(screen_has(" Select Current Chart ")) << plat::screen_dump(); }),
          key::ESC, Step::check([] {  // no way round it: the list comes again
              EXPECT_TRUE(screen_has(" Select Current Chart ")) << plat::screen_dump();
          })});
    // The list that came back starts on its first row again, so one step down reaches "Free".
    pick(1);
    keys({ANY_KEY, Step::check([this] {
              EXPECT_EQ(title_line(), padded("Free")) << plat::screen_dump();
              EXPECT_EQ(testing_support::chart_menu_heading(), "- CHART MENU -");
              EXPECT_EQ(disk_current(), 1);
          })});
    run_until_script_ends();
}

TEST_F(Manager, ProtectionWithoutAPasswordOpensWithReturn) {
    make_charts({{"Bare", "", 1}}, 0);
    // The second Return answers the password question with nothing typed, which equals the empty
    // password stored. The key after it closes the goal display.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY, Step::check([this] {
              EXPECT_EQ(title_line(), padded("Bare")) << plat::screen_dump();
              EXPECT_EQ(testing_support::chart_menu_heading(), "- CHART MENU -");
          })});
    run_until_script_ends();
}

// Runs the same changes twice and answers the save question with No and then with Yes. The chart
// starts with a password but with protection off, so it opens unasked and both header fields have
// a value to change.
TEST_F(Manager, APasswordReachesTheFileOnlyWhenTheChartIsSaved) {
    for (bool save : {false, true}) {
        make_charts({{"Mine", "old"}}, 0);
        open_manager();
        keys({manager_menu::DEFINE_PASSWORD_ITEM, key::RET, Step::check([] {
                  EXPECT_NE(plat::screen_row(7).find(" Edit Current Password "), std::string::npos)
                      << plat::screen_dump();
              }),
              "newpw", key::RET,
              // Item 9 switches protection and its own text at once.
              manager_menu::PASSWORD_SWITCH_ITEM, key::RET, Step::check([] {
                  // The item's text is padded to a fixed width, so the comparison includes
                  // trailing spaces; with them, no letters of the other wording can be left
                  // behind.
                  EXPECT_EQ(password_switch_item(), "9. Disable Password   ") << plat::screen_dump();
              }),
              key::ESC, key::ESC, save ? confirm_menu::YES_ITEM : confirm_menu::NO_ITEM, key::RET, key::ESC,
              key::RET});
        // This script leaves through the main menu, so the program ends by itself and returns its
        // exit code. The tests whose keys run out with the program still open use
        // run_until_script_ends instead.
        EXPECT_EQ(run_program(), 0);
        chart::ChartHeader h = disk_header(0);
        // After No the file must hold both old values, the password "old" and protection off. The
        // switched item 9 was a change in memory as much as the new password was.
        EXPECT_EQ(chart::text_of(h.password), save ? "newpw" : "old");
        EXPECT_EQ(h.password_on, save ? 1 : 0);
    }
}

TEST_F(Manager, SaveCurrentSavesOnlyAChangedChart) {
    make_charts({{"Mine"}}, 0);
    open_manager();
    // Saving is first tried on an untouched chart. Then protection is switched on, off and on
    // again: the second switch shows the text going back, and the third leaves the chart different
    // from its file, so that the save question has a reason to appear.
    keys({manager_menu::SAVE_CURRENT_ITEM, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("Personal Chart hasn't changed.")) << plat::screen_dump();
              EXPECT_EQ(plat::screen_row(8).find("CAUTION"), std::string::npos);
          }),
          ANY_KEY, manager_menu::PASSWORD_SWITCH_ITEM, key::RET,
          Step::check([] { EXPECT_EQ(password_switch_item(), "9. Disable Password   "); }),
          manager_menu::PASSWORD_SWITCH_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(password_switch_item(), "9. Enable Password    ") << plat::screen_dump();
          }),
          manager_menu::PASSWORD_SWITCH_ITEM, key::RET, manager_menu::SAVE_CURRENT_ITEM, key::RET,
          Step::check([] { EXPECT_TRUE(screen_has("Save Changes?")) << plat::screen_dump(); }),
          confirm_menu::YES_ITEM, key::RET,
          Step::check([this] { EXPECT_EQ(disk_header(0).password_on, 1); })});
    run_until_script_ends();
}

// The chart menu under the manager shows what the chart made current holds,
// whichever way it became current.
TEST_F(Manager, TheChartMenuFollowsTheChartMadeCurrent) {
    // Starting from "Full", which has three days, the steps make another chart current or leave it
    // alone, and end with Escape back to the chart menu. "Empty" and the newly created chart have
    // no days, so their plot item changes; with nothing but Escape, "Full" keeps the normal one.
    struct Case {
        std::vector<plat::Step> steps;
        const char* plot_item;  // the chart menu's "3. Plot Current Chart" item
    } cases[] = {
        {{manager_menu::CHANGE_CURRENT_ITEM, key::RET, key::DOWN, key::RET, key::ESC},
         "  No Values To Graph! "},  // selected
        {{manager_menu::CREATE_ITEM, key::RET, "New", key::RET, "1992", key::RET, key::RET, key::ESC},
         "  No Values To Graph! "},
        {{key::ESC}, "3. Plot Current Chart "},
    };
    for (const Case& c : cases) {
        make_charts({{"Full", "", 0, 3}, {"Empty"}}, 0);
        open_manager();
        for (const plat::Step& st : c.steps) headless().add(st);
        keys({Step::check(
            [c] { EXPECT_EQ(testing_support::chart_menu_item(5), c.plot_item) << plat::screen_dump(); })});
        run_until_script_ends();
    }
}

TEST_F(Manager, RenamingChangesTheDirectoryAndTheTitleLineOfTheCurrentChart) {
    // Renames the current chart (row 0) and then, on a fresh directory, the other one (row 1),
    // because the title line may change just in the first case.
    for (int n : {0, 1}) {
        make_charts({{"Alpha"}, {"Beta"}}, 0);
        open_manager();
        keys({manager_menu::RENAME_ITEM, key::RET});
        pick(n);
        keys({Step::check([n] {
                  // Both expected texts are 11 cells long; "Beta" gets a space so that it can be
                  // compared over the same width as "Alpha".
                  EXPECT_EQ(plat::screen_text(6, 27, 11), n == 0 ? "Old:  Alpha" : "Old:  Beta ")
                      << plat::screen_dump();
              }),
              "Gamma", key::RET, key::RET, Step::check([n, this] {
                  EXPECT_EQ(title_line(), padded(n == 0 ? "Gamma" : "Alpha")) << plat::screen_dump();
              })});
        run_until_script_ends();
        EXPECT_EQ(disk_titles(), n == 0 ? (std::vector<std::string>{"Gamma", "Beta"})
                                        : (std::vector<std::string>{"Alpha", "Gamma"}));
        // The chart files are not rewritten by a rename, so directory and header disagree from
        // here on: "Gamma" is listed over a file that still says "Alpha" or "Beta".
        EXPECT_EQ(header_titles(), (std::vector<std::string>{"Alpha", "Beta"}))
            << "headers keep their titles";
    }
}

TEST_F(Manager, DeletingRenumbersTheChartsAboveAndTheCurrentChartFollows) {
    // Chart numbers before the deletion, the titles left, and the current number after it. With
    // {2, 0}, C is current as number 2; removing A moves B to 0 and C to 1, so the current number
    // drops to 1. In the other two rows the deleted chart lies above the current one, whose number
    // stays 0.
    struct Case {
        int current, doomed;
        std::vector<std::string> left;
        int current_after;
    } cases[] = {
        {2, 0, {"B", "C"}, 1},  // first
        {0, 1, {"A", "C"}, 0},  // middle
        {0, 2, {"A", "B"}, 0},  // last
    };
    for (const Case& c : cases) {
        make_charts({{"A"}, {"B"}, {"C"}}, c.current);
        open_manager();
        keys({manager_menu::DELETE_ITEM, key::RET});
        pick(c.doomed);
        keys({Step::check([c] {
                  EXPECT_EQ(plat::screen_text(8, 33, 28), "Ok to Delete Personal Chart?")
                      << plat::screen_dump();
                  // The question names the chart about to go: 'A' plus its row gives its
                  // one-letter title, and the space after it shows that no longer title stands
                  // there.
                  EXPECT_EQ(plat::screen_text(10, 29, 2),
                            std::string(1, static_cast<char>('A' + c.doomed)) + " ");
                  EXPECT_EQ(plat::screen_text(12, 29, 14), "Y. Yes, Remove");
                  EXPECT_EQ(plat::screen_text(12, 51, 13), "N. No, Cancel");
                  EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 39), " Remove Personal Chart from Directory. ");
              }),
              confirm_menu::YES_ITEM, key::RET});
        run_until_script_ends();
        EXPECT_EQ(disk_titles(), c.left) << "deleting " << c.doomed;
        EXPECT_EQ(header_titles(), c.left);
        // Two charts are left, numbered 0 and 1, so the highest old number must have no file,
        // whichever chart was deleted.
        EXPECT_FALSE(plat::file_exists(chart_file(2)));
        EXPECT_EQ(disk_current(), c.current_after);
        // The chart held in memory remembers its file's name. With the old name, saving C after
        // A's deletion would write number 2 again, a file the directory no longer lists.
        EXPECT_EQ(chart::current.file_name, chart_file(c.current_after))
            << "a later save writes its new number";
    }
}

// A chart file gone missing is passed over in silence: the directory is
// renumbered all the same, and no chart shows twice.
TEST_F(Manager, DeletingPassesOverAMissingChartFile) {
    // Missing file 0 belongs to the chart being deleted, so there is nothing to remove. Missing
    // file 2 is C's, so there is nothing to move down to number 1.
    for (int missing : {0, 2}) {
        make_charts({{"A"}, {"B"}, {"C"}, {"D"}}, 3);
        std::filesystem::remove(chart_file(missing));
        open_manager();
        keys({manager_menu::DELETE_ITEM, key::RET});
        pick(0);
        keys({confirm_menu::YES_ITEM, key::RET,
              Step::check([] { EXPECT_FALSE(screen_has("CAUTION")) << plat::screen_dump(); })});
        run_until_script_ends();
        EXPECT_EQ(disk_titles(), (std::vector<std::string>{"B", "C", "D"})) << "missing " << missing;
        EXPECT_EQ(chart::text_of(disk_header(0).title), "B");
        EXPECT_EQ(chart::text_of(disk_header(2).title), "D");
        // B's file has moved from 1 to 0, so number 1 must be C's or nothing. Were B's old file
        // still there when C's is missing, C would open with B's data.
        EXPECT_EQ(plat::file_exists(chart_file(1)), missing != 2) << "C's file stays missing";
        EXPECT_FALSE(plat::file_exists(chart_file(3)));
        // D was current as number 3 and is number 2 after the move, also when a file below it was
        // missing.
        EXPECT_EQ(disk_current(), 2);
    }
}

TEST_F(Manager, TheCurrentChartCanBeDeletedOnlyWhenAlone) {
    // Two charts with the second one current: deleting it is refused with a message, and the
    // directory stays as it was.
    make_charts({{"A"}, {"B"}}, 1);
    open_manager();
    keys({manager_menu::DELETE_ITEM, key::RET});
    pick(1);
    keys({Step::check([] {
        EXPECT_TRUE(screen_has("Current Chart can be deleted only if it's alone.")) << plat::screen_dump();
    })});
    run_until_script_ends();
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"A", "B"}));

    // Starts over with a single chart, for which the same deletion is allowed.
    make_charts({{"Only"}}, 0);
    open_manager();
    keys({manager_menu::DELETE_ITEM, key::RET});
    pick(0);
    keys({confirm_menu::YES_ITEM, key::RET, Step::check([this] {
              EXPECT_EQ(title_line(), padded("*EMPTY CHART DIRECTORY*")) << plat::screen_dump();
          }),
          // A weight typed into the deleted chart still held: leaving has nowhere
          // to save it, so nothing is offered and no unlisted chart file appears.
          key::ESC, chart_menu::DAILY_ENTRY_ITEM, key::RET, daily_menu::WEIGHT_ITEM, key::RET, "150",
          key::RET, key::ESC, key::ESC, Step::check([] {
              EXPECT_FALSE(screen_has("Save Changes?")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("- MAIN MENU -"));
          })});
    run_until_script_ends();
    // The directory file stays, but lists nothing: the last index is -1, and the settings hold the
    // NO_CHART mark instead of a chart number.
    EXPECT_EQ(disk_directory().last_index, -1);
    EXPECT_EQ(disk_current(), chart::NO_CHART);
    EXPECT_FALSE(plat::file_exists(chart_file(0)));
}

// The deleted only chart, still held, has nothing to save: "1. Save Current" says
// so like any chart with nothing to save, also after it was changed again.
TEST_F(Manager, SaveCurrentAfterDeletingTheOnlyChartHasNothingToSave) {
    make_charts({{"Only"}}, 0);
    open_manager();
    // Built once and queued twice, because the same message must come straight after the deletion
    // and again after the protection switch has changed the chart still held.
    auto not_changed = Step::check([] {
        EXPECT_TRUE(screen_has("Personal Chart hasn't changed.")) << plat::screen_dump();
        EXPECT_FALSE(screen_has("Save Changes?"));
    });
    keys({manager_menu::DELETE_ITEM, key::RET});
    pick(0);
    keys({confirm_menu::YES_ITEM, key::RET, manager_menu::SAVE_CURRENT_ITEM, key::RET, not_changed, ANY_KEY,
          manager_menu::PASSWORD_SWITCH_ITEM, key::RET, manager_menu::SAVE_CURRENT_ITEM, key::RET,
          not_changed});
    run_until_script_ends();
    EXPECT_FALSE(plat::file_exists(chart_file(0)));
}

TEST_F(Manager, EmptyRowsAndEscapeInThePickListDoNothing) {
    make_charts({{"A"}, {"B"}}, 0);
    open_manager();
    // The list gives a chart one screen row starting at row 6, so row 8 is the third place: its
    // number is shown, and the title is blank.
    keys({manager_menu::DELETE_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(6, 31, 33), " 1.  A                           ")
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(8, 31, 33), " 3.                              ");
          }),
          key::ESC, manager_menu::DELETE_ITEM, key::RET});
    // The fourth row is empty with two charts, so Return there must not lead to a deletion.
    pick(3);
    run_until_script_ends();
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"A", "B"}));
}

// Permission bits of a file or directory.
static unsigned mode_of(const std::string& path) {
    struct stat st {};
    // The mask drops the file type bits, so 0700 can be compared directly. A path that cannot be
    // read gives 0, which fails the comparison with any mode expected here.
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
}

TEST_F(Manager, MakeDataDirectoryStartsItWithABlankChartAfterSavingTheOldOne) {
    make_charts({{"Old"}}, 0);
    const std::string second = dir->file("Second");
    open_manager();
    // Protection is switched first to give the old chart an unsaved change; without one there
    // would be nothing to ask about before the new directory takes over.
    keys({manager_menu::PASSWORD_SWITCH_ITEM, key::RET, manager_menu::MAKE_DATA_DIRECTORY_ITEM, key::RET,
          Step::check([this] {
              EXPECT_NE(plat::screen_row(4).find(" Define New Data Directory "), std::string::npos)
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(6, 21, 45), "Pathname for new Personal Chart Directory can");
              EXPECT_EQ(plat::screen_text(12, 21, 31), "Enter full legal DOS pathname: ");
              // The path field starts out filled with the directory in use.
              EXPECT_EQ(plat::screen_text(14, 21, static_cast<int>(charts().size())), charts());
          }),
          second, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("Save Changes?")) << "the old chart is offered for saving\n"
                                                       << plat::screen_dump();
          }),
          confirm_menu::YES_ITEM, key::RET, Step::check([this] {
              EXPECT_EQ(title_line(), padded("**Blank Chart Created**")) << plat::screen_dump();
          })});
    run_until_script_ends();
    // The settings already name the new directory at this point, so this shows that the answer Yes
    // wrote to the old directory and not to the new one.
    EXPECT_EQ(disk_header(0).password_on, 1) << "saved into its old file";
    EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), second);
    EXPECT_EQ(disk_current(), 0);
    // Decoded by path, since disk_directory reads the fixture's own directory, which is now the
    // old one.
    chart::ChartDirectory d = chart::format::decode_directory(file_bytes(second + "/FITLEDGR.DIR"));
    EXPECT_EQ(d.last_index, 0);
    EXPECT_EQ(chart::text_of(d.titles[0]), "**Blank Chart Created**");
    EXPECT_EQ(chart::format::decode_header(file_bytes(second + "/FITLEDGR.000")).year, 1992);
    // Charts hold health data: what is made here is the user's alone.
    EXPECT_EQ(mode_of(second), 0700u);
    EXPECT_EQ(mode_of(second + "/FITLEDGR.DIR"), 0600u);
    EXPECT_EQ(mode_of(second + "/FITLEDGR.000"), 0600u);
}

TEST_F(Manager, MakeDataDirectoryRefusesPathsItCannotUse) {
    make_charts({{"Old"}}, 0);
    ASSERT_TRUE(plat::write_file_atomic(dir->file("plain"), {1, 2, 3}));
    // Kept as raw bytes and compared whole at the end, so a change to any setting is noticed, not
    // just one to the data path.
    const std::vector<std::uint8_t> settings_before = file_bytes(dir->file("fitledgr.sys"));
    // An empty status means the status line is not looked at for that path. The three paths are a
    // directory that exists already, one whose parents do not exist, and one whose name is taken
    // by a plain file.
    struct Case {
        std::string path, message, status;
    } cases[] = {
        {charts(), "Directory exists.  Please re-enter.", "       Previously created!"},
        {dir->file("no/such/dir"), "Can not create Directory.  Please re-enter.", ""},
        {dir->file("plain"), "Can not create Directory.  Please re-enter.", ""},
    };
    open_manager();
    keys({manager_menu::MAKE_DATA_DIRECTORY_ITEM, key::RET});
    for (const Case& c : cases) {
        // The three paths are typed one after another into the same open dialog, which stays up
        // after each refusal. The case is copied into the check because the loop just queues; the
        // checks run later, in run_until_script_ends.
        keys({c.path, key::RET, Step::check([c] {
                  EXPECT_TRUE(screen_has(c.message)) << c.path << "\n" << plat::screen_dump();
                  if (!c.status.empty()) {
                      EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 26), c.status);
                  }
              }),
              ANY_KEY});
    }
    keys({key::ESC, Step::check([this] { EXPECT_EQ(title_line(), padded("Old")); })});
    run_until_script_ends();
    EXPECT_EQ(file_bytes(dir->file("fitledgr.sys")), settings_before) << "nothing changed";
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"Old"}));
}

TEST_F(Manager, ADirectoryWithoutWritePermissionIsRefusedByBothDialogs) {
    // The superuser may write in spite of the permission bits, so the refusals expected below
    // would not come.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string locked = dir->file("Locked");
    // The charts have to be written before the directory is locked. "Locked" then holds a readable
    // chart and directory file, so the one reason to refuse it as a data path is that it cannot be
    // written.
    make_charts({{"There"}}, 0, locked);
    make_charts({{"Old"}}, 0);
    ::chmod(locked.c_str(), 0500);
    const std::vector<std::uint8_t> settings_before = file_bytes(dir->file("fitledgr.sys"));
    open_manager();
    keys({manager_menu::MAKE_DATA_DIRECTORY_ITEM, key::RET, dir->file("Locked/New"), key::RET,
          Step::check([] {
              EXPECT_TRUE(screen_has("Can not create Directory.  Please re-enter.")) << plat::screen_dump();
          }),
          ANY_KEY, key::ESC, manager_menu::CHANGE_DATA_PATH_ITEM, key::RET, locked, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("Bad Pathname or non-existent directory named in path."))
                  << plat::screen_dump();
          }),
          ANY_KEY, key::ESC});
    // Write permission is given back right after the run, because entries can be removed from a
    // directory only while it is writable.
    run_until_script_ends();
    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(file_bytes(dir->file("fitledgr.sys")), settings_before);
}

TEST_F(Manager, MakeDataDirectoryNeedsMoreThan45678BytesFree) {
    // The free space reported, whether the directory gets made, and whether the message about
    // unknown space comes first. 45678 is just too little and 45679 just enough.
    struct Case {
        std::optional<std::uint64_t> free;
        bool made;
        bool unknown_shown;
    } cases[] = {{45678, false, false}, {45679, true, false}, {std::nullopt, false, true}};
    for (const Case& c : cases) {
        make_charts({{"Old"}}, 0);
        const std::string second = dir->file("Second");
        // make_charts clears its own directory but not this one. Left over from an earlier round,
        // it would be refused as existing already, and the free space would not be what decides.
        std::filesystem::remove_all(second);
        plat::set_free_bytes(c.free);
        open_manager();
        keys({manager_menu::MAKE_DATA_DIRECTORY_ITEM, key::RET, second, key::RET});
        // Unknown space brings two messages in a row, first that it cannot be determined and then
        // the one about too little space. The keys follow that order, each message being closed by
        // its own key.
        if (c.unknown_shown)
            keys({Step::check([] { EXPECT_TRUE(screen_has("Can't determine size of free disk space.")); }),
                  ANY_KEY});
        if (!c.made)
            keys({Step::check([] {
                      EXPECT_TRUE(screen_has("FitLedger needs 46,000 bytes of free disk space"))
                          << plat::screen_dump();
                  }),
                  ANY_KEY});
        keys({Step::check([] { EXPECT_TRUE(screen_has("- MANAGER MENU -")) << "the dialog has closed"; })});
        run_until_script_ends();
        // The pretended amount stays in force until it is taken back, so it is dropped here,
        // before the next round writes its charts.
        plat::use_real_free_bytes();
        EXPECT_EQ(plat::file_exists(second + "/FITLEDGR.DIR"), c.made);
        EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), c.made ? second : charts());
    }
}

TEST_F(Manager, ATildeNamesTheHomeDirectory) {
    make_charts({{"Old"}}, 0);
    const char* old_home = std::getenv("HOME");
    // Copied before HOME is changed, because the text getenv points to may be overwritten by
    // setenv. After that the pointer serves just to tell whether HOME was set.
    const std::string saved = old_home ? old_home : "";
    ::setenv("HOME", dir->path().c_str(), 1);
    open_manager();
    // Expanded, a path may grow past what the settings can hold.
    keys({manager_menu::MAKE_DATA_DIRECTORY_ITEM, key::RET, "~/" + std::string(45, 'n'), key::RET,
          Step::check([] {
              EXPECT_TRUE(screen_has("Can not create Directory.  Please re-enter.")) << plat::screen_dump();
          }),
          ANY_KEY, "~/Mine", key::RET, manager_menu::CHANGE_DATA_PATH_ITEM, key::RET, "~", key::RET,
          Step::check([] {
              EXPECT_TRUE(screen_has("Bad Pathname or non-existent directory named in path."))
                  << "no charts there";
          }),
          ANY_KEY, key::ESC});
    run_until_script_ends();
    // Restored before the checks below. A HOME that was not set is removed again instead of being
    // left empty, as the two are different to programs that read it.
    if (old_home) ::setenv("HOME", saved.c_str(), 1);
    else ::unsetenv("HOME");
    EXPECT_TRUE(plat::file_exists(dir->file("Mine/FITLEDGR.000")));
    EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), dir->file("Mine"));
}

TEST_F(Manager, ChangeDataPathOpensChartZeroOfAnotherDirectory) {
    const std::string second = dir->file("Second");
    // Chart 1 was current in the second directory, yet the change of path opens chart 0. That is
    // the protected one, so its password is asked even though "Plain" was in use there.
    make_charts({{"Guarded", "pw", 1}, {"Plain"}}, 1, second);
    make_charts({{"Home"}}, 0);
    open_manager();
    keys({manager_menu::CHANGE_DATA_PATH_ITEM, key::RET, Step::check([] {
              EXPECT_NE(plat::screen_row(7).find(" Change Chart Data Path "), std::string::npos)
                  << plat::screen_dump();
          }),
          dir->path(), key::RET, Step::check([] {
              // The test's own top directory exists but holds no directory file of charts, so
              // existing alone is not enough.
              EXPECT_TRUE(screen_has("Bad Pathname or non-existent directory named in path."))
                  << plat::screen_dump();
          }),
          ANY_KEY, second, key::RET, Step::check([] {
              EXPECT_NE(plat::screen_row(4).find(" Protected Entry "), std::string::npos)
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(9, 38, 7), "Guarded");
          }),
          "PW", key::RET, Step::check([] {
              EXPECT_TRUE(screen_has(" Select Current Chart ")) << "refused: pick another\n"
                                                                << plat::screen_dump();
          })});
    pick(1);
    // The path and the number on disk are those of the second directory once "Plain" is open;
    // refusing chart 0 did not send the program back to "Home".
    keys({Step::check([this, second] {
        EXPECT_EQ(title_line(), padded("Plain")) << plat::screen_dump();
        EXPECT_EQ(password_switch_item(), "9. Enable Password    ");
        EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), second);
        EXPECT_EQ(disk_current(), 1);
    })});
    run_until_script_ends();

    // With the right password chart 0 opens, and the settings name it.
    make_charts({{"Guarded", "pw", 1}}, 0, second);
    make_charts({{"Home"}}, 0);
    open_manager();
    keys({manager_menu::CHANGE_DATA_PATH_ITEM, key::RET, second, key::RET, "pw", key::RET,
          Step::check([this, second] {
              EXPECT_EQ(title_line(), padded("Guarded")) << plat::screen_dump();
              EXPECT_EQ(password_switch_item(), "9. Disable Password   ");
              EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), second);
              EXPECT_EQ(disk_current(), 0);
          })});
    run_until_script_ends();
}

// A directory file listing charts whose first chart's file is missing would
// end the program at its reading: it is refused as no Data Directory, and the
// chart held stays current.
TEST_F(Manager, ChangeDataPathRefusesADirectoryListingChartsWithoutItsFirstFile) {
    const std::string second = dir->file("Second");
    make_charts({{"Gone"}, {"There"}}, 0, second);
    // The directory file still lists both charts, and chart 1 still has its file; just chart 0,
    // the one that would be opened, is gone.
    std::filesystem::remove(second + "/FITLEDGR.000");
    make_charts({{"Home"}}, 0);
    change_path_is_refused(second);
    EXPECT_EQ(disk_current(), 0);
}

// The same for a directory whose record of a deletion cut short cannot be
// carried out (damaged): reading it would end the program.
TEST_F(Manager, ChangeDataPathRefusesADirectoryWithADamagedDeletionRecord) {
    const std::string second = dir->file("Second");
    make_charts({{"There"}}, 0, second);
    // Ten equal bytes stand where a deletion's record is looked for. The chart beside it is
    // intact, so the refusal comes from the record alone.
    ASSERT_TRUE(plat::write_file_atomic(second + "/FITLEDGR.DEL", std::vector<std::uint8_t>(10, 'x')));
    make_charts({{"Home"}}, 0);
    change_path_is_refused(second);
}

// Adds faults to the fixture: one chosen file call either ends the program with ProcessKilled or
// fails with an error number. The tests try the calls in turn and look at the files after each
// run.
class ManagerFaults : public Manager {
  protected:
    // Every listed chart has a readable file; each remaining chart is listed
    // under its own title; the settings name the Current Chart's file.
    void check(const std::vector<std::string>& remaining, const std::string& current,
               const std::string& context) {
        chart::ChartDirectory d = disk_directory();
        std::vector<std::string> titles = disk_titles(), headers;
        for (int i = 0; i <= d.last_index; ++i) {
            // Asserted before the header is decoded, so a short or absent file ends this check
            // with its context instead of being read as a header.
            ASSERT_GE(file_bytes(chart_file(i)).size(), 928u) << context << ": chart " << i;
            headers.push_back(chart::text_of(disk_header(i).title));
        }
        for (const std::string& t : remaining) {
            bool found = false;
            // Title and header must match at the same index. A title listed over another chart's
            // file is not counted as found, although both names occur somewhere.
            for (std::size_t i = 0; i < titles.size(); ++i) found |= titles[i] == t && headers[i] == t;
            EXPECT_TRUE(found) << context << ": " << t << " is not listed with its file";
        }
        int c = disk_current();
        // The number has to be within the directory before it is used as an index below.
        ASSERT_TRUE(c >= 0 && c <= d.last_index) << context;
        EXPECT_EQ(headers[static_cast<std::size_t>(c)], current) << context;
    }
    // Runs `action` on a fresh directory once for every file call it makes: the
    // call either kills the program or fails as a full disk would (message 12,
    // closed by the trailing space), and `after` checks what is left on disk.
    // Returns the number of calls the action makes when nothing goes wrong.
    template <class Setup, class After>
    int at_every_file_call(Setup setup, const std::vector<Step>& action, After after) {
        // Call numbers start at 0. An action with six calls is hit at 0 to 5; at n = 6 neither run
        // reaches its fault, both complete undisturbed, and 6 is returned. The files are then
        // those of a faultless run, which callers may check afterwards.
        for (int n = 0;; ++n) {
            bool reached = false;
            for (bool kill : {true, false}) {
                setup();
                plat::clear_file_faults();
                // Armed after the setup, so that the fault strikes the program's run and not the
                // making of the charts.
                if (kill) plat::kill_at_file_call(n);
                else plat::fail_file_call(n, ENOSPC);
                open_manager();
                for (const Step& st : action) headless().add(st);
                headless().add(Step(ANY_KEY));
                bool killed = false;
                try {
                    run_until_script_ends();
                } catch (const plat::ProcessKilled&) {
                    killed = true;
                }
                // Call n took place if more than n calls were made. This is read before the faults
                // are cleared for the checks that follow.
                reached |= killed || plat::file_calls_made() > n;
                plat::clear_file_faults();
                after((kill ? "killed at file call " : "full disk at file call ") + std::to_string(n));
            }
            if (!reached) return n;
            // A guard against an action that makes more and more calls. It reports without ASSERT,
            // since those macros return nothing and this function has to return a number.
            if (n > 200) {
                ADD_FAILURE() << "the action never completed";
                return n;
            }
        }
    }
};

// A deletion killed, or failing as on a full disk, at each of its file calls in
// turn; then the next reading of the directory. Every chart is told by its year
// and its number of days: after each, every listed title's file holds that
// chart, none is listed twice, none is lost but the one deleted, and the
// settings name the Current Chart's file.
TEST_F(ManagerFaults, DeletionCutShortAtAnyFileCallIsFinishedAtTheNextReading) {
    // Years and day counts differ between the charts, so a file can be recognised by its contents
    // even if the title listed over it is wrong.
    const std::vector<ChartPlan> four = {
        {"A", "", 0, 1, 1990}, {"B", "", 0, 2, 1991}, {"C", "", 0, 3, 1993}, {"D", "", 0, 4, 1994}};
    struct Case {
        const char* name;
        std::vector<ChartPlan> charts;
        int current, doomed;
    } cases[] = {
        {"the first", four, 3, 0},
        {"a middle one", four, 3, 2},
        {"the current one, alone", {{"Only", "", 0, 5, 1995}}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string doomed = c.charts[static_cast<std::size_t>(c.doomed)].title;
        int calls = 0;
        // The same search as at_every_file_call, with a restart of the program added between the
        // fault and the checks. It ends with the first n that neither run reaches.
        for (int n = 0;; ++n) {
            bool reached = false;
            for (bool kill : {true, false}) {
                const std::string context = std::string("deleting ") + c.name +
                                            (kill ? ", killed" : ", failing") + " at file call " +
                                            std::to_string(n);
                make_charts(c.charts, c.current);
                plat::kit_start();
                plat::clear_file_faults();
                if (kill) plat::kill_at_file_call(n);
                else plat::fail_file_call(n, ENOSPC);
                open_manager();
                keys({manager_menu::DELETE_ITEM, key::RET});
                pick(c.doomed);
                // The spare keys at the end close the messages a failing call may bring up; in a
                // run without messages they are left to the menus.
                keys({confirm_menu::YES_ITEM, key::RET, ANY_KEY, ANY_KEY, ANY_KEY});
                // Being killed and running out of keys are both normal ends of this run. What
                // counts is the state of the files, so neither is treated as a failure.
                try {
                    run_program();
                } catch (const plat::ProcessKilled&) {
                } catch (const plat::KeysExhausted&) {}
                reached |= plat::file_calls_made() > n;
                plat::clear_file_faults();

                // The next start reads the settings and the directory.
                plat::kit_reset();
                app::reset_program_state();
                plat::kit_start();
                try {
                    // The order is that of a start: the settings tell where the charts are, the
                    // directory is locked, and reading it then finishes the deletion that was cut
                    // short.
                    chart::read_settings();
                    ASSERT_TRUE(chart::lock_data_directory());
                    chart::read_directory();
                } catch (const ui::ProgramExit&) {
                    ADD_FAILURE() << context << ": the next start ends\n" << dump();
                }
                // Given back so that the next round, or the program it runs, can take the lock
                // again.
                chart::unlock_data_directory();
                EXPECT_FALSE(plat::file_exists(charts() + "/FITLEDGR.DEL")) << context;
                std::vector<std::string> titles = disk_titles();
                // A set drops duplicates, so it is smaller than the list exactly when a title
                // occurs twice.
                std::set<std::string> listed(titles.begin(), titles.end());
                EXPECT_EQ(listed.size(), titles.size()) << context << ": a chart listed twice";
                for (std::size_t i = 0; i < titles.size(); ++i) {
                    const ChartPlan* plan = nullptr;
                    for (const ChartPlan& s : c.charts)
                        if (s.title == titles[i]) plan = &s;
                    ASSERT_NE(plan, nullptr) << context;
                    chart::ChartHeader h;
                    chart::GoalTexts g;
                    chart::StrategyLines st{};
                    std::vector<chart::DayEntry> days;
                    chart::format::decode_chart(file_bytes(chart_file(static_cast<int>(i))), h, g, st, days);
                    // The year tells whose file this really is. B listed over a file of 1993 would
                    // mean that C's file was moved without the directory following.
                    EXPECT_EQ(h.year, plan->year)
                        << context << ": " << titles[i] << " listed over another's file";
                    EXPECT_EQ(static_cast<int>(days.size()), plan->records) << context << ": " << titles[i];
                }
                // The doomed chart itself is not checked: after an early fault it may still be
                // there, after a later one it is gone. The others must be listed in either case.
                for (const ChartPlan& s : c.charts) {
                    if (s.title != doomed) {
                        EXPECT_EQ(listed.count(s.title), 1u) << context << ": " << s.title << " lost";
                    }
                }
                const std::string current = c.charts[static_cast<std::size_t>(c.current)].title;
                // The current chart can be absent just in the case where it is alone and gets
                // deleted; the settings must then name no chart at all.
                if (listed.count(current)) {
                    ASSERT_TRUE(disk_current() >= 0 && disk_current() < static_cast<int>(titles.size()))
                        << context;
                    EXPECT_EQ(titles[static_cast<std::size_t>(disk_current())], current) << context;
                } else {
                    EXPECT_EQ(disk_current(), chart::NO_CHART) << context;
                }
            }
            if (!reached) {
                calls = n;
                break;
            }
            ASSERT_LT(n, 200) << "the deletion never completed";
        }
        // A lower bound on the calls, so that the loop cannot pass by ending at once without
        // having put a fault anywhere.
        EXPECT_GE(calls, 3) << c.name;
        // The last round had no fault in it, so its deletion went through and one chart is gone.
        EXPECT_EQ(disk_titles().size(), c.charts.size() - 1) << c.name << ": the last run deleted it";
    }
}

// The command line reads a directory too: a deletion cut short there is
// finished before it exports anything.
TEST_F(ManagerFaults, TheCommandLineFinishesADeletionCutShortFirst) {
    make_charts({{"A", "", 0, 1, 1990}, {"B", "", 0, 2, 1991}, {"C", "", 0, 3, 1993}}, 2);
    plat::kit_start();
    // The number depends on the order of the deletion's file calls. If that order changes, pick
    // another call between the writing of the record and its removal; the assertion on the record
    // below shows whether the kill still falls there.
    plat::kill_at_file_call(8);  // after its record, among the moves
    open_manager();
    keys({manager_menu::DELETE_ITEM, key::RET, key::RET, confirm_menu::YES_ITEM, key::RET});
    EXPECT_THROW(run_program(), plat::ProcessKilled);
    plat::clear_file_faults();
    ASSERT_TRUE(plat::file_exists(charts() + "/FITLEDGR.DEL"));
    plat::kit_reset();
    app::reset_program_state();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Charts are numbered from 1 on the command line, so this is file number 0. Once A's deletion
    // is finished, that is B.
    int code = cli::run_command_line({"export", "1"});
    std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
    // B has two days in 1991, so its second day is 2 January with the weight make_charts gave it.
    // A's days would carry 1990 and C's 1993.
    EXPECT_NE(out.find("\r\n1991-01-02,150,"), std::string::npos) << "B's days:\n" << out;
    EXPECT_FALSE(plat::file_exists(charts() + "/FITLEDGR.DEL"));
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"B", "C"}));
    // C was number 2 and has moved down to 1, and the settings were brought up to date by the
    // command line run too.
    EXPECT_EQ(disk_current(), 1) << "C, the Current Chart, followed";
}

TEST_F(ManagerFaults, CreationKilledOrFailingAtAnyFileCallKeepsEveryChartOpenable) {
    // The Return after the title is followed by one that takes the year as offered, so the new
    // chart needs no typed year.
    std::vector<Step> action{manager_menu::CREATE_ITEM, key::RET, "New", key::RET, key::RET, key::RET};
    int calls = at_every_file_call(
        [this] {
            make_charts({{"A"}, {"B"}}, 1);
        },
        action,
        [this](const std::string& context) {
            // The new chart is listed only once its file is
            // written; the settings name it last.
            check({"A", "B"}, disk_current() == 2 ? "New" : "B", context);
        });
    EXPECT_GE(calls, 6) << "chart, directory and settings files";
    // The last round ran without a fault, so the files now show a completed creation.
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"A", "B", "New"}));
    EXPECT_EQ(disk_current(), 2);
}

TEST_F(Manager, KeptChangesFollowTheirChartWhenDeletionRenumbersIt) {
    make_charts({{"A"}, {"B"}, {"C"}}, 0);
    // The contents differ, 1 for B and 2 for C, so it can be told whose kept changes end up under
    // number 1 after B is deleted.
    ASSERT_TRUE(plat::write_file_atomic(chart_file(1) + ".unsaved", {1}));
    ASSERT_TRUE(plat::write_file_atomic(chart_file(2) + ".unsaved", {2}));
    open_manager();
    keys({manager_menu::DELETE_ITEM, key::RET, key::DOWN, key::RET, confirm_menu::YES_ITEM, key::RET});
    run_until_script_ends();
    EXPECT_EQ(file_bytes(chart_file(1) + ".unsaved"), std::vector<std::uint8_t>{2}) << "C's, now number 1";
    // C's file was moved and not copied; left behind, it would wait beside the next chart to get
    // number 2.
    EXPECT_FALSE(plat::file_exists(chart_file(2) + ".unsaved"));
}

TEST_F(Manager, ChangeDataPathToChartsInUseElsewhereKeepsTheCurrentChart) {
    const std::string second = dir->file("Second");
    make_charts({{"There"}}, 0, second);
    make_charts({{"Home"}}, 0);
    int other = -1;  // another FitLedger's hold on the directory
    // Taken means that the test itself got the lock, so the program meets a directory held by
    // someone else. Without the lock the run below would prove nothing, hence the assertion.
    ASSERT_EQ(plat::lock_directory(second, other), plat::LockResult::Taken);
    open_manager();
    keys({manager_menu::CHANGE_DATA_PATH_ITEM, key::RET, second, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("Charts in use by another FitLedger.")) << plat::screen_dump();
          }),
          ANY_KEY, Step::check([this] {
              EXPECT_EQ(title_line(), padded("Home")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("- MANAGER MENU -"));
          })});
    run_until_script_ends();
    // Held until the program has run its script, and then released by the same handle.
    plat::unlock_directory(other);
    EXPECT_EQ(disk_data_path(dir->file("fitledgr.sys")), charts());
}

// Calls the password question directly, without running the program or making any chart files.
class PasswordWithoutWindow : public testing_support::HeadlessTest {};

TEST_F(PasswordWithoutWindow, OnlyAnEmptyPasswordIsAccepted) {
    for (const char* password : {"", "x"}) {
        chart::set_text(chart::current.header.password, password);
        // With windows refused, the question cannot be shown and nobody can type an answer. An
        // empty password is then accepted, with result 1, and any other is turned down with 0, so
        // a lack of memory does not open a protected chart.
        plat::kit_refuse_windows(true);
        keys({ANY_KEY, ANY_KEY, ANY_KEY});  // the memory messages wait for keys
        EXPECT_EQ(chart::ask_password(), password[0] ? 0 : 1) << password;
        plat::kit_refuse_windows(false);
    }
}
