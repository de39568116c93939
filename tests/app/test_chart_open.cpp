// Opening the Current Chart on the headless backend: the first-run dialog with
// the sample chart and its failures, a blank chart, a later opening from the
// settings and directory files, and the goal display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "app/open.h"
#include "app/program.h"
#include "chart/create.h"
#include "chart/datadir.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "goals/display.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/messages.h"

using namespace chart;
using plat::Step;
using testing_support::file_bytes;
using testing_support::HeadlessTest;
using testing_support::screen_has;
using testing_support::TempDir;

namespace {
// Runs the opening of the current chart on a headless screen inside a scratch directory. A test
// queues keystrokes and check steps with keys(), then calls open(), which works through that
// script; the test then looks at the global settings, directory and current chart and at the files
// on disk. The script has to be queued first, since the dialogs take their input from it.
// restart() clears memory between two openings, so what the second one sees must come from the
// files. The tests of chart creation and the goal display skip open() and fill the globals
// themselves.
class OpenChart : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = std::make_unique<TempDir>();
        // The path that the first-run dialog offers as its default; dialog_check() expects to find
        // it already in the input field.
        charts = dir->file("CHARTS");
    }
    void TearDown() override {
        dir.reset();
        HeadlessTest::TearDown();
    }
    // Tests that leave this out take the blank-chart route. A failed ASSERT_TRUE returns only from
    // this helper, so the failure is recorded but the test body carries on.
    void with_sample() { ASSERT_TRUE(testing_support::copy_program_file("sample.cht", dir->path())); }
    // open_current_chart's result, or 100 + the exit code it ended the program with.
    int open(int year = 2026) {
        try {
            return app::open_current_chart(year);
        } catch (const ui::ProgramExit& e) {
            // The offset keeps a program exit apart from a normal return: exit code 1 arrives as
            // 101 and exit code 2 as 102, while a plain 0 means the chart was opened.
            return 100 + e.code;
        }
    }
    // A new program run: nothing in memory, the files stay.
    void restart() {
        plat::kit_reset();
        app::reset_program_state();
        plat::kit_start();
        ui::set_colours();
    }
    Step dialog_check() {
        // The body runs when the script reaches this step, with the dialog on the screen, and not
        // when dialog_check() is called.
        return Step::check([this] {
            // The title is 33 characters centred in a width of 59 starting at column 15, so it
            // begins at 15 + 13 = 28.
            EXPECT_EQ(plat::screen_text(4, 15 + (59 - 33) / 2, 33), " Initialize Chart Data Directory ")
                << dump();
            EXPECT_EQ(plat::screen_text(6, 21, 47), "Your Personal Charts will be stored in the Data");
            EXPECT_EQ(plat::screen_text(11, 21, 11), "like \"A:\\\".");
            EXPECT_EQ(plat::screen_text(13, 21, 48), "Enter full legal DOS pathname or accept default:");
            // The input field is 47 columns wide and padded with underscores: a default path of 20
            // characters is followed by 27 of them. substr cuts the expected text back to the
            // field width.
            EXPECT_EQ(plat::screen_text(15, 21, 47), (charts + std::string(47, '_')).substr(0, 47));
            EXPECT_EQ(plat::attr_at(6, 21), ui::colours.alert);
        });
    }
    std::unique_ptr<TempDir> dir;
    std::string charts;
};
}  // namespace

TEST_F(OpenChart, FirstRunSetsUpTheDataDirectoryAndInstallsTheSample) {
    with_sample();
    // Set from inside the check step, so the test can tell that the step really ran. Without such
    // a flag, a script that stopped early would skip the expectations in the lambda unnoticed.
    bool goals_shown = false;
    keys({dialog_check(), key::RET, Step::check([&] {
              goals_shown = testing_support::goal_display_title() == " Goal Statements ";
              // The line has 27 characters centred in 78 columns after the frame: 1 + (78 - 27) /
              // 2 = 26, with the division rounding down.
              EXPECT_EQ(plat::screen_text(1, 26, 27), "  I Will Weigh 150 Pounds  ") << dump();
              EXPECT_EQ(plat::screen_text(3, 6, 16), "Long Term Goals:");
              EXPECT_EQ(plat::attr_at(3, 6), ui::colours.value);
              EXPECT_EQ(plat::screen_text(3, 23, 38), "Get down to 150 pounds and stay there.");
              // A text attribute holds the background in its high four bits and the foreground in
              // the low four, hence the hue times 16 plus colour 7.
              EXPECT_EQ(plat::attr_at(3, 23), ui::colours.screen_hue * 16 + 7);
              EXPECT_TRUE(screen_has(" Press Any Key to Continue "));
              EXPECT_EQ(plat::attr_at(0, 0), ui::colours.value) << "border in the value colour";
          }),
          ANY_KEY});
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(goals_shown) << dump();
    // An empty queue shows that the opening asked for as many keys as were scripted.
    EXPECT_EQ(headless().keys_left(), 0u);

    // Files: settings naming chart 0 in <cwd>/CHARTS, the directory listing the
    // sample, and chart 000 a copy of sample.cht.
    ASSERT_TRUE(settings_exist());
    // Decoded from the file and not taken from the global settings, so this proves what was
    // written.
    SystemSettings s = format::decode_settings(file_bytes(dir->file("fitledgr.sys")));
    EXPECT_EQ(s.current_chart, 0);
    EXPECT_EQ(text_of(s.data_path), charts);
    EXPECT_EQ(s.graph_default, 2);
    ChartDirectory d = format::decode_directory(file_bytes(charts + "/FITLEDGR.DIR"));
    EXPECT_EQ(d.last_index, 0);
    EXPECT_EQ(text_of(d.titles[0]), "*** From SAMPLE.CHT ***");
    EXPECT_EQ(file_bytes(charts + "/FITLEDGR.000"), file_bytes(dir->file("sample.cht")));

    EXPECT_EQ(current.title, "*** From SAMPLE.CHT ***");
    // open() passed 2026, but an installed sample keeps the year stored in its own header.
    EXPECT_EQ(current.header.year, 1992);
    EXPECT_GT(count_records(current.days), 50);
    EXPECT_FALSE(current.chart_changed);
    EXPECT_EQ(plat::kit_open_windows(), 0) << "dialog, goal window and busy box closed";
}

TEST_F(OpenChart, LaterOpeningReadsTheSettingsAndDirectory) {
    with_sample();
    // This first run only creates the files that the second opening is to read.
    keys({key::RET, ANY_KEY});
    ASSERT_EQ(open(), 0);

    restart();
    bool goals_shown = false;
    // No RET comes first this time: with the settings file present the dialog does not appear, and
    // the goal display is the first thing to wait for a key.
    keys({Step::check([&] { goals_shown = screen_has(" Goal Statements "); }), ANY_KEY});
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(goals_shown);
    EXPECT_EQ(current.title, "*** From SAMPLE.CHT ***");
    EXPECT_EQ(current.file_name, charts + "/FITLEDGR.000");
    EXPECT_GT(count_records(current.days), 50);
    EXPECT_EQ(text_of(current.header.po_units), "Ex Units ");

    // A chart without the goal display opens without a key.
    current.header.show_goals = 0;
    // The changed header has to reach the disk before restart() empties memory, or the next
    // opening would show the goals again.
    save_chart(false);
    restart();
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_GT(count_records(current.days), 50);
}

TEST_F(OpenChart, EscapeInTheDialogEndsWithExitCode1AndNoSettings) {
    with_sample();
    keys({dialog_check(), key::ESC});
    // 100 plus exit code 1. The checks below show that leaving the dialog creates neither file nor
    // directory and shuts the screen kit down.
    EXPECT_EQ(open(), 101);
    EXPECT_FALSE(plat::file_exists(dir->file("fitledgr.sys")));
    EXPECT_FALSE(plat::directory_exists(charts));
    EXPECT_FALSE(plat::kit_running());
}

TEST_F(OpenChart, MissingSampleGivesMessage8ThenABlankChart) {
    bool shown = false;
    keys({key::RET, Step::check([&] {
              shown = screen_has("No tutorial!  SAMPLE.CHT file missing from current directory.");
          }),
          ANY_KEY});
    // Unlike the sample, a blank chart takes the year handed to open().
    EXPECT_EQ(open(2026), 0);
    EXPECT_TRUE(shown) << dump();
    EXPECT_EQ(current.title, "**Blank Chart Created**");
    EXPECT_EQ(current.header.year, 2026);
    // The size of a chart file without any day records; each record adds 128 bytes, as the
    // creation test below shows.
    EXPECT_EQ(file_bytes(charts + "/FITLEDGR.000").size(), 928u);
    ChartDirectory d = format::decode_directory(file_bytes(charts + "/FITLEDGR.DIR"));
    EXPECT_EQ(text_of(d.titles[0]), "**Blank Chart Created**");
    EXPECT_EQ(format::decode_settings(file_bytes(dir->file("fitledgr.sys"))).current_chart, 0);
}

TEST_F(OpenChart, TypedPathKeepsItsCase) {
    with_sample();
    std::string mine = dir->file("MyCharts");
    // The typed path takes the place of the default in the field and is not appended to it, as the
    // stored data_path confirms.
    keys({Step(mine), key::RET, ANY_KEY});
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(text_of(settings.data_path), mine);
    EXPECT_TRUE(plat::file_exists(mine + "/FITLEDGR.000"));
}

TEST_F(OpenChart, ExistingDirectoryFileOrMissingParentAsksAgain) {
    with_sample();
    // Creating the default directory beforehand makes the dialog refuse a plain RET.
    std::filesystem::create_directory(charts);
    ChartDirectory one;
    set_text(one.titles[0], "Kept");
    one.last_index = 0;
    plat::write_file_atomic(charts + "/FITLEDGR.DIR", format::encode_directory(one));
    format::Bytes listed = file_bytes(charts + "/FITLEDGR.DIR");
    std::string other = dir->file("Other");
    // Three answers in turn: the default, which exists; a path whose parent is missing; and a
    // usable one. Each refusal takes a key before the dialog asks again, and the last ANY_KEY
    // closes the goal display.
    keys({key::RET,
          Step::check([&] { EXPECT_TRUE(screen_has("Directory exists.  Please re-enter.")) << dump(); }),
          ANY_KEY, Step(dir->file("no/such/CHARTS")), key::RET, Step::check([&] {
              EXPECT_TRUE(screen_has("Can not create Directory.  Please re-enter.")) << dump();
          }),
          ANY_KEY, Step(other), key::RET, ANY_KEY});
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(text_of(settings.data_path), other);
    EXPECT_EQ(file_bytes(charts + "/FITLEDGR.DIR"), listed) << "the charts listed there stay untouched";
}

TEST_F(OpenChart, LongCurrentDirectoryEndsWithMessage0) {
    // Pads the path to exactly 40 characters: a scratch path of 15 gets the slash and 24 letters.
    // The scratch path must be shorter than 39 characters, because the subtraction is unsigned and
    // needs room for at least one letter.
    std::string deep = dir->path() + "/" + std::string(40 - dir->path().size() - 1, 'd');
    std::filesystem::create_directory(deep);
    std::filesystem::current_path(deep);  // 40 characters: one too many
    bool shown = false;
    keys({Step::check([&] {
              shown = screen_has("Chart Directory out of memory or pathname exceeds 40 characters.");
          }),
          ANY_KEY});
    EXPECT_EQ(open(), 101);
    EXPECT_TRUE(shown) << dump();
    EXPECT_FALSE(plat::file_exists(deep + "/fitledgr.sys"));
}

TEST_F(OpenChart, SampleThatCannotBeCopiedEndsWithExitCode2) {
    with_sample();
    // The empty directory file, then the copy.
    plat::fail_writes_after(1);
    bool shown = false;
    keys({key::RET, Step::check([&] { shown = screen_has("Can't load sample."); }), ANY_KEY});
    // Exit code 2 marks the failed copy, as opposed to code 1 for a cancelled dialog or a refused
    // path.
    EXPECT_EQ(open(), 102);
    EXPECT_TRUE(shown) << dump();
    EXPECT_FALSE(plat::kit_running());
}

TEST_F(OpenChart, FreeSpaceTest) {
    EXPECT_TRUE(enough_space(0, dir->path()));
    // A path with several levels that do not exist yet must still get an answer.
    EXPECT_TRUE(enough_space(DATA_DIRECTORY_SPACE, dir->file("not/made/yet")));
    // Asks for 2^40 bytes more than are free now, so small changes in disk use between the two
    // calls cannot turn the result.
    EXPECT_FALSE(enough_space(free_space(dir->path()) + (1ull << 40), dir->path()));
}

TEST_F(OpenChart, FullDirectoryRefusesABlankChart) {
    set_text(settings.data_path, dir->path());
    // last_index counts from zero (0 with one chart, 1 with two), so 19 means twenty charts are
    // listed.
    directory.last_index = 19;
    bool shown = false;
    keys({Step::check([&] { shown = screen_has("Can't create new chart."); }), ANY_KEY});
    EXPECT_FALSE(create_chart("one too many", 1992));
    EXPECT_TRUE(shown);
    EXPECT_EQ(directory.last_index, 19);
}

TEST_F(OpenChart, CreationOffersToSaveTheChartHeldBefore) {
    std::filesystem::create_directory(charts);
    // The data path must be set before reset_directory() and create_chart(), which put their files
    // there.
    set_text(settings.data_path, charts);
    ASSERT_TRUE(reset_directory());
    ASSERT_TRUE(create_chart("First", 1991));
    current.days[5] = std::make_unique<DayEntry>();
    current.days[5]->day = 5;
    // The day was added directly in memory, so the flag is set by hand; it is what makes the next
    // creation offer to save.
    current.chart_changed = true;
    keys({key::RET});  // "Y. yes"
    ASSERT_TRUE(create_chart("Second", 1992));
    // The first chart was saved with its one day, 928 + 128 = 1056 bytes, while the new second
    // chart has none.
    EXPECT_EQ(file_bytes(charts + "/FITLEDGR.000").size(), 928u + 128);
    EXPECT_EQ(file_bytes(charts + "/FITLEDGR.001").size(), 928u);
    EXPECT_EQ(settings.current_chart, 1);
    EXPECT_EQ(current.file_name, charts + "/FITLEDGR.001");
    EXPECT_EQ(count_records(current.days), 0);
    ChartDirectory d = format::decode_directory(file_bytes(charts + "/FITLEDGR.DIR"));
    EXPECT_EQ(d.last_index, 1);
    EXPECT_EQ(text_of(d.titles[1]), "Second");
}

// ---- the goal display ----

TEST_F(OpenChart, GoalDisplayOfANewChartInBothUnits) {
    setup_new_chart("New", 1992);
    struct Case {
        bool english;
        const char* line;
    } cases[] = {{true, "  I Will Weigh   0 Pounds  "}, {false, "  I Will Weigh   0.0 Kilos  "}};
    // Pounds print as a whole number three wide and kilos with one decimal five wide. The lines
    // are 27 and 28 characters long, and both start at column 26.
    for (auto [english, line] : cases) {
        settings.weight_english = english;
        plat::WindowHandle w = plat::wn_open(plat::WinKind::Grow, 0, 0, 78, 23, 0x17, 0x1E);
        goals::show_goal_display(w);
        std::string s = line;
        EXPECT_EQ(plat::screen_text(1, 1 + (78 - static_cast<int>(s.size())) / 2, static_cast<int>(s.size())),
                  s);
        for (auto [row, text] : {std::pair{3, "Long Term Goals:"},
                                 {7, "Short Term Goal:"},
                                 {10, "Make a specific plan of action:"},
                                 {15, "Declare the first step you will take toward your goal:"},
                                 {20, "Enter an anticipated reward for success:"}}) {
            EXPECT_EQ(plat::screen_text(row, 6, static_cast<int>(std::strlen(text))), text);
            EXPECT_EQ(plat::attr_at(row, 6), ui::colours.value);
        }
        plat::wn_close(w);
    }
}

TEST_F(OpenChart, GoalDisplayPlacesEveryText) {
    setup_new_chart("Goals", 1992);
    settings.weight_english = 0;
    // 68.04 kg is 150 pounds; with one decimal it shows as 68.0.
    current.header.goal_kg = 68.04f;
    GoalTexts& g = current.goals;
    // clang-format off
    struct Case { GoalText* text; int row, col; } cases[] = {
        {&g.long_goal_1, 3, 23}, {&g.long_goal_2, 4, 6}, {&g.long_goal_3, 5, 6},
        {&g.short_goal, 7, 23},  {&g.plan_1, 10, 38},    {&g.plan_2, 11, 6},
        {&g.plan_3, 12, 6},      {&g.first_step, 17, 6}, {&g.reward, 22, 6}};
    // clang-format on
    int i = 0;
    // Numbered texts make each field different, so one drawn in another's place fails the check.
    for (auto& c : cases) set_text(*c.text, "text " + std::to_string(++i));
    // Replaces "text 8". From column 6 it reaches column 72, still inside the window, and the loop
    // below compares all 67 characters.
    set_text(g.first_step, std::string(67, 'F'));  // a full field still fits
    plat::WindowHandle w = plat::wn_open(plat::WinKind::Grow, 0, 0, 78, 23, 0x17, 0x1E);
    goals::show_goal_display(w);
    EXPECT_EQ(plat::screen_text(1, 26, 28), "  I Will Weigh  68.0 Kilos  ");
    for (auto& c : cases) {
        std::string t = text_of(*c.text);
        EXPECT_EQ(plat::screen_text(c.row, c.col, static_cast<int>(t.size())), t) << t;
    }
    EXPECT_EQ(testing_support::goal_display_title(), " Goal Statements ");
    plat::wn_close(w);
}

TEST_F(OpenChart, FirstRunNeedsMoreThan45678BytesFreeAndKeepsItsFilesPrivate) {
    // Exactly the limit is refused and one byte more is accepted. The refused run has to come
    // first: the accepted one leaves a settings file, after which no opening would be a first run.
    for (std::uint64_t free : {DATA_DIRECTORY_SPACE, DATA_DIRECTORY_SPACE + 1}) {
        const bool enough = free > DATA_DIRECTORY_SPACE;
        restart();
        plat::set_free_bytes(free);
        bool refused = false;
        // The same script serves both runs: the last key closes either the refusal or the message
        // about the missing sample.
        keys({key::RET,
              Step::check([&] { refused = screen_has("FitLedger needs 46,000 bytes of free disk space"); }),
              ANY_KEY});
        EXPECT_EQ(open(), enough ? 0 : 101) << free;  // no sample here: a blank chart
        EXPECT_EQ(refused, !enough) << dump();
        EXPECT_EQ(settings_exist(), enough);
    }
    struct stat st {};
    ASSERT_EQ(::stat(charts.c_str(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions: owner only, for the directory
    // and for the settings file.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat("fitledgr.sys", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
