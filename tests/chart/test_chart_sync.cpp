// Two machines on one Data Directory in a synchronised folder: while this
// program holds a chart, the other machine's saves reach the files (written
// here by the project's own chart writer, as the sync tool would bring them),
// and nothing either machine did is lost.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/merge.h"
#include "chart/model.h"
#include "chart/sync.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "platform/dos.h"
#include "platform/hangup.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"

using plat::Step;
using testing_support::file_bytes;
using testing_support::ProgramTest;
using testing_support::screen_has;
namespace daily_screen = testing_support::daily_screen;
namespace fmt = chart::format;
namespace merge = chart::merge;

namespace {
// Days are numbered from 1 within the year: the eleven months before December of leap year 1992
// hold 335 days, so the 19th is 335 + 19 = 354. The same number indexes the days array.
constexpr int TODAY = 354;      // 19 December 1992, the test clock's day
constexpr int YESTERDAY = 353;  // 18 December
// The name a side file kept at the test clock's time gets beside chart n.
std::string side_name(int n) {
    // For chart 0 this gives FITLEDGR.000.theirs-19921219-090000.csv. The date and time are
    // written out here, so they have to match the test clock; if that clock moves, the tests that
    // look for this name fail.
    char name[64];
    std::snprintf(name, sizeof name, "FITLEDGR.%03d.theirs-19921219-090000.csv", n);
    return name;
}

// Three views of a chart are kept apart here. The disk_ helpers decode the files afresh on each
// call, held_weight looks at the chart in memory, and the other_machine helpers change the files
// behind the running program's back. A Step::check placed among the keys decides when such a
// change happens, and most of the tests depend on that moment.
class ChartSync : public ProgramTest {
  protected:
    // The Data Directory CHARTS with one 1992 chart per title, chart
    // `current_no` current: as any FitLedger leaves them.
    void make_charts(const std::vector<std::string>& titles, int current_no) {
        std::filesystem::create_directory(charts());
        chart::SystemSettings s;
        s.current_chart = static_cast<std::int16_t>(current_no);
        chart::set_text(s.data_path, charts());
        // An ASSERT in a helper leaves the helper and not the test that called it. After a failed
        // write here the test still runs on, so the first failure reported is the one to look at.
        ASSERT_TRUE(plat::write_file_atomic(dir->file(chart::SETTINGS_FILE), fmt::encode_settings(s)));
        chart::ChartDirectory d;
        for (const std::string& t : titles) {
            // The index is raised before it is used, so the first title lands in slot 0 and
            // last_index ends as the number of the last chart. Three titles give 2.
            chart::set_text(d.titles[static_cast<std::size_t>(++d.last_index)], t);
            merge::ChartImage c;
            c.header.year = 1992;
            // The year is set first because set_year_fields is given nothing but the header to
            // work from.
            chart::set_year_fields(c.header);
            chart::set_text(c.header.title, t);
            c.header.show_goals = 1;
            for (int i = 0; i < chart::STRATEGY_COUNT; ++i)
                chart::set_text(c.strategies[i], chart::DEFAULT_STRATEGIES[i]);
            ASSERT_TRUE(plat::write_file_atomic(chart_file(d.last_index), merge::encode_image(c)));
        }
        // The directory is written after the chart files, so each chart it lists has its file by
        // then.
        write_directory(d);
    }
    void write_directory(const chart::ChartDirectory& d) {
        ASSERT_TRUE(plat::write_file_atomic(charts() + "/FITLEDGR.DIR", fmt::encode_directory(d)));
    }
    chart::ChartDirectory disk_directory() const {
        return fmt::decode_directory(file_bytes(charts() + "/FITLEDGR.DIR"));
    }
    // last_index is the last chart in use, not a count, hence the <= in the loop. A directory with
    // last_index -1 gives an empty list.
    std::vector<std::string> disk_titles() const {
        chart::ChartDirectory d = disk_directory();
        std::vector<std::string> t;
        for (int i = 0; i <= d.last_index; ++i) t.push_back(chart::text_of(d.titles[i]));
        return t;
    }
    merge::ChartImage disk_chart(int n) const { return merge::decode_image(file_bytes(chart_file(n))); }
    int disk_current() const {
        return fmt::decode_settings(file_bytes(dir->file(chart::SETTINGS_FILE))).current_chart;
    }
    // The other machine saves chart n: its file as it stands, changed.
    void other_machine(int n, const std::function<void(merge::ChartImage&)>& change) {
        // The change is applied to what is on disk at this moment, not to what the program read
        // earlier. That makes it a save the running program has not seen.
        merge::ChartImage c = disk_chart(n);
        change(c);
        ASSERT_TRUE(plat::write_file_atomic(chart_file(n), merge::encode_image(c)));
    }
    // ... and deletes chart n as its manager does: the charts above move down.
    void other_machine_deletes(int n) {
        chart::ChartDirectory d = disk_directory();
        std::filesystem::remove(chart_file(n));
        // Going upwards, each rename goes to a number just freed. With A, B, C and n = 0, file 0
        // is removed, B moves from 1 to 0 and C from 2 to 1, and last_index drops from 2 to 1.
        // When n is the last chart the loop does nothing. The settings are not touched, so their
        // current chart keeps its old number.
        for (int i = n; i < d.last_index; ++i) {
            ASSERT_TRUE(plat::rename_file(chart_file(i + 1), chart_file(i)));
            d.titles[static_cast<std::size_t>(i)] = d.titles[static_cast<std::size_t>(i + 1)];
        }
        --d.last_index;
        write_directory(d);
    }
    // Puts a new record in the day's slot, replacing whatever was there. The slot, the day field
    // and the month and day of the month must agree, so they are all derived from the one number;
    // the kilograms likewise come from the pounds. The year is fixed at 1992, as in make_charts.
    static void weigh(merge::ChartImage& c, int day, int lb) {
        auto d = std::make_unique<chart::DayEntry>();
        d->day = static_cast<std::int16_t>(day);
        chart::day_to_date(day, 1992, d->month, d->mday);
        d->weight_lb = static_cast<std::uint16_t>(lb);
        d->weight_kg = static_cast<float>(lb * chart::KG_PER_LB);
        c.days[static_cast<std::size_t>(day)] = std::move(d);
    }
    // Gives -1 for a day without a record, which keeps it apart from a day that has a record but a
    // weight of 0.
    static int weight_on(const merge::ChartImage& c, int day) {
        const chart::DayEntry* d = c.days[static_cast<std::size_t>(day)].get();
        return d ? d->weight_lb : -1;
    }
    // The counterpart of weight_on for the chart in memory, so a test can tell what was merged
    // into the running program from what reached the file.
    static int held_weight(int day) {
        const chart::DayEntry* d = chart::current.days[static_cast<std::size_t>(day)].get();
        return d ? d->weight_lb : -1;
    }
    // Splash, P, the goal display: the chart menu.
    void open_chart() { keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY}); }
    // A weight on the opening day (19 December), still on the daily entry screen.
    void enter_weight(const char* lb) {
        keys({chart_menu::DAILY_ENTRY_ITEM, key::RET, daily_menu::WEIGHT_ITEM, key::RET, lb, key::RET});
    }
    // "1. Save Current", "Save Changes?" yes.
    void save_current() {
        // Starts from the chart menu and ends with the manager menu still open, so callers send an
        // ESC before anything else. The last RET answers the question, which means the chart must
        // have changes. A merge that finds a day changed on both sides shows a box after this, and
        // that box needs a key of its own.
        keys({chart_menu::MANAGER_ITEM, key::RET, manager_menu::SAVE_CURRENT_ITEM, key::RET, key::RET});
    }
    // From the chart menu to the end of the program, nothing left to save.
    void leave() { keys({key::ESC, key::ESC, key::RET}); }
    // Seven columns hold a three-digit weight with its unit, as in "150 lbs".
    static std::string weight_shown() {
        return plat::screen_text(daily_screen::WEIGHT_ROW, daily_screen::VALUES_COL, 7);
    }
    // The files of CHARTS whose names hold `part`.
    std::vector<std::string> files_with(const std::string& part) const {
        // Directory order is unspecified, so compare the result with a list of names only where at
        // most one match is expected; otherwise compare its size or sort it first.
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(charts()))
            if (e.path().filename().string().find(part) != std::string::npos)
                found.push_back(e.path().filename().string());
        return found;
    }
    // The bytes are taken as they are, so the carriage returns stay in the text and a test can
    // search for "\r\n" before a row.
    std::string text_of_file(const std::string& name) const {
        auto b = file_bytes(charts() + "/" + name);
        return std::string(b.begin(), b.end());
    }
    // The signal is recorded, not raised. The program acts on it when it next waits for a key,
    // which is why the tests send one more key after this step. The exit code is then 128 +
    // SIGHUP, that is 129.
    static Step hang_up() {
        return Step::check([] { plat::record_end_signal(SIGHUP); });
    }
};
}  // namespace

// The chart as read has neither day. Each side added a different one, so the merge can take both
// without asking.
TEST_F(ChartSync, TheOtherMachinesDayAndOursBothReachTheFileAndTheScreen) {
    make_charts({"Year"}, 0);
    open_chart();
    enter_weight("150");
    // The ESC comes first because a day joins the chart when its entry screen is left. The other
    // save then falls between our reading of the chart and our own save, the moment at which a
    // plain overwrite would lose day 353.
    keys({key::ESC, Step::check([this] { other_machine(0, [](auto& c) { weigh(c, YESTERDAY, 160); }); })});
    save_current();
    // Starts as true so that the test fails if the step below is never reached. The step runs
    // right after the save, when a box would still be on the screen.
    bool box = true;
    keys({Step::check([&] { box = screen_has("CAUTION"); }), key::ESC, chart_menu::DAILY_ENTRY_ITEM, key::RET,
          Step::check([] { EXPECT_EQ(weight_shown(), "150 lbs") << plat::screen_dump(); }),
          daily_menu::YESTERDAY_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(weight_shown(), "160 lbs") << "the other machine's day, at once\n"
                                                   << plat::screen_dump();
          }),
          key::ESC});
    leave();
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(box) << "nothing was changed on both sides";
    merge::ChartImage saved = disk_chart(0);
    EXPECT_EQ(weight_on(saved, TODAY), 150);
    EXPECT_EQ(weight_on(saved, YESTERDAY), 160);
    // The counts and limits must be worked out from the merged days: 150 comes from our day and
    // 160 from theirs, so neither side's header could simply be carried over.
    EXPECT_EQ(saved.header.day_count, 2);
    EXPECT_EQ(saved.header.min_lb, 150);
    EXPECT_EQ(saved.header.max_lb, 160);
    EXPECT_TRUE(files_with(".theirs-").empty());
}

// Day 354 is 150 here and 170 there, a true conflict. Day 353 was changed on one side alone and
// merges as usual, so the message counts 1 day and not 2.
TEST_F(ChartSync, BothChangedTheSameDayOursIsSavedTheirsKeptAsideAndImportsBack) {
    make_charts({"Year"}, 0);
    open_chart();
    enter_weight("150");
    keys({key::ESC, Step::check([this] {
              other_machine(0, [](auto& c) {
                  weigh(c, TODAY, 170);
                  weigh(c, YESTERDAY, 160);
              });
          })});
    save_current();
    keys({Step::check([] {
              EXPECT_TRUE(screen_has(" CAUTION ")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("1 day was changed here and on another machine: yours is saved,"))
                  << plat::screen_dump();
              EXPECT_TRUE(screen_has("the other machine's is kept in " + side_name(0)))
                  << plat::screen_dump();
              EXPECT_EQ(held_weight(TODAY), 150);
              EXPECT_EQ(held_weight(YESTERDAY), 160);
              // Checked while the box is still up: the save is already complete when the user is
              // told about the day kept aside.
              EXPECT_FALSE(chart::current.chart_changed);
          }),
          ANY_KEY, key::ESC});
    leave();
    EXPECT_EQ(run_program(), 0);
    merge::ChartImage saved = disk_chart(0);
    EXPECT_EQ(weight_on(saved, TODAY), 150);
    EXPECT_EQ(weight_on(saved, YESTERDAY), 160);
    ASSERT_EQ(files_with(".theirs-"), std::vector<std::string>{side_name(0)});
    const std::string side = text_of_file(side_name(0));
    // The line break before the date and the comma after the weight pin the match to the start of
    // a row and to the whole number.
    EXPECT_NE(side.find("\r\n1992-12-19,170,"), std::string::npos) << side;
    EXPECT_EQ(side.find("1992-12-18"), std::string::npos) << "only the day changed on both\n" << side;

    // The side file is the export's CSV: fitledger import makes it a chart again.
    app::reset_program_state();
    // The command's output is captured to keep it out of the test log. What it wrote to stderr is
    // shown if the exit code is not 0.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = cli::run_command_line({"import", "CHARTS/" + side_name(0), "--title", "Theirs"});
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    // The import adds a chart after the existing ones instead of changing chart 0, so the user can
    // compare the two versions of the day.
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"Year", "Theirs"}));
    EXPECT_EQ(weight_on(disk_chart(1), TODAY), 170);
}

TEST_F(ChartSync, AChartFileCutShortOnDiskIsNoDeletionOfTheDaysItLacks) {
    // The file as read here holds two days; on disk it lost its last record (a
    // torn copy, a damaged disk). Those days were erased nowhere: a save here
    // keeps them, with the day entered here.
    make_charts({"Year"}, 0);
    // This is done before the program opens the chart, so both days belong to the version it read
    // and later compares the file with.
    other_machine(0, [](auto& c) {
        weigh(c, 5, 140);
        weigh(c, YESTERDAY, 160);
    });
    open_chart();
    enter_weight("150");
    keys({key::ESC, Step::check([this] {
              // Two days make 928 + 2 × 128 = 1184 bytes; taking one record off leaves 1056. The
              // record lost is day 353, the later of the two. To a simple comparison with the
              // chart as read, this would look just like a deletion made elsewhere.
              const auto size = std::filesystem::file_size(chart_file(0));
              std::filesystem::resize_file(chart_file(0), size - fmt::DAY_BYTES);
          })});
    save_current();
    keys({key::ESC});
    leave();
    EXPECT_EQ(run_program(), 0);
    merge::ChartImage saved = disk_chart(0);
    EXPECT_EQ(weight_on(saved, 5), 140);
    EXPECT_EQ(weight_on(saved, YESTERDAY), 160);
    EXPECT_EQ(weight_on(saved, TODAY), 150);
    // Days 5, 353 and 354. A count of 2 would mean the missing record had been taken for a
    // deletion.
    EXPECT_EQ(saved.header.day_count, 3);
}

TEST_F(ChartSync, HeaderFieldsMergeAndAPasswordSwitchedOnElsewhereStaysOn) {
    make_charts({"Year"}, 0);
    open_chart();
    // Here the goal weight; there a strategy line and the password, switched on.
    keys({Step::check([this] {
        // The goal is set directly in memory, so the changed flag has to be set by hand as well.
        // Without it the save would have nothing to ask about and the keys that follow would go to
        // the wrong places.
        chart::current.header.goal_lb = 160;
        chart::current.header.goal_kg = static_cast<float>(160 * chart::KG_PER_LB);
        chart::current.chart_changed = true;
        // The two sides touch different fields: goal weight here, first strategy and password
        // there. The merge therefore has to work field by field; taking either header whole would
        // lose something.
        other_machine(0, [](auto& c) {
            chart::set_text(c.strategies[0], "1. Yoga ........................");
            chart::set_text(c.header.password, "secret");
            c.header.password_on = 1;
        });
    })});
    save_current();
    keys({Step::check([] {
              EXPECT_EQ(chart::current.header.password_on, 1);
              EXPECT_EQ(chart::text_of(chart::current.strategies[0]).substr(0, 33),
                        "1. Yoga ........................");
              // The manager menu has stayed open since the save, and its password item must
              // already follow the merged header.
              EXPECT_EQ(testing_support::submenu_item(13), "9. Disable Password   ") << plat::screen_dump();
          }),
          key::ESC});
    leave();
    EXPECT_EQ(run_program(), 0);
    const chart::ChartHeader h = disk_chart(0).header;
    EXPECT_EQ(h.goal_lb, 160);
    EXPECT_EQ(h.password_on, 1);
    EXPECT_EQ(chart::text_of(h.password), "secret");
    EXPECT_EQ(chart::text_of(disk_chart(0).strategies[0]), "1. Yoga ........................");
    EXPECT_TRUE(files_with(".theirs-").empty()) << "no day was changed on both";
}

TEST_F(ChartSync, ChartsCreatedElsewhereStayThroughARenameAndACreateHere) {
    make_charts({"A", "B"}, 0);
    open_chart();
    // The change comes while the manager menu is open, so the list of charts this program holds is
    // out of date: it knows A and B, while the disk has A, Bee and C.
    keys({chart_menu::MANAGER_ITEM, key::RET, Step::check([this] {
              // The other machine renames B and creates "C", with a day in it.
              merge::ChartImage c = disk_chart(1);
              chart::set_text(c.header.title, "C");
              weigh(c, 5, 170);
              // The chart file goes in before the directory that lists it, the same order as in
              // make_charts.
              ASSERT_TRUE(plat::write_file_atomic(chart_file(2), merge::encode_image(c)));
              chart::ChartDirectory d = disk_directory();
              chart::set_text(d.titles[1], "Bee");
              chart::set_text(d.titles[2], "C");
              d.last_index = 2;
              write_directory(d);
          }),
          manager_menu::RENAME_ITEM, key::RET, key::RET, "A2", key::RET, key::RET, Step::check([this] {
              // Writing the directory held here as it was would have brought back "B" and dropped
              // "C". Our new title for chart 0 is merged with theirs for charts 1 and 2.
              EXPECT_EQ(disk_titles(), (std::vector<std::string>{"A2", "Bee", "C"}));
          }),
          manager_menu::CREATE_ITEM, key::RET, "D", key::RET, key::RET, key::RET, key::ESC});
    leave();
    EXPECT_EQ(run_program(), 0);
    // "D" must get number 3. By the list read at the start, 2 was the next free number, and using
    // it would have overwritten the other machine's "C".
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"A2", "Bee", "C", "D"}));
    EXPECT_EQ(chart::text_of(disk_chart(2).header.title), "C");
    EXPECT_EQ(weight_on(disk_chart(2), 5), 170) << "the other machine's chart is untouched";
    EXPECT_EQ(chart::text_of(disk_chart(3).header.title), "D");
    EXPECT_EQ(disk_current(), 3);
}

// C is held as chart 2, but after the delete its file is number 1. The save has to find the chart
// under its new number. Writing to number 2 would bring back a file that is no longer listed, and
// writing to 1 without knowing why would look like a conflict.
TEST_F(ChartSync, AChartDeletedElsewhereTakesTheCurrentChartToItsNewNumber) {
    make_charts({"A", "B", "C"}, 2);
    open_chart();
    enter_weight("150");
    keys({key::ESC, Step::check([this] { other_machine_deletes(0); }), key::ESC, key::RET, key::ESC,
          key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"B", "C"})) << "the delete stays";
    EXPECT_EQ(chart::text_of(disk_chart(1).header.title), "C");
    EXPECT_EQ(weight_on(disk_chart(1), TODAY), 150);
    EXPECT_EQ(chart::text_of(disk_chart(0).header.title), "B");
    EXPECT_EQ(disk_chart(0).header.day_count, 0);
    EXPECT_FALSE(plat::file_exists(chart_file(2)));
    EXPECT_EQ(disk_current(), 1) << "the next start opens it again";
}

// The same move of C from 2 to 1, this time caused by the program itself. What it remembers of the
// files and the directory must move along with the delete, so that the later save finds C at 1 and
// does not mistake its own work for another machine's.
TEST_F(ChartSync, ADeleteHereIsNoChangeElsewhereToTheSavesThatFollow) {
    make_charts({"A", "B", "C"}, 2);
    open_chart();
    keys({chart_menu::MANAGER_ITEM, key::RET, manager_menu::DELETE_ITEM, key::RET, key::RET,
          confirm_menu::YES_ITEM, key::RET, key::ESC});
    enter_weight("150");
    keys({key::ESC, key::ESC, key::RET, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(chart::text_of(disk_chart(1).header.title), "C");
    EXPECT_EQ(weight_on(disk_chart(1), TODAY), 150);
    EXPECT_EQ(disk_chart(0).header.day_count, 0);
    EXPECT_EQ(disk_current(), 1);
}

TEST_F(ChartSync, AChartPickedWhileAnotherIsDeletedElsewhereIsTheOneOpened) {
    // The list shows A, B, C; while it is open the other machine deletes B, and
    // C, picked on its row, is chart 1 now. The chart held goes first: as it is,
    // or saved.
    for (bool changed : {false, true}) {
        const std::string context = changed ? "saved first" : "nothing to save";
        // Both rounds start from an emptied directory and a fresh program, so no chart, key or
        // screen is left over from the round before.
        std::filesystem::remove_all(charts());
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
        make_charts({"A", "B", "C"}, 0);
        open_chart();
        if (changed)
            keys({chart_menu::DAILY_ENTRY_ITEM, key::RET, daily_menu::WEIGHT_ITEM, key::RET, "150", key::RET,
                  key::ESC});
        // Two DOWNs reach the third row, which was chart 2 when the list was drawn. The choice has
        // to follow the title on that row: number 2 no longer exists, and C is now number 1.
        keys({chart_menu::MANAGER_ITEM, key::RET, manager_menu::CHANGE_CURRENT_ITEM, key::RET,
              Step::check([this] { other_machine_deletes(1); }), key::DOWN, key::DOWN, key::RET});
        if (changed) keys({key::RET});  // "Save Changes?" yes
        keys({Step::check([this, context] {
            EXPECT_EQ(chart::current.title, "C") << context;
            EXPECT_EQ(chart::current.file_name, chart_file(1)) << context;
            EXPECT_EQ(chart::text_of(chart::current.header.title), "C") << context;
            EXPECT_EQ(disk_current(), 1) << context;
        })});
        // The script stops at the checks instead of quitting the program, so the run ends when the
        // keys do.
        run_until_script_ends();
        // Chart A, the one held before, has the weight when its changes were saved and no record
        // (-1) when there was nothing to save.
        EXPECT_EQ(weight_on(disk_chart(0), TODAY), changed ? 150 : -1) << context;
    }
}

// B is the last chart, so its delete moves no other file and there is no new number to follow.
// With unsaved changes here, the save lists B again under the next free number, which is 1.
TEST_F(ChartSync, TheCurrentChartDeletedElsewhereComesBackWithTheChangesMadeHere) {
    make_charts({"A", "B"}, 1);
    open_chart();
    enter_weight("150");
    keys({key::ESC, Step::check([this] { other_machine_deletes(1); }), key::ESC, key::RET, key::ESC,
          key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(weight_on(disk_chart(1), TODAY), 150);
    EXPECT_EQ(disk_current(), 1);
}

TEST_F(ChartSync, DeletingAChartChangedElsewhereKeepsItsDaysAside) {
    struct Case {
        const char* what;
        bool changed_elsewhere;
    } cases[] = {{"changed elsewhere", true}, {"as read here", false}};
    // The second case is the control: a chart still as it was read is deleted without a box and
    // without a side file.
    for (const Case& c : cases) {
        std::filesystem::remove_all(charts());
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
        make_charts({"A", "B"}, 0);
        open_chart();
        bool box = false;
        keys({chart_menu::MANAGER_ITEM, key::RET, Step::check([&] {
                  // Chart 1 is not the one held, yet the delete must still notice that its file
                  // differs from what was read here.
                  if (c.changed_elsewhere) other_machine(1, [](auto& ch) { weigh(ch, 5, 170); });
              }),
              manager_menu::DELETE_ITEM, key::RET, key::DOWN, key::RET, confirm_menu::YES_ITEM, key::RET,
              Step::check([&] {
                  box = screen_has("This chart was changed on another machine since it was read here:");
                  if (box) {
                      EXPECT_TRUE(screen_has("its 1 day is kept in " + side_name(1))) << plat::screen_dump();
                  }
              }),
              ANY_KEY, key::ESC});
        leave();
        EXPECT_EQ(run_program(), 0) << c.what;
        EXPECT_EQ(box, c.changed_elsewhere) << c.what;
        EXPECT_EQ(disk_titles(), std::vector<std::string>{"A"}) << c.what;
        EXPECT_EQ(files_with(".theirs-").size(), c.changed_elsewhere ? 1u : 0u) << c.what;
        if (c.changed_elsewhere) {
            // Day 5 of the year is 5 January. The side file carries the number the chart had
            // before the delete.
            EXPECT_NE(text_of_file(side_name(1)).find("\r\n1992-01-05,170,"), std::string::npos) << c.what;
        }
    }
}

// The recovery file holds the changed chart followed by the chart as it was read. That second part
// lets the merge tell which side changed a day, even though the program that read it has ended.
TEST_F(ChartSync, ARecoveryFileOverAChartChangedSinceItWasKeptMerges) {
    make_charts({"Year"}, 0);
    open_chart();
    enter_weight("150");
    keys({hang_up(), key::ESC});
    ASSERT_EQ(run_program(), 128 + SIGHUP);
    // Meanwhile the other machine saves the chart: a day of its own, and today.
    other_machine(0, [](auto& c) {
        weigh(c, YESTERDAY, 160);
        weigh(c, TODAY, 170);
    });
    // The recorded signal would outlive the first run and end the second one at a key wait, so it
    // is cleared before the restart.
    plat::clear_end_signal();
    headless().reset();
    app::reset_program_state();
    plat::kit_start();
    open_chart();
    keys({Step::check(
              [] { EXPECT_TRUE(screen_has(" Recover unsaved changes? [YES/No] ")) << plat::screen_dump(); }),
          key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("the other machine's is kept in " + side_name(0)))
                  << plat::screen_dump();
              EXPECT_EQ(held_weight(TODAY), 150) << "the changes kept here";
              EXPECT_EQ(held_weight(YESTERDAY), 160) << "and the other machine's";
              // Recovering merges in memory and does not save the chart, so the flag stays set and
              // leaving asks about the changes again.
              EXPECT_TRUE(chart::current.chart_changed);
          }),
          ANY_KEY, key::ESC, key::RET, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    merge::ChartImage saved = disk_chart(0);
    EXPECT_EQ(weight_on(saved, TODAY), 150);
    EXPECT_EQ(weight_on(saved, YESTERDAY), 160);
    EXPECT_NE(text_of_file(side_name(0)).find("\r\n1992-12-19,170,"), std::string::npos);
    // The recovery file goes once the merged chart is saved; until then it is the copy on disk of
    // the changes made here.
    EXPECT_FALSE(plat::file_exists(chart_file(0) + ".unsaved"));
}

TEST_F(ChartSync, ARecoveryFileOverAChartFileCutShortSinceComesBackWhole) {
    make_charts({"Year"}, 0);
    other_machine(0, [](auto& c) {
        weigh(c, 5, 140);
        weigh(c, YESTERDAY, 160);
    });
    open_chart();
    enter_weight("150");
    keys({hang_up(), key::ESC});
    ASSERT_EQ(run_program(), 128 + SIGHUP);
    // The first run has ended, so the cut falls between keeping the changes and reading them
    // again. The file shrinks from 1184 to 1056 bytes and loses day 353, which is still in both
    // parts of the recovery file.
    std::filesystem::resize_file(chart_file(0), std::filesystem::file_size(chart_file(0)) - fmt::DAY_BYTES);
    plat::clear_end_signal();
    headless().reset();
    app::reset_program_state();
    plat::kit_start();
    // The short file is reported as it is read; then the changes kept are offered.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, ANY_KEY, Step::check([] {
              EXPECT_TRUE(screen_has(" Recover unsaved changes? [YES/No] ")) << plat::screen_dump();
          }),
          key::RET, Step::check([] {
              // Day 5 comes through on all sides, day 353 from the recovery file alone, and day
              // 354 is the change made here.
              EXPECT_EQ(held_weight(5), 140);
              EXPECT_EQ(held_weight(YESTERDAY), 160) << "the day the file lost, kept with the changes";
              EXPECT_EQ(held_weight(TODAY), 150);
          })});
    run_until_script_ends();
}

TEST_F(ChartSync, ARecoveryFileIsReadUpToTwoFullCharts) {
    // A full year kept over a full year: the largest recovery file, offered; a
    // byte more is a damaged file, reported and left as it is.
    for (std::size_t extra : {0u, 1u}) {
        std::filesystem::remove_all(charts());
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
        make_charts({"Year"}, 0);
        ASSERT_TRUE(testing_support::copy_program_file(chart::SAMPLE_FILE, dir->path()));
        const std::vector<std::uint8_t> full = file_bytes(dir->file(chart::SAMPLE_FILE));
        // The limit can be tested only if the sample is exactly a full chart: 366 days, so 928 +
        // 366 × 128 = 47776 bytes.
        ASSERT_EQ(full.size(), fmt::CHART_MAX_BYTES);
        ASSERT_TRUE(plat::write_file_atomic(chart_file(0), full));
        std::vector<std::uint8_t> kept = full;
        kept.insert(kept.end(), full.begin(), full.end());
        // With extra 0 this changes nothing and the file has 95552 bytes, the largest accepted.
        // With extra 1 a zero byte is added at the end, making 95553.
        kept.resize(kept.size() + extra);
        ASSERT_EQ(kept.size(), chart::RECOVERY_MAX_BYTES + extra);
        ASSERT_TRUE(plat::write_file_atomic(chart_file(0) + ".unsaved", kept));
        bool offered = false, reported = false;
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, Step::check([&] {
                  offered = screen_has("Recover unsaved changes?");
                  reported = screen_has("File read operation failed!");
              })});
        run_until_script_ends();
        EXPECT_EQ(offered, extra == 0) << extra;
        EXPECT_EQ(reported, extra == 1) << extra;
        // The script ends with the question unanswered or the report on the screen, and in both
        // cases the file must still have its full size.
        EXPECT_EQ(file_bytes(chart_file(0) + ".unsaved").size(), kept.size()) << extra;
    }
}

TEST_F(ChartSync, OptionsChangedElsewhereStayWhenTheSettingsAreWrittenHere) {
    make_charts({"A", "B"}, 0);
    open_chart();
    keys({Step::check([this] {
        // There: pounds off and chart B made current; here: the date style.
        chart::SystemSettings there = fmt::decode_settings(file_bytes(dir->file(chart::SETTINGS_FILE)));
        // The other machine changes two settings after they were read here, and this program then
        // changes a third. Writing its own record whole would switch pounds back on and make chart
        // A current again.
        there.weight_english = 0;
        there.current_chart = 1;
        ASSERT_TRUE(plat::write_file_atomic(dir->file(chart::SETTINGS_FILE), fmt::encode_settings(there)));
        chart::settings.date_intl = 1;
        ASSERT_TRUE(chart::write_settings());
        const chart::SystemSettings written =
            fmt::decode_settings(file_bytes(dir->file(chart::SETTINGS_FILE)));
        EXPECT_EQ(written.date_intl, 1);
        EXPECT_EQ(written.weight_english, 0);
        EXPECT_EQ(written.current_chart, 1) << "this program did not change it";
        EXPECT_EQ(chart::settings.weight_english, 0) << "shown here too";
        // The current chart is the exception to taking over the other side's values: the file
        // keeps their 1, while memory stays at 0, because that is the chart this program has open.
        EXPECT_EQ(chart::settings.current_chart, 0) << "the chart held stays current here";
    })});
    run_until_script_ends();
}

TEST_F(ChartSync, OptionsChangedElsewhereStayThroughADeleteHere) {
    make_charts({"A", "B", "C"}, 2);
    open_chart();
    // The option changes after the settings were read and before the delete writes them. The
    // delete has to write a new current chart, since C moves from 2 to 1, and must carry the other
    // machine's option along with it.
    keys({chart_menu::MANAGER_ITEM, key::RET, Step::check([this] {
              chart::SystemSettings there = fmt::decode_settings(file_bytes(dir->file(chart::SETTINGS_FILE)));
              there.weight_english = 0;
              ASSERT_TRUE(
                  plat::write_file_atomic(dir->file(chart::SETTINGS_FILE), fmt::encode_settings(there)));
          }),
          manager_menu::DELETE_ITEM, key::RET, key::RET, confirm_menu::YES_ITEM, key::RET, key::ESC});
    leave();
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(disk_titles(), (std::vector<std::string>{"B", "C"}));
    const chart::SystemSettings written = fmt::decode_settings(file_bytes(dir->file(chart::SETTINGS_FILE)));
    EXPECT_EQ(written.current_chart, 1) << "the Current Chart follows its chart";
    EXPECT_EQ(written.weight_english, 0) << "the other machine's option";
}

namespace {
// A chart held with a day entered here, the other machine's save of the same
// file (the same day otherwise, and a day of its own) on disk: the merged save
// to come writes a side file and the chart.
class MergedSave : public ChartSync {
  protected:
    // Calls the chart functions directly, without the menus, and can be run again for each fault.
    // Clearing CHARTS also removes side files and temporary files from the round before, which
    // would otherwise be counted as results of the next save.
    void hold_changed_chart() {
        std::filesystem::remove_all(charts());
        headless().reset();
        app::reset_program_state();
        plat::kit_start();
        chart::set_days_text(&cli::csv::write_chart);  // as the program installs it
        make_charts({"Year"}, 0);
        // The order matters: the settings name the Data Directory, the directory is read from
        // there, and the chart's file name is set before the chart is loaded.
        chart::read_settings();
        chart::read_directory();
        chart::current.file_name = chart::chart_file_name(0);
        chart::load_chart();
        auto d = std::make_unique<chart::DayEntry>();
        d->day = TODAY;
        d->weight_lb = 150;
        chart::current.days[TODAY] = std::move(d);
        chart::current.chart_changed = true;
        // This must follow load_chart, so that the version read is the blank chart and both sides
        // count as having changed day 354.
        other_machine(0, [](auto& c) {
            weigh(c, TODAY, 170);
            weigh(c, YESTERDAY, 160);
        });
        theirs = file_bytes(chart_file(0));
    }
    std::vector<std::uint8_t> theirs;
};
}  // namespace

TEST_F(MergedSave, KilledOrFailingAtAnyFileCallLeavesTheOldFileOrTheNewNeverAMix) {
    // A first save without faults gives the merged chart and the side file to compare each
    // interrupted save with.
    hold_changed_chart();
    keys({ANY_KEY});
    chart::save_chart(false);
    const std::vector<std::uint8_t> merged = file_bytes(chart_file(0));
    const std::string side = text_of_file(side_name(0));
    // If the two were equal, the check for "old or new" below could not tell a finished save from
    // one that never happened.
    ASSERT_NE(merged, theirs);
    ASSERT_FALSE(side.empty());

    int faults = 0;
    // Moves the fault one file call further each time, until a save ends before reaching it. Each
    // position is tried twice, once as a kill and once as a full disk.
    for (int n = 0;; ++n) {
        bool reached = false;
        for (bool kill : {true, false}) {
            const std::string context =
                (kill ? "killed at file call " : "full disk at file call ") + std::to_string(n);
            // The fault is armed after the setup, so the calls that build the files are not the
            // ones hit.
            hold_changed_chart();
            keys({ANY_KEY, ANY_KEY});  // message 12, or the box of the day kept aside
            plat::clear_file_faults();
            if (kill) plat::kill_at_file_call(n);
            else plat::fail_file_call(n, ENOSPC);
            bool killed = false;
            try {
                chart::save_chart(false);
            } catch (const plat::ProcessKilled&) {
                killed = true;
            }
            // A kill shows itself by the exception, but a failed call is handled inside the save,
            // so there the count decides. Calls are numbered from 0: a fault at 5 was reached if
            // at least 6 calls were made.
            reached |= killed || plat::file_calls_made() > n;
            plat::clear_file_faults();
            const std::vector<std::uint8_t> now = file_bytes(chart_file(0));
            EXPECT_TRUE(now == theirs || now == merged) << context;
            // Their version of today is in the chart file or complete beside it.
            std::vector<std::string> kept = files_with(".theirs-");
            // A kill can leave a half-written temporary file behind. Those are left out here,
            // because what counts is whether a side file under its final name is complete.
            kept.erase(
                std::remove_if(kept.begin(), kept.end(),
                               [](const std::string& f) { return f.find(".tmp") != std::string::npos; }),
                kept.end());
            // Once the chart is replaced, the side file must be there, since their 170 for day 354
            // is no longer in the chart. This requires the side file to be finished before the
            // chart is.
            if (now == merged) {
                ASSERT_EQ(kept.size(), 1u) << context;
                EXPECT_EQ(text_of_file(kept[0]), side) << context;
            } else if (!kill) {
                EXPECT_TRUE(kept.empty()) << context << ": nothing beside a chart that was not replaced";
                EXPECT_TRUE(chart::current.chart_changed) << context << ": the changes wait in memory";
            }
            // Covers the remaining case too: a kill after the side file and before the chart
            // leaves both the old chart and a side file, which is harmless as long as the side
            // file is complete.
            for (const std::string& f : kept) EXPECT_EQ(text_of_file(f), side) << context;
        }
        // Neither kind of fault was reached, so n is past the last file call of the save and there
        // are no more places to interrupt.
        if (!reached) break;
        ++faults;
        // Stops the endless loop if faults are still being reached at call 100.
        ASSERT_LT(n, 100) << "the save never completed";
    }
    // Guards against a loop that ends early because the faults do not reach the save, which would
    // let the test pass without checking anything.
    EXPECT_GE(faults, 10) << "a side file and a chart, each written whole and renamed";
}
