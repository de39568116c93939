// Nothing the user entered is lost: not by a closed terminal, a failed or killed
// save, a read-only directory, a symlinked file, nor a second FitLedger.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "app/program.h"
#include "chart/create.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/manager.h"
#include "chart/model.h"
#include "platform/dos.h"
#include "platform/hangup.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/messages.h"

using plat::Step;
using testing_support::file_bytes;
using testing_support::ProgramTest;
using testing_support::screen_has;

namespace {
// A recovery file of a blank chart given one day: that chart, then the chart
// file it was read from (the base a merge with another machine's changes needs).
constexpr std::size_t KEPT_WITH_ONE_DAY = (928u + 128u) + 928u;

class ChartSafety : public ProgramTest {
  protected:
    std::string chart0() const { return dir->file("CHARTS/FITLEDGR.000"); }
    // A new run of the program on the files as they are, or in an emptied directory.
    void restart() {
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
    }
    void start_afresh() {
        for (const auto& e : std::filesystem::directory_iterator(dir->path()))
            std::filesystem::remove_all(e.path());
        restart();
    }
    // Splash, "P", the first run accepted, message 8: a blank chart, then leave
    // it again (nothing to save) to the main menu.
    void make_blank_chart() {
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY, key::ESC});
    }
    // A blank chart made by a whole run, then its files read and the chart held
    // in memory as the chart menu holds it, for driving the chart functions.
    void hold_blank_chart() {
        make_blank_chart();
        keys({key::ESC, key::RET});
        ASSERT_EQ(run_program(), 0);
        chart::read_settings();
        chart::read_directory();
        chart::current.file_name = chart::chart_file_name(0);
        chart::load_chart();
    }
    // From the main menu into the chart, past its goal display.
    void open_chart() { keys({main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY}); }
    // Then a weight of 150 on the opening day, still on the daily entry screen.
    void enter_weight() { keys({key::RET, daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET}); }
    static Step hang_up() {
        return Step::check([] { plat::record_end_signal(SIGHUP); });
    }
};
}  // namespace

TEST_F(ChartSafety, ClosedTerminalKeepsTheChangedChartBesideItsFile) {
    // Still on the day being edited: its record has not joined the chart yet.
    make_blank_chart();
    open_chart();
    enter_weight();
    keys({hang_up(), key::ESC});
    EXPECT_EQ(run_program(), 128 + SIGHUP);
    auto kept = file_bytes(chart0() + ".unsaved");
    EXPECT_EQ(kept.size(), KEPT_WITH_ONE_DAY) << "the day with its weight, then the chart as it was read";
    EXPECT_EQ(file_bytes(chart0()).size(), 928u) << "the chart itself is untouched";
}

TEST_F(ChartSafety, ClosedTerminalWithNothingChangedLeavesNoRecoveryFile) {
    make_blank_chart();
    open_chart();
    keys({hang_up(), key::ESC});
    EXPECT_EQ(run_program(), 128 + SIGHUP);
    EXPECT_FALSE(plat::file_exists(chart0() + ".unsaved"));
}

TEST_F(ChartSafety, FailedSaveOnLeavingKeepsTheChartOpenUntilASaveSucceeds) {
    make_blank_chart();
    open_chart();
    enter_weight();
    keys({key::ESC, key::ESC, Step::check([] { plat::fail_writes_after(0); }), key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("File write operation failed!")) << plat::screen_dump();
              plat::fail_writes_after(-1);  // space freed
          }),
          ANY_KEY, Step::check([] {
              EXPECT_TRUE(screen_has("- CHART MENU -")) << plat::screen_dump();
              EXPECT_TRUE(chart::current.chart_changed);
              EXPECT_EQ(chart::count_records(chart::current.days), 1) << "the edits are still there";
          }),
          // Leaving again asks again; this time the save succeeds.
          key::ESC, Step::check([] { EXPECT_TRUE(screen_has("Save Changes?")) << plat::screen_dump(); }),
          key::RET, Step::check([] { EXPECT_TRUE(screen_has("P. Personal Charts")) << plat::screen_dump(); }),
          key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(file_bytes(chart0()).size(), 928u + 128u);
}

TEST_F(ChartSafety, NoAfterAFailedSaveLeavesNoChangedFlagForTheNextChart) {
    make_blank_chart();
    open_chart();
    enter_weight();
    keys({key::ESC, key::ESC, Step::check([] { plat::fail_writes_after(0); }), key::RET, ANY_KEY, key::ESC,
          "n", key::RET});
    // Opened again: nothing changed, so leaving goes straight to the main menu.
    open_chart();
    keys({Step::check([] { EXPECT_FALSE(chart::current.chart_changed); }), key::ESC,
          Step::check([] { EXPECT_TRUE(screen_has("P. Personal Charts")) << plat::screen_dump(); }), key::ESC,
          key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(file_bytes(chart0()).size(), 928u);
}

TEST_F(ChartSafety, WritableChartInADirectoryRefusingNewFilesIsSavedInPlace) {
    make_blank_chart();
    open_chart();
    enter_weight();
    keys({key::ESC, Step::check([] { plat::fail_file_calls(plat::FileCall::CreateTemp, EACCES); }), key::ESC,
          key::RET, Step::check([] { EXPECT_TRUE(screen_has("P. Personal Charts")) << plat::screen_dump(); }),
          key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(file_bytes(chart0()).size(), 928u + 128u);
}

TEST_F(ChartSafety, FirstRunWhereNoFileCanBeCreatedEndsInTheFileProblemBox) {
    plat::fail_file_calls(plat::FileCall::CreateTemp, EACCES);
    bool shown = false;
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET,
          Step::check([&] { shown = screen_has("File Problem!"); }), ANY_KEY});
    EXPECT_EQ(run_program(), 1);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(plat::file_exists(dir->file(chart::SETTINGS_FILE)));
}

TEST_F(ChartSafety, SecondFitLedgerOnTheSameDirectoryTouchesNothing) {
    make_blank_chart();
    keys({key::ESC, key::RET});
    ASSERT_EQ(run_program(), 0);
    auto settings_before = file_bytes(dir->file(chart::SETTINGS_FILE));
    auto chart_before = file_bytes(chart0());

    int other = -1;  // another FitLedger's hold on the directory
    ASSERT_EQ(plat::lock_directory(dir->file("CHARTS"), other), plat::LockResult::Taken);
    app::reset_program_state();
    plat::kit_start();
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("Charts in use by another FitLedger.")) << plat::screen_dump();
          }),
          ANY_KEY, Step::check([] { EXPECT_TRUE(screen_has("P. Personal Charts")) << plat::screen_dump(); }),
          key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    plat::unlock_directory(other);
    EXPECT_EQ(file_bytes(dir->file(chart::SETTINGS_FILE)), settings_before);
    EXPECT_EQ(file_bytes(chart0()), chart_before);
}

namespace {
// A chart with a weight kept by a closed terminal, then the program started again.
class Recovery : public ChartSafety {
  protected:
    void SetUp() override {
        ChartSafety::SetUp();
        make_blank_chart();
        open_chart();
        enter_weight();
        keys({hang_up(), key::ESC});
        ASSERT_EQ(run_program(), 128 + SIGHUP);
        plat::clear_end_signal();
        app::reset_program_state();
        plat::kit_start();
        keys({SPLASH_KEY});
        open_chart();
    }
};
}  // namespace

TEST_F(Recovery, YesBringsTheChangesBackStillToBeSaved) {
    keys({Step::check(
              [] { EXPECT_TRUE(screen_has(" Recover unsaved changes? [YES/No] ")) << plat::screen_dump(); }),
          key::RET, Step::check([] {
              EXPECT_TRUE(chart::current.chart_changed);
              EXPECT_EQ(chart::count_records(chart::current.days), 1);
          }),
          key::ESC, key::RET, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(file_bytes(chart0()).size(), 928u + 128u);
    EXPECT_FALSE(plat::file_exists(chart0() + ".unsaved")) << "gone once saved";
}

TEST_F(Recovery, NoRemovesThem) {
    keys({"n", key::RET, Step::check([] {
              EXPECT_FALSE(chart::current.chart_changed);
              EXPECT_EQ(chart::count_records(chart::current.days), 0);
          }),
          key::ESC, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(file_bytes(chart0()).size(), 928u);
    EXPECT_FALSE(plat::file_exists(chart0() + ".unsaved"));
}

TEST_F(ChartSafety, FirstRunKilledAtAnyFileCallLeadsToAFirstRunAgainOrTheWholeSample) {
    namespace fs = std::filesystem;
    auto leftovers = [this] {
        int n = 0;
        for (const std::string& d : {dir->path(), dir->file("CHARTS")}) {
            if (!fs::is_directory(d)) continue;
            for (const auto& e : fs::directory_iterator(d))
                n += e.path().filename().string().find(".tmp") != std::string::npos;
        }
        return n;
    };
    int kills = 0;
    for (int n = 0;; ++n) {
        for (const auto& e : fs::directory_iterator(dir->path())) fs::remove_all(e.path());
        ASSERT_TRUE(testing_support::copy_program_file(chart::SAMPLE_FILE, dir->path()));
        const auto sample = file_bytes(dir->file(chart::SAMPLE_FILE));
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
        plat::kill_at_file_call(n);
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY, key::ESC, key::ESC,
              key::RET});
        bool killed = false;
        try {
            run_program();
        } catch (const plat::ProcessKilled&) {
            killed = true;
        }
        plat::clear_file_faults();
        if (!killed) break;
        ++kills;
        const std::string context = "killed at file call " + std::to_string(n);
        const bool set_up = plat::file_exists(dir->file(chart::SETTINGS_FILE));
        if (set_up) {
            EXPECT_EQ(leftovers(), 0) << context;
        }

        // The next start: the first run again (its proposal taken as it is), or
        // the sample; either way the sample with all its days, listed once.
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
        bool first_run_again = false, settled = false;
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, Step::check([&] {
                  first_run_again = screen_has("Initialize Chart Data Directory");
                  if (first_run_again) headless().add(Step(key::RET));
                  headless().add(Step::check([&] {
                      settled = !screen_has("File Problem!") && !screen_has("Directory exists") &&
                                screen_has("Goal Statements");
                  }));
                  headless().add(Step(ANY_KEY));
              })});
        run_until_script_ends();
        EXPECT_TRUE(settled) << context << "\n" << dump();
        EXPECT_EQ(first_run_again, !set_up) << context;
        auto d = chart::format::decode_directory(file_bytes(dir->file("CHARTS/FITLEDGR.DIR")));
        EXPECT_EQ(d.last_index, 0) << context << ": one chart, listed once";
        EXPECT_EQ(chart::text_of(d.titles[0]), chart::SAMPLE_TITLE) << context;
        EXPECT_EQ(file_bytes(chart0()), sample) << context << ": the sample with all its days";
        EXPECT_EQ(chart::count_records(chart::current.days), 366) << context;
        EXPECT_EQ(chart::format::decode_settings(file_bytes(dir->file(chart::SETTINGS_FILE))).current_chart,
                  0)
            << context;
    }
    EXPECT_GE(kills, 10) << "directory, sample copy, directory, settings";
}

TEST_F(ChartSafety, ANewChartWaitsWhenTheChartHeldCannotBeSaved) {
    hold_blank_chart();
    chart::current.days[10] = std::make_unique<chart::DayEntry>();
    chart::current.days[10]->day = 10;
    chart::current.chart_changed = true;
    plat::fail_writes_after(0);
    keys({key::RET, ANY_KEY});  // "Save Changes?" yes; message 12
    EXPECT_FALSE(chart::create_chart("Another", 1992));
    EXPECT_NE(chart::current.days[10], nullptr) << "the edits are kept";
    EXPECT_TRUE(chart::current.chart_changed);
    EXPECT_EQ(chart::directory.last_index, 0) << "no chart was added";
    EXPECT_EQ(chart::current.file_name, chart::chart_file_name(0));
}

namespace {
// A place the user can be in with a changed chart: the keys from the chart menu,
// and a text that shows the place was reached.
struct DeepPlace {
    const char* name;
    std::vector<plat::Step> keys;
    const char* shown;
};
}  // namespace

TEST_F(ChartSafety, ClosedTerminalInAnyDialogKeepsTheChangedChart) {
    namespace fs = std::filesystem;
    const std::vector<DeepPlace> places = {
        {"options menu", {chart_menu::OPTIONS_ITEM, key::RET}, "The Current Settings"},
        {"create dialog title",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::CREATE_ITEM, key::RET, "New one"},
         "Create Personal Chart"},
        {"rename form",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::RENAME_ITEM, key::RET, key::RET},
         "Rename Chart"},
        {"select list",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::CHANGE_CURRENT_ITEM, key::RET},
         "Select Current Chart"},
        {"delete question",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::DELETE_ITEM, key::RET, key::RET},
         "Ok to Delete Personal Chart?"},
        {"make data directory",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::MAKE_DATA_DIRECTORY_ITEM, key::RET},
         "Define New Data Directory"},
        {"change data path",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::CHANGE_DATA_PATH_ITEM, key::RET},
         "Change Chart Data Path"},
        {"password editor",
         {chart_menu::MANAGER_ITEM, key::RET, manager_menu::DEFINE_PASSWORD_ITEM, key::RET},
         "Password"},
        {"review list",
         {chart_menu::REVIEW_ITEM, key::RET, review_menu::DAILY_ACTIVITIES_ITEM, key::RET},
         "Average Physical Activity Level"},
        {"goal weight editor",
         {chart_menu::GOALS_ITEM, key::RET, goals_menu::GOAL_WEIGHT_ITEM, key::RET},
         "Goal"},
        {"strategies editor",
         {chart_menu::GOALS_ITEM, key::RET, goals_menu::STRATEGIES_ITEM, key::RET},
         "Strateg"},
        {"goal statement editor",
         {chart_menu::GOALS_ITEM, key::RET, goals_menu::GOAL_STATEMENT_ITEM, key::RET},
         "Goal"},
        {"report months", {chart_menu::WEIGHT_REPORT_ITEM, key::RET}, "Select Month(s) To Report."},
        {"report months accepted",
         {chart_menu::WEIGHT_REPORT_ITEM, key::RET, key::RET, key::RET},
         "Press ENTER to Accept"},
        {"report destination",
         {chart_menu::WEIGHT_REPORT_ITEM, key::RET, key::RET, key::RET, key::RET},
         "Destination?"},
        {"report pause",
         {chart_menu::WEIGHT_REPORT_ITEM, key::RET, key::RET, key::RET, key::RET, key::RET},
         "Press Any Key to Continue"},
        {"print what next",
         {chart_menu::WEIGHT_REPORT_ITEM, key::RET, key::RET, key::RET, key::RET, key::DOWN, key::RET},
         "What's next?"},
        {"printing, the printer busy",
         {Step::check([] { printer().status_byte = plat::PRN_BUSY; }), chart_menu::WEIGHT_REPORT_ITEM,
          key::RET, key::RET, key::RET, key::RET, key::DOWN, key::RET, key::RET},
         "Printing"},
        {"views menu", {chart_menu::PLOT_ITEM, key::RET}, "35 Day Sliding View"},
        {"sliding view",
         {chart_menu::PLOT_ITEM, key::RET, views_menu::SLIDING_VIEW_ITEM, key::RET},
         "Year's High"},
        {"detailed days", {chart_menu::PLOT_ITEM, key::RET, views_menu::DETAILED_DAYS_ITEM, key::RET}, ""},
        {"big picture", {chart_menu::PLOT_ITEM, key::RET, views_menu::BIG_PICTURE_ITEM, key::RET}, ""},
    };
    for (const DeepPlace& p : places) {
        for (const auto& e : fs::directory_iterator(dir->path())) fs::remove_all(e.path());
        headless().reset();
        plat::clear_end_signal();
        app::reset_program_state();
        plat::kit_start();
        printer().reset();
        make_blank_chart();
        open_chart();
        enter_weight();
        keys({key::ESC});
        for (const plat::Step& s : p.keys) headless().add(s);
        bool reached = false;
        keys({Step::check([&] { reached = screen_has(p.shown); }), hang_up(), key::ESC});
        EXPECT_EQ(run_program(), 128 + SIGHUP) << p.name;
        EXPECT_TRUE(reached) << p.name << "\n" << dump();
        EXPECT_EQ(file_bytes(chart0() + ".unsaved").size(), KEPT_WITH_ONE_DAY) << p.name;
        EXPECT_EQ(file_bytes(chart0()).size(), 928u) << p.name;
        for (const auto& e : fs::directory_iterator(dir->file("CHARTS")))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << p.name;
    }
}

TEST_F(ChartSafety, ProgramEndingAnyOtherWayKeepsTheChangedChart) {
    // A closed window whose input ends before its signal comes, and the file
    // problem box that ends the program (here over a chart being edited).
    struct Ending {
        const char* name;
        std::function<void()> end;
        int code;  // -1: the fault passes on to the terminal layer
    };
    const Ending endings[] = {
        {"input ended", [] { throw std::runtime_error("the terminal's keyboard input has ended"); }, -1},
        {"file problem", [] { ui::file_problem("FITLEDGR.SYS"); }, 1},
    };
    for (const Ending& e : endings) {
        start_afresh();
        make_blank_chart();
        open_chart();
        enter_weight();
        keys({Step::check(e.end), ANY_KEY});
        if (e.code < 0) EXPECT_THROW(run_program(), std::runtime_error) << e.name;
        else EXPECT_EQ(run_program(), e.code) << e.name;
        EXPECT_EQ(file_bytes(chart0() + ".unsaved").size(), KEPT_WITH_ONE_DAY) << e.name;
        EXPECT_EQ(file_bytes(chart0()).size(), 928u) << e.name;
    }
}

TEST(EndSignal, ARepeatAtOnceIsPartOfTheFirst) {
    // A window closed under bash: bash's SIGHUP, then the kernel's as bash ends.
    // The second must not end the program before it has kept the chart.
    plat::clear_end_signal();
    EXPECT_TRUE(plat::record_end_signal(SIGHUP));
    EXPECT_TRUE(plat::record_end_signal(SIGHUP)) << "left to the key wait";
    EXPECT_TRUE(plat::record_end_signal(SIGTERM));
    EXPECT_EQ(plat::end_signal(), SIGHUP) << "the first one ends the program";
    plat::clear_end_signal();
}

namespace {
// A chart made on a full disk (message 12), so only memory holds it.
class UnwrittenChart : public ChartSafety {
  protected:
    void SetUp() override {
        ChartSafety::SetUp();
        hold_blank_chart();
        plat::fail_writes_after(0);
        keys({ANY_KEY});
        ASSERT_TRUE(chart::create_chart("Second", 1992));
        plat::fail_writes_after(-1);
        ASSERT_FALSE(plat::file_exists(chart::chart_file_name(1)));
    }
    // Every chart the directory file lists has its file.
    static void expect_listed_charts_exist() {
        auto on_disk = chart::format::decode_directory(file_bytes(chart::directory_file_name()));
        for (int n = 0; n <= on_disk.last_index; ++n)
            EXPECT_TRUE(plat::file_exists(chart::chart_file_name(n))) << "chart " << n << " is listed";
    }
};
}  // namespace

TEST_F(UnwrittenChart, SettingsNamingItOpenTheFirstChartNextTime) {
    // The options saved meanwhile: the settings name a chart with no file and
    // no listing.
    ASSERT_TRUE(chart::write_settings());
    headless().reset();
    app::reset_program_state();
    plat::kit_start();
    bool problem = true;
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, Step::check([&] {
              problem = screen_has("File Problem!");
              EXPECT_TRUE(screen_has("- CHART MENU -")) << plat::screen_dump();
              EXPECT_EQ(chart::current.file_name, chart::chart_file_name(0));
          }),
          key::ESC, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(problem);
}

TEST_F(UnwrittenChart, AnotherDirectoryWriteLeavesItOutUntilItsFirstSave) {
    // A rename of chart 0 meanwhile writes the directory.
    chart::set_text(chart::directory.titles[0], "Renamed");
    ASSERT_TRUE(chart::write_directory());
    chart::ChartDirectory on_disk = chart::format::decode_directory(file_bytes(chart::directory_file_name()));
    EXPECT_EQ(on_disk.last_index, 0);
    EXPECT_EQ(chart::text_of(on_disk.titles[0]), "Renamed");
    EXPECT_EQ(chart::directory.last_index, 1) << "still listed in memory, to be saved";
    // Its first save that succeeds lists it.
    chart::save_chart(false);
    on_disk = chart::format::decode_directory(file_bytes(chart::directory_file_name()));
    EXPECT_EQ(on_disk.last_index, 1);
    EXPECT_EQ(chart::text_of(on_disk.titles[1]), "Second");
}

TEST_F(ChartSafety, TheDirectoryHeldSpeltAnotherWayIsNotAnotherFitLedgers) {
    make_blank_chart();
    keys({key::ESC, key::RET});
    ASSERT_EQ(run_program(), 0);
    chart::read_settings();
    ASSERT_TRUE(chart::lock_data_directory());
    namespace fs = std::filesystem;
    fs::create_directory_symlink(dir->file("CHARTS"), dir->file("linked"));
    for (const std::string& other : {dir->file("CHARTS/"), dir->file("linked")}) {
        chart::set_text(chart::settings.data_path, other);
        EXPECT_TRUE(chart::lock_data_directory()) << other;
        EXPECT_FALSE(screen_has("Charts in use by another FitLedger.")) << other;
    }
    // Another FitLedger still finds it held.
    int fd = -1;
    EXPECT_EQ(plat::lock_directory(dir->file("CHARTS"), fd), plat::LockResult::Busy);
    chart::unlock_data_directory();
}

TEST_F(UnwrittenChart, NoToSavingItThenAnotherNewChartTakesItsNumber) {
    keys({"n", key::RET});  // "Save Changes?" for the unwritten one: no
    ASSERT_TRUE(chart::create_chart("Third", 1992));
    EXPECT_EQ(chart::current.file_name, chart::chart_file_name(1));
    EXPECT_EQ(chart::directory.last_index, 1);
    expect_listed_charts_exist();
}

TEST_F(UnwrittenChart, NoToSavingItThenAnotherChartSelectedAndRenamed) {
    // Select chart 0 ("Save Changes?" no), then rename it: the directory written
    // must not list the chart that never reached the disk.
    keys({key::RET, "n", key::RET, ANY_KEY});
    EXPECT_EQ(chart::select_chart(), 1);
    EXPECT_EQ(chart::directory.last_index, 0);
    chart::set_text(chart::directory.titles[0], "Renamed");
    ASSERT_TRUE(chart::write_directory());
    expect_listed_charts_exist();
}

TEST_F(UnwrittenChart, NoToSavingItWhileItStaysCurrentKeepsItUnlisted) {
    keys({"n", key::RET});
    chart::save_if_changed();
    chart::current.chart_changed = true;    // "Save Current" said no; more edits follow
    ASSERT_TRUE(chart::write_directory());  // a rename meanwhile
    expect_listed_charts_exist();
    chart::save_chart(false);  // saved at last: listed now
    auto on_disk = chart::format::decode_directory(file_bytes(chart::directory_file_name()));
    EXPECT_EQ(on_disk.last_index, 1);
}

namespace {
// What a file of the program may be found replaced by: a pipe, or a sparse
// file of 4 GiB. `make` puts it at a path.
struct NoChart {
    const char* name;
    void (*make)(const std::string& path);
};
void make_fifo(const std::string& path) {
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
void make_sparse(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::resize_file((std::ofstream(path), path), std::uintmax_t{4} << 30);
}
constexpr NoChart NO_CHARTS[] = {{"a FIFO", &make_fifo}, {"a 4 GiB sparse file", &make_sparse}};

std::uintmax_t size_or_kind(const std::string& path) {
    namespace fs = std::filesystem;
    return fs::is_regular_file(path) ? fs::file_size(path)
                                     : static_cast<std::uintmax_t>(fs::status(path).type());
}
}  // namespace

TEST_F(ChartSafety, ARecoveryFileThatCannotBeAChartIsReportedAndLeftAlone) {
    for (const NoChart& bad : NO_CHARTS) {
        start_afresh();
        make_blank_chart();
        keys({key::ESC, key::RET});
        ASSERT_EQ(run_program(), 0) << bad.name;
        const std::string kept = chart0() + ".unsaved";
        bad.make(kept);
        const auto before = size_or_kind(kept);
        const auto chart_before = file_bytes(chart0());
        restart();
        bool reported = false, offered = true;
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, Step::check([&] {
                  reported = screen_has("File read operation failed!");
                  offered = screen_has("Recover unsaved changes?");
              }),
              " ", Step::check([&] { offered = offered || screen_has("Recover unsaved changes?"); }),
              key::ESC, key::ESC, key::RET});
        EXPECT_EQ(run_program(), 0) << bad.name;
        EXPECT_TRUE(reported) << bad.name;
        EXPECT_FALSE(offered) << bad.name;
        EXPECT_EQ(size_or_kind(kept), before) << bad.name << ": left as it was";
        EXPECT_EQ(file_bytes(chart0()), chart_before) << bad.name;
    }
}

TEST_F(ChartSafety, FilesLargerThanTheirFormatOrNotRegularAreDamagedAndLeftAlone) {
    struct Case {
        const char* file;
        const NoChart& bad;
        const char* shown;
        int code;
    } cases[] = {
        {"CHARTS/FITLEDGR.000", NO_CHARTS[0], "File Problem!", 1},
        {"fitledgr.sys", NO_CHARTS[0], "File Problem!", 1},
        {"CHARTS/FITLEDGR.DIR", NO_CHARTS[0], "File Problem!", 1},
        // Read as far as a chart (a directory, settings) goes, no further: here
        // zeros, so the settings name no Data Directory.
        {"CHARTS/FITLEDGR.000", NO_CHARTS[1], "File read operation failed!", 0},
        {"fitledgr.sys", NO_CHARTS[1], "File read operation failed!", 1},
        {"CHARTS/FITLEDGR.DIR", NO_CHARTS[1], "File read operation failed!", 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + " as " + c.bad.name;
        start_afresh();
        make_blank_chart();
        keys({key::ESC, key::RET});
        ASSERT_EQ(run_program(), 0) << what;
        c.bad.make(dir->file(c.file));
        const auto before = size_or_kind(dir->file(c.file));
        restart();
        bool shown = false;
        // The box, then whatever follows (a File Problem box ends the program;
        // a zeroed settings record names no Data Directory), then out.
        keys({"x", "P", key::RET, Step::check([&] { shown = screen_has(c.shown); }), " ", " ", key::ESC,
              key::ESC, key::ESC, key::RET});
        int code = -1;
        try {
            code = run_program();
        } catch (const plat::KeysExhausted&) {}
        EXPECT_TRUE(shown) << what << "\n" << dump();
        EXPECT_EQ(code, c.code) << what;
        EXPECT_EQ(size_or_kind(dir->file(c.file)), before) << what << ": nothing written";
    }
}
