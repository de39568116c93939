// The settings, directory and chart files on disk: round trips, the save offer,
// failed writes that keep the old file, damaged and unopenable files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "exercise/catalogue.h"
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
using testing_support::STATUS_ROW;
using testing_support::TempDir;

namespace {
// The temporary stream is closed at the end of the statement, so the bytes are on file before the
// caller loads them. Opening it this way replaces the earlier contents.
void write_bytes(const std::string& path, const format::Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Gives each test a temporary directory with a data directory inside it, and points the settings
// and the Current Chart's file name there. The tests then save and load through the same globals
// the program uses.
class ChartFiles : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        reset_chart_state();
        dir = std::make_unique<TempDir>();
        data = dir->file("Charts");  // mixed case stays as typed
        std::filesystem::create_directory(data);
        set_text(settings.data_path, data);
        // Built from settings.data_path, so the path has to be set first. A test that changes the
        // path later must build this name again.
        current.file_name = chart_file_name(0);
    }
    void TearDown() override {
        dir.reset();
        reset_chart_state();
        HeadlessTest::TearDown();
    }
    // Hangs a fresh record on the day, replacing one already there, and returns it so that the
    // caller can fill in more. The header's day_count is not touched; saving brings it up to date.
    // The reference is good until that day is replaced or released.
    DayEntry& hang(int day, std::uint16_t lb) {
        current.days[day] = std::make_unique<DayEntry>();
        current.days[day]->day = static_cast<std::int16_t>(day);
        current.days[day]->weight_lb = lb;
        return *current.days[day];
    }
    // Runs `fn` and returns the exit code it ended the program with (-1: none).
    template <class F>
    int exit_code_of(F fn) {
        try {
            fn();
        } catch (const ui::ProgramExit& e) {
            return e.code;
        }
        return -1;
    }
    std::unique_ptr<TempDir> dir;
    std::string data;
};
}  // namespace

TEST_F(ChartFiles, FileNamesJoinTheDataPathWithASlash) {
    EXPECT_EQ(directory_file_name(), data + "/FITLEDGR.DIR");
    EXPECT_EQ(chart_file_name(0), data + "/FITLEDGR.000");
    EXPECT_EQ(chart_file_name(19), data + "/FITLEDGR.019");
    // A path that already ends in a slash gets no second one.
    set_text(settings.data_path, "/");
    EXPECT_EQ(chart_file_name(7), "/FITLEDGR.007");
    EXPECT_EQ(join_path("a/", "b"), "a/b");
}

TEST_F(ChartFiles, SaveAndLoadRoundTrip) {
    setup_new_chart("Round trip", 1992);
    set_text(current.goals.long_goal_1, std::string(50, 'G'));
    set_text(current.goals.plan_1, std::string(35, 'p'));
    set_text(current.strategies[2], "3. Hill repeats");
    current.header.goal_lb = 150;
    // Hung out of day order, with the last day of a leap year among them, to reach the top of the
    // day table.
    hang(200, 160).activity = 3;
    hang(3, 170);
    set_text(hang(366, 0).note, "Last day of a leap year");
    current.chart_changed = true;
    save_chart(false);
    EXPECT_FALSE(current.chart_changed);
    EXPECT_EQ(current.header.day_count, 3);
    format::Bytes saved = file_bytes(current.file_name);
    // 928 bytes of header, goals and strategies, then 128 for each record: 928 + 384 = 1312.
    EXPECT_EQ(saved.size(), 928u + 3 * 128);
    EXPECT_EQ(saved, format::encode_chart(current.header, current.goals, current.strategies, current.days));

    // Memory is emptied so that what is checked after the load must have come from the file.
    release_days();
    current.header = ChartHeader{};
    clear_goal_texts();
    hang(50, 99);  // records held before loading are released
    load_chart();
    EXPECT_EQ(current.header.year, 1992);
    EXPECT_EQ(current.header.goal_lb, 150);
    EXPECT_EQ(current.header.day_count, 3);
    EXPECT_EQ(count_records(current.days), 3);
    EXPECT_FALSE(current.days[50]);
    EXPECT_EQ(current.days[200]->activity, 3);
    EXPECT_EQ(text_of(current.days[366]->note), "Last day of a leap year");
    EXPECT_EQ(text_of(current.goals.long_goal_1), std::string(50, 'G'));
    // 35 characters went in and 34 come back, because the slot in the file is 34 bytes wide.
    EXPECT_EQ(text_of(current.goals.plan_1), std::string(34, 'p'));
    EXPECT_EQ(text_of(current.strategies[2]), "3. Hill repeats");
    // No Personal Option defined: the units text is reset.
    EXPECT_EQ(text_of(current.header.po_units), "Ex Units ");
    // Saving what was loaded gives the same size, so no record was lost or doubled on the way, and
    // the stray day 50 did not reach the file.
    save_chart(false);
    EXPECT_EQ(file_bytes(current.file_name).size(), saved.size());
}

TEST_F(ChartFiles, DecliningTheSaveOfferClearsTheFlagAndWritesNothing) {
    setup_new_chart("Declined", 1992);
    current.chart_changed = true;
    // Moves to the "no" choice and takes it.
    keys({confirm_menu::NO_ITEM, key::RET});
    save_if_changed();
    EXPECT_FALSE(current.chart_changed);
    EXPECT_FALSE(plat::file_exists(current.file_name));
    save_if_changed();  // nothing changed: no question (the script is empty)

    current.chart_changed = true;
    keys({key::RET});  // "Y. yes" is the first choice
    save_if_changed();
    EXPECT_FALSE(current.chart_changed);
    // The chart has no days, so the file is the fixed 928 bytes alone.
    EXPECT_EQ(file_bytes(current.file_name).size(), 928u);
}

TEST_F(ChartFiles, FailedSaveKeepsTheOldFileAndShowsMessage12) {
    setup_new_chart("Kept", 1992);
    hang(10, 160);
    save_chart(false);
    format::Bytes before = file_bytes(current.file_name);

    // These two days exist only in memory, so a file that was touched by the failed save would
    // differ from the bytes kept above.
    hang(11, 161);
    hang(12, 162);
    // Also unflagged, as a new chart's first save is: the chart is only in memory.
    for (bool changed : {true, false}) {
        current.chart_changed = changed;
        // Makes the very next write fail. It is set again for each pass.
        plat::fail_writes_after(0);
        bool shown = false, busy_bright = false;
        // The check runs while the message waits for its key, which is the moment to look at the
        // screen; ANY_KEY then dismisses it.
        keys({Step::check([&] {
                  shown = screen_has("File write operation failed!");
                  busy_bright = plat::screen_text(STATUS_ROW, 4, 24) == " Busy bit shuffling ... " &&
                                plat::attr_at(STATUS_ROW, 4) == ui::colours.alert;  // stage 3
              }),
              ANY_KEY});
        save_chart(false);
        EXPECT_TRUE(shown) << dump();
        EXPECT_TRUE(busy_bright) << dump();
        EXPECT_EQ(file_bytes(current.file_name), before);
        // Holds also for the pass that began with the flag false. With the flag raised,
        // save_if_changed will still offer to save.
        EXPECT_TRUE(current.chart_changed) << "the changes are still only in memory";
    }
    // Counts the entries of the data directory: the one chart file and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 1)
        << "no temporary file is left behind";
}

// Days 1 to 366 make a file of 928 + 46848 = 47776 bytes, yet one permitted write is enough for
// it. A saver that wrote header and records separately would fail here.
TEST_F(ChartFiles, ASaveIsOneWholeFileWrite) {
    setup_new_chart("Whole", 1992);
    for (int d = 1; d <= 366; ++d) hang(d, 150);
    plat::fail_writes_after(1);  // the first write succeeds, the second fails
    save_chart(false);
    EXPECT_EQ(file_bytes(current.file_name).size(), 928u + 366 * 128);
    keys({ANY_KEY});
    // A write that fails is shown to the user and then returned as false; it does not end the
    // program.
    EXPECT_FALSE(write_settings());
}

TEST_F(ChartFiles, SettingsAndDirectoryRoundTrip) {
    settings.current_chart = 2;
    settings.date_intl = 1;
    settings.chart_default_day = -1;
    ASSERT_TRUE(write_settings());
    // The settings file lies in the working directory, outside the data directory, whose path is
    // one of the values it holds.
    EXPECT_EQ(file_bytes(dir->file("fitledgr.sys")), format::encode_settings(settings));
    EXPECT_TRUE(settings_exist());
    // Fresh values replace the written ones, so the next checks see only what was read back.
    settings = SystemSettings{};
    read_settings();
    EXPECT_EQ(settings.current_chart, 2);
    EXPECT_EQ(settings.chart_default_day, -1);
    EXPECT_EQ(text_of(settings.data_path), data);

    set_text(directory.titles[0], "First");
    set_text(directory.titles[1], "Second");
    directory.last_index = 1;
    ASSERT_TRUE(write_directory());
    directory = ChartDirectory{};
    read_directory();
    EXPECT_EQ(text_of(directory.titles[1]), "Second");
    EXPECT_EQ(directory.last_index, 1);

    ASSERT_TRUE(reset_directory());
    format::Bytes b = file_bytes(data + "/FITLEDGR.DIR");
    // 20 titles of 28 bytes and a 16-bit last index: 560 + 2 = 562. A reset directory stores -1
    // there, hence the two 0xFF bytes.
    ASSERT_EQ(b.size(), 562u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b[28 * i], 0) << i;
    EXPECT_EQ(b[560], 0xFF);
    EXPECT_EQ(b[561], 0xFF);
}

TEST_F(ChartFiles, ShortChartFileIsReportedOnceAndReadAsFarAsItGoes) {
    setup_new_chart("Short", 1992);
    hang(1, 150);
    hang(2, 151);
    hang(3, 152);
    save_chart(false);
    format::Bytes b = file_bytes(current.file_name);
    // Cuts the file five bytes into its third record while the header still promises three.
    b.resize(928 + 2 * 128 + 5);
    write_bytes(current.file_name, b);
    int shown = 0;
    keys({Step::check([&] { shown += screen_has("File read operation failed!"); }), ANY_KEY});
    load_chart();
    EXPECT_EQ(shown, 1) << dump();
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(current.days[1] && current.days[2]);
    // Whatever becomes of the cut record, the header must agree with the records in memory.
    EXPECT_EQ(current.header.day_count, count_records(current.days));
}

TEST_F(ChartFiles, LoadSkipsImpossibleDaysAndSetsTheYearFields) {
    setup_new_chart("Damaged", 1992);
    hang(5, 150);
    hang(6, 151);
    save_chart(false);
    format::Bytes b = file_bytes(current.file_name);
    b[70] = 0;    // leap_year
    // With a high byte of 1 this reads as 256 + 109 = 365, a believable length but the wrong one
    // for 1992. The loader must work it out from the year.
    b[72] = 109;  // days_in_year
    // Both bytes of the little-endian day are cleared. Days start at 1, so this record has no
    // place in the table and is skipped, while the one after it is still read.
    b[928] = 0;   // first record's day: 0
    b[929] = 0;
    write_bytes(current.file_name, b);
    keys({ANY_KEY});
    load_chart();
    EXPECT_EQ(current.header.days_in_year, 366);
    EXPECT_EQ(current.header.leap_year, 1);
    EXPECT_EQ(count_records(current.days), 1);
    EXPECT_EQ(current.header.day_count, 1);
    EXPECT_TRUE(current.days[6]);
}

TEST_F(ChartFiles, MissingFilesEndTheProgramThroughTheFileProblemBox) {
    std::string name;
    // The name is read in a field of 40 columns, so the path is cut to 40 characters for the
    // comparison.
    keys({Step::check([&] { name = plat::screen_text(10, 23, 40); }), ANY_KEY});
    // A missing file is not returned as an error: once the box is dismissed, ProgramExit carries
    // code 1 out of the loader.
    EXPECT_EQ(exit_code_of([] { load_chart(); }), 1);
    EXPECT_EQ(name, current.file_name.substr(0, 40)) << dump();

    keys({ANY_KEY});
    EXPECT_EQ(exit_code_of([] { read_settings(); }), 1);
    keys({ANY_KEY});
    EXPECT_EQ(exit_code_of([] { read_directory(); }), 1);
    // A Data Directory that has gone: its files cannot be created.
    set_text(settings.data_path, data + "/gone");
    keys({ANY_KEY});
    EXPECT_EQ(exit_code_of([] { write_directory(); }), 1);
    // The chart saver shows its busy box first; the problem box comes over it.
    current.file_name = chart_file_name(0);
    bool busy = false;
    keys({Step::check([&] { busy = plat::screen_text(STATUS_ROW, 4, 24) == " Busy bit shuffling ... "; }),
          ANY_KEY});
    EXPECT_EQ(exit_code_of([] { save_chart(false); }), 1);
    EXPECT_TRUE(busy);
}

TEST_F(ChartFiles, ReadOnlyOrUnreadableChartCannotBeOpened) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    setup_new_chart("Locked", 1992);
    save_chart(false);
    // Mode 0444 allows reading only and 0200 writing only. Both are refused, so loading a chart
    // needs both rights to its file.
    for (mode_t mode : {0444, 0200}) {
        ::chmod(current.file_name.c_str(), mode);
        keys({ANY_KEY});
        EXPECT_EQ(exit_code_of([] { load_chart(); }), 1) << std::oct << mode;
        // The load ended through ProgramExit, so the kit is started again before the next mode
        // uses the screen.
        plat::kit_start();
    }
}
