// fitledger import-activity end to end, in a Data Directory of its own: the
// entries it stores beside what the exercise dialog stores for the same values,
// the dialog's limits, duplicates, full days, charts by year, passwords, the
// lock, dry runs and bad files among good ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/program.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "exercise/entry_dialogs.h"
#include "platform/dos.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "tests/fit_fixtures.h"
#include "tests/harness.h"
#include "ui/messages.h"

namespace fx = fit_fixtures;
namespace fmt = chart::format;
using chart::ExerciseEntry;

namespace {
constexpr int RUNNING = 3, TREADMILL_RUNNING = 36, SWIMMING = 4, WALK_HILLS = 43;
// Day numbers count from 1, so 1 July of the non-leap year 2026 is day 182 (181 days in January to
// June, plus 1).
const int JULY_1 = chart::date_to_day(7, 1, 2026);

struct CliRun {
    int code;
    std::string out, err;
};

// A 41:10 run of 8.1 km, starting at 22:30 UTC on 30 June 2026 (1 July in Paris).
fx::Session run(double metres = 8100, double seconds = 2470) {
    // The start of the run is fixed, so two sessions from this helper count as the same workout
    // unless a test moves start_utc.
    fx::Session s;
    s.start_utc = fx::utc(2026, 6, 30, 22, 30, 0);
    s.timer_s = seconds;
    // Elapsed time is 30 seconds longer than timer time on purpose. The expected 41:10 is 2470
    // seconds, so a reader that took the elapsed time would show 41:40 and fail.
    s.elapsed_s = seconds + 30;
    s.distance_m = metres;
    return s;
}

// A directory that cannot be listed gives an empty list, so loops over the result simply do
// nothing.
std::vector<std::string> names_in(const std::string& dir) {
    return plat::list_directory(dir).value_or(std::vector<std::string>{});
}

// Tests write charts and workout files with the helpers, run the command through cli(), then
// decode the chart files again with records() and entry(). The checks therefore see what reached
// the disk, not what the program still holds in memory.
class ImportActivity : public testing_support::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // dialog() calls the exercise dialog directly, without a program start, so the boxes for
        // entry errors and help are installed here.
        plat::kit_set_entry_hooks(&ui::entry_error_box, &ui::entry_help_box);
        make_directory({{"Year 2026", 2026}});
    }
    void TearDown() override {
        // The hooks are global. Without this reset a password answer set by one test would still
        // be given in the next.
        cli::cli_hooks = cli::CliHooks{};
        ProgramTest::TearDown();
    }

    // The settings (metric distances) and a Data Directory holding these charts.
    void make_directory(const std::vector<std::pair<std::string, int>>& charts_made) {
        plat::make_directory(charts());
        // Emptying the directory also removes the record of imports beside a chart. A test that
        // calls this again can thus import the same run as new, where it would otherwise be a
        // duplicate.
        for (const std::string& name : names_in(charts())) plat::remove_file(charts() + "/" + name);
        chart::SystemSettings s;
        s.distance_english = 0;
        s.current_chart = 0;
        chart::set_text(s.data_path, charts());
        ASSERT_TRUE(plat::write_file_atomic(dir->file("fitledgr.sys"), fmt::encode_settings(s)));
        chart::ChartDirectory d;
        for (std::size_t n = 0; n < charts_made.size(); ++n) {
            chart::set_text(d.titles[n], charts_made[n].first);
            put_chart(static_cast<int>(n), charts_made[n].second, {});
        }
        // This is the index of the last chart, not the count: one chart gives 0, two give 1.
        d.last_index = static_cast<std::int16_t>(charts_made.size() - 1);
        ASSERT_TRUE(plat::write_file_atomic(charts() + "/FITLEDGR.DIR", fmt::encode_directory(d)));
    }
    // Replaces the whole chart file with just these records. The directory file and the record of
    // imports stay as they were, which lets a test delete a day's entries while the program still
    // remembers the import. The header title comes from the year and may differ from the title in
    // the directory, as with "Also 2026".
    void put_chart(int n, int year, const std::vector<chart::DayEntry>& records, bool password = false) {
        chart::ChartHeader h;
        h.year = static_cast<std::int16_t>(year);
        chart::set_year_fields(h);
        chart::set_text(h.title, "Year " + std::to_string(year));
        if (password) {
            h.password_on = 1;
            chart::set_text(h.password, "CliRun");
        }
        chart::DayTable days;
        // The table is indexed by day number, so of two records for one day the later one would
        // win.
        for (const chart::DayEntry& r : records)
            days[static_cast<std::size_t>(r.day)] = std::make_unique<chart::DayEntry>(r);
        ASSERT_TRUE(plat::write_file_atomic(chart_file(n), fmt::encode_chart(h, {}, {}, days)));
    }

    // Runs import-activity as if in a new process: state is reset before and after, so settings
    // and charts come from disk each time. Without --dir the program directory is the current one,
    // which is why file names in the arguments are relative to the test's directory.
    CliRun cli(std::vector<std::string> args) {
        plat::kit_reset();
        app::reset_program_state();
        args.insert(args.begin(), "import-activity");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = cli::run_command_line(args);
        CliRun r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        plat::kit_reset();
        app::reset_program_state();
        return r;
    }
    // Returns the bare name, ready to use as an argument. The check is an EXPECT because a gtest
    // ASSERT needs a function that returns void.
    std::string file(const std::string& name, const fx::Bytes& b) {
        EXPECT_TRUE(fx::write_file(dir->file(name), b));
        return name;
    }
    std::string file(const std::string& name, const std::string& t) {
        EXPECT_TRUE(fx::write_file(dir->file(name), t));
        return name;
    }

    std::vector<chart::DayEntry> records(int n) {
        chart::ChartHeader h;
        chart::GoalTexts g;
        chart::StrategyLines s{};
        std::vector<chart::DayEntry> r;
        fmt::decode_chart(*plat::read_file(chart_file(n), testing_support::ANY_SIZE), h, g, s, r);
        return r;
    }
    // Reads exercise slot n, counted from 1, of one day. If the chart has no record of that day
    // the entry stays as constructed.
    ExerciseEntry entry(int chart_n, int day, int n) {
        ExerciseEntry e;
        for (const chart::DayEntry& d : records(chart_n))
            if (d.day == day) chart::read_exercise_entry(d, n, e);
        return e;
    }
    // A snapshot of names and contents. Comparing two of them notices a file that was added,
    // removed or changed, including the record of imports.
    std::map<std::string, std::vector<std::uint8_t>> files_now() {
        std::map<std::string, std::vector<std::uint8_t>> f;
        for (const std::string& name : names_in(charts()))
            f[name] = *plat::read_file(charts() + "/" + name, testing_support::ANY_SIZE);
        return f;
    }

    // What the exercise dialog stores for kind `code` in a metric chart when
    // these keys are typed into it.
    ExerciseEntry dialog(int code, std::vector<plat::Step> steps) {
        // No settings file is loaded here, so the metric choice that make_directory() writes to
        // disk has to be set in memory as well.
        chart::settings.distance_english = 0;
        // The keys are queued before the dialog opens, since the call below returns only when the
        // dialog has ended.
        for (const plat::Step& s : steps) headless().add(s);
        // The dialog fills slot 1 of a blank day that never reaches a chart file, so these calls
        // leave the Data Directory as it is.
        chart::DayEntry day{};
        const exercise::PointsMethod m = exercise::points_method(code);
        EXPECT_EQ(exercise::exercise_detail(day, 1, code, exercise::has_distance(code),
                                            exercise::has_rate(code), m),
                  1);
        ExerciseEntry e;
        chart::read_exercise_entry(day, 1, e);
        return e;
    }
};

// Both distance fields are compared, so the import has to match the dialog's rounding as well as
// its unit conversion. EXPECT_FLOAT_EQ allows a difference of 4 units in the last place.
void expect_same(const ExerciseEntry& a, const ExerciseEntry& b, const std::string& what) {
    EXPECT_EQ(a.code, b.code) << what;
    EXPECT_EQ(a.time, b.time) << what;
    EXPECT_FLOAT_EQ(a.dist, b.dist) << what;
    EXPECT_FLOAT_EQ(a.dist_m, b.dist_m) << what;
    EXPECT_FLOAT_EQ(a.points, b.points) << what;
    EXPECT_FLOAT_EQ(a.rate, b.rate) << what;
}
}  // namespace

// Each format's workout lands on its local day with what the dialog would
// have stored for the same values, and one line says so.
TEST_F(ImportActivity, EntriesAreWhatTheDialogStoresForTheSameValues) {
    fx::Session treadmill = run(16093.4, 3600);  // 10.0 mph for an hour
    treadmill.sub_sport = 1;
    // The grade is cut to a whole number, not rounded: 3.7 has to match the "3" typed into the
    // dialog below.
    treadmill.avg_grade = 3.7;
    // One day later puts this on 2 July, and two days put the swim on 3 July, so each workout gets
    // slot 1 of its own day.
    treadmill.start_utc += 86400;
    fx::Session swim = run(1000, 1200);
    swim.sport = 5;
    swim.sub_sport = 17;
    // 40 lengths of 25 m make the same 1000 m as the session's distance.
    swim.pool_length_m = 25;
    swim.active_lengths = 40;
    swim.start_utc += 2 * 86400;
    // Times are typed as six digits, hours first: "004110" is 41:10 and "010000" is one hour. The
    // dialog entries are taken before cli() runs, because cli() resets the state the dialog works
    // with.
    const ExerciseEntry by_dialog[] = {
        dialog(RUNNING, {"8.1", key::RET, "004110", key::RET, key::RET, key::RET}),
        dialog(TREADMILL_RUNNING, {"10.0", key::RET, "3", key::RET, "010000", key::RET, key::RET, key::RET}),
        dialog(SWIMMING, {"1000", key::RET, "002000", key::RET, key::RET, key::RET}),
    };
    // The offset is in seconds. 22:30 UTC plus 7200 is 00:30 on 1 July, so the file itself settles
    // the local day and no --tz is needed.
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    file("treadmill.fit", fx::fit_activity({treadmill}, {.local_offset = 7200}));
    file("swim.fit", fx::fit_activity({swim}, {.local_offset = 7200}));
    const CliRun r = cli({"run.fit", "treadmill.fit", "swim.fit"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "added  2026-07-01  Running  8.10 km  41:10  28.6 pts  run.fit\n"
              "added  2026-07-02  Treadmill Running  10.0 mph 3 %  1:00:00  81.0 pts  treadmill.fit\n"
              "added  2026-07-03  Swimming  1000 m  20:00  14.9 pts  swim.fit\n"
              "3 files: 3 added, 0 duplicates, 0 skipped\n");
    expect_same(entry(0, JULY_1, 1), by_dialog[0], "running");
    expect_same(entry(0, JULY_1 + 1, 1), by_dialog[1], "treadmill");
    expect_same(entry(0, JULY_1 + 2, 1), by_dialog[2], "swimming");
    // A record holds its date twice, as a day number and as month and day of the month, and the
    // two must agree: day 183 has to be 2 July.
    for (const chart::DayEntry& d : records(0)) {
        EXPECT_EQ(d.month, 7);
        EXPECT_EQ(d.mday, d.day - JULY_1 + 1);
    }
}

namespace {
// Sessions at the dialog's limits. An optimising g++ 12 fails on the table
// below (internal compiler error) when cardio is inlined into it.
fx::Session hike(double metres, double seconds) {
    fx::Session s = run(metres, seconds);
    s.sport = 17;
    return s;
}
[[gnu::noinline]] fx::Session cardio(double seconds) {
    fx::Session s = run(0, seconds);
    s.sport = 10;
    s.sub_sport = 26;
    // The session then has no distance at all, which is not the same as the 0 metres passed to
    // run().
    s.distance_m.reset();
    return s;
}
// The session lasts one hour, so its speed in mph is metres / 1609.344: 16254.4 m gives 10.1.
fx::Session treadmill(double metres, double grade) {
    fx::Session s = run(metres, 3600);
    s.sub_sport = 1;
    s.avg_grade = grade;
    return s;
}
}  // namespace

// The dialog's limits, at both edges: distance, duration, points, speed, grade.
TEST_F(ImportActivity, TheDialogsLimitsHoldAtBothEdges) {
    // The text in `refused` also decides which outcome is expected. 65535 seconds are 18:12:15,
    // the largest value 16 unsigned bits can hold. The two points rows fit one point per 120
    // seconds: 24005 / 120 is 200.04, which rounds to 200.0 and passes, while 24006 / 120 is
    // 200.05, which rounds to 200.1 and is refused.
    struct Case {
        const char* what;
        fx::Session s;
        const char* refused;  // "" when added
    } cases[] = {
        {"160.8 km", hike(160800, 14400), ""},
        {"160.9 km", hike(160900, 14400), "0 - 160.8 kilos"},
        {"18:12:15", cardio(65535), ""},
        {"18:12:16", cardio(65536), "over 18:12:15"},
        {"200.04 points, offered as 200.0", hike(1000, 24005), ""},
        {"200.05 points, offered as 200.1", hike(1000, 24006), "0 - 200 Points"},
        {"10.0 mph", treadmill(16093.4, 0), ""},
        {"10.1 mph", treadmill(16254.4, 0), "0 - 10.0 mph"},
        {"grade 20.9 %, taken as 20", treadmill(8000, 20.9), ""},
        {"grade 21 %", treadmill(8000, 21), "Elevation: 0% - 20%"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // All these sessions start at the same moment, so each case needs an empty record of
        // imports to avoid being taken for a duplicate.
        make_directory({{"Year 2026", 2026}});
        const std::string name = file("limit" + std::to_string(n++) + ".fit", fx::fit_activity({c.s}));
        // These files carry no local offset, so the zone is given here. In UTC the run falls on 30
        // June.
        const CliRun r = cli({"--tz", "UTC", name});
        EXPECT_EQ(r.code, *c.refused ? 1 : 0) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(*c.refused ? "skipped  " : "added  "), std::string::npos) << c.what << "\n"
                                                                                       << r.out;
        // For an added workout the text is empty and is found in any output, so this line tests
        // the refused cases alone.
        EXPECT_NE(r.out.find(c.refused), std::string::npos) << c.what << "\n" << r.out;
    }
}

TEST_F(ImportActivity, TheSameWorkoutTwiceOrInTwoFormatsAddsOneEntry) {
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    // The watch's TCX of the same run: a second later, a second longer.
    file("run.tcx",
         fx::tcx_activity("Running", "2026-07-01T00:30:01+02:00", {{"2026-06-30T22:30:01Z", 2471, 8090}}));
    CliRun r = cli({"run.fit", "run.tcx"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("added  2026-07-01  Running"), std::string::npos) << r.out;
    // The duplicate line shows the second file's own values, 8.09 km and 2471 seconds, not those
    // of the entry already stored.
    EXPECT_NE(r.out.find("duplicate  2026-07-01  Running  8.09 km  41:11"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 files: 1 added, 1 duplicate, 0 skipped"), std::string::npos) << r.out;
    // In the first call the TCX file met a run added moments before. Now both files must be
    // recognised from what was saved on disk. Duplicates alone leave the exit code at 0.
    r = cli({"run.fit", "run.tcx"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("2 files: 0 added, 2 duplicates, 0 skipped"), std::string::npos) << r.out;
    EXPECT_EQ(entry(0, JULY_1, 2).code, 0) << "one entry only";
    // An entry the user deleted stays deleted: the record of imports knows the run.
    put_chart(0, 2026, {});
    r = cli({"run.fit"});
    EXPECT_NE(r.out.find("duplicate  "), std::string::npos) << r.out;
    EXPECT_TRUE(records(0).empty());
}

// A record of imports that cannot be read is never written over with only the
// new workouts: the chart's workouts are skipped, as a file problem.
TEST_F(ImportActivity, ARecordOfImportsThatCannotBeReadIsKept) {
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    std::string record = "# Workouts imported\n";
    while (record.size() <= chart::IMPORT_RECORD_MAX_BYTES) record += "2026-01-01T06:00:00Z 3 1\n";
    ASSERT_TRUE(fx::write_file(chart_file(0) + ".imported", record));
    const auto before = files_now();
    const CliRun r = cli({"run.fit"});
    // Code 2 marks a file problem. A workout refused for its own values or for lack of room gives
    // 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out.rfind("skipped  2026-07-01  Running", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("FITLEDGR.000.imported is damaged"), std::string::npos) << r.out;
    // The snapshot includes the oversized record. Comparing inside EXPECT_TRUE keeps its contents
    // out of a failure message.
    EXPECT_TRUE(files_now() == before);
}

TEST_F(ImportActivity, AFullDayIsReportedAndSkippedNeverOverwritten) {
    chart::DayEntry full;
    full.day = static_cast<std::int16_t>(JULY_1);
    full.month = 7;
    full.mday = 1;
    // Slots 1 to 3 are all that a day has, so this leaves no room for the run.
    for (int n = 1; n <= 3; ++n) chart::write_exercise_entry(full, n, {7, 600, 0, 0, 4.0f, 0});
    put_chart(0, 2026, {full});
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    const auto before = files_now();
    const CliRun r = cli({"run.fit"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "skipped  2026-07-01  Running  8.10 km  41:10  28.6 pts  run.fit: the day holds three entries "
              "already\n"
              "1 file: 0 added, 0 duplicates, 1 skipped\n");
    // Equal snapshots also show that the skipped run was not noted as imported. Otherwise it would
    // be a duplicate once the user had freed a slot.
    EXPECT_EQ(files_now(), before);
}

TEST_F(ImportActivity, ADryRunPrintsTheSameLinesAndWritesNothing) {
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    const auto before = files_now();
    const CliRun dry = cli({"--dry-run", "--create", "run.fit"});
    EXPECT_EQ(dry.code, 0) << dry.err;
    EXPECT_EQ(files_now(), before);
    const CliRun real = cli({"run.fit"});
    // Only the first lines are compared, because the summary of a dry run ends with a remark of
    // its own.
    EXPECT_EQ(dry.out.substr(0, dry.out.find('\n')), real.out.substr(0, real.out.find('\n')));
    EXPECT_NE(dry.out.find("(dry run: nothing written)"), std::string::npos);
    // The real run has to change the snapshot, which proves that the earlier comparison could have
    // noticed a write.
    EXPECT_NE(files_now(), before);
}

TEST_F(ImportActivity, ABadFileAmongGoodOnesLeavesTheGoodOnesAdded) {
    fx::Bytes bad = fx::fit_activity({run()});
    // A FIT file ends with a two-byte CRC, so the third byte from the end is the last one it
    // covers. Flipping one bit there leaves the length right and the checksum wrong.
    bad[bad.size() - 3] ^= 1;
    fx::Session other = run();
    other.start_utc += 86400;
    file("a.fit", fx::fit_activity({run()}));
    file("b.fit", bad);
    file("c.fit", fx::fit_activity({other}));
    file("d.txt", std::string("not a workout"));
    // The offset applies to every file here, as none has its own: a.fit falls on 1 July and c.fit
    // on 2 July, hence the two records expected below.
    CliRun r = cli({"--tz", "+02:00", "a.fit", "b.fit", "c.fit", "d.txt"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("skipped  b.fit: damaged: the FIT file's CRC does not match"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("skipped  d.txt: not a FIT, TCX or GPX file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 files: 2 added, 0 duplicates, 2 skipped"), std::string::npos) << r.out;
    EXPECT_EQ(records(0).size(), 2u);
    // A file that cannot be read at all is a file problem.
    r = cli({"missing.fit"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("skipped  missing.fit: cannot be read (No such file or directory)"),
              std::string::npos);
}

// Directories bring their workout files; -r those below them too.
TEST_F(ImportActivity, DirectoriesAndRecursion) {
    plat::make_directory(dir->file("watch"));
    plat::make_directory(dir->file("watch/old"));
    fx::Session second = run();
    second.start_utc += 86400;
    // The upper-case extension must be recognised too. notes.txt is passed over without being
    // counted, unlike d.txt in the test above, which was named on the command line and so reported
    // as skipped.
    file("watch/run.FIT", fx::fit_activity({run()}));
    file("watch/notes.txt", std::string("a note"));
    file("watch/old/run2.fit", fx::fit_activity({second}));
    // A dry run leaves no trace, so the recursive import after it still finds run.FIT to be new.
    CliRun r = cli({"--dry-run", "--tz", "UTC", "watch"});
    EXPECT_NE(r.out.find("1 file: 1 added"), std::string::npos) << r.out;
    r = cli({"--tz", "UTC", "-r", "watch"});
    EXPECT_NE(r.out.find("added  2026-06-30  Running  8.10 km  41:10  28.6 pts  watch/run.FIT"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("watch/old/run2.fit"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 files: 2 added"), std::string::npos) << r.out;
    // A link back up the tree brings no directory a second time.
    std::filesystem::create_directory_symlink("..", dir->file("watch/old/up"));
    // The link leads from watch/old back to watch. Followed blindly it would bring the same two
    // files again under longer and longer paths.
    r = cli({"--dry-run", "--tz", "UTC", "-r", "watch"});
    // Takes the last line of the output: the search starts before the final newline, finds the one
    // that ends the previous line, and steps past it.
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
              "2 files: 0 added, 2 duplicates, 0 skipped (dry run: nothing written)\n")
        << r.out;
}

// The chart of the workout's year: none (unless --create), several (--chart).
TEST_F(ImportActivity, TheChartOfTheWorkoutsYear) {
    fx::Session new_year = run();
    new_year.start_utc = fx::utc(2025, 12, 31, 22, 0, 0);  // 23:00 on New Year's Eve in Paris
    file("eve.fit", fx::fit_activity({new_year}, {.local_offset = 3600}));
    CliRun r = cli({"eve.fit"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("skipped  2025-12-31  Running  8.10 km  41:10  28.6 pts  eve.fit: no chart of 2025"),
              std::string::npos)
        << r.out;
    r = cli({"--create", "eve.fit"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const chart::ChartDirectory d =
        fmt::decode_directory(*plat::read_file(charts() + "/FITLEDGR.DIR", testing_support::ANY_SIZE));
    // The new chart is appended after the existing one, so it has index 1 and its entries are read
    // from chart file 1.
    EXPECT_EQ(d.last_index, 1);
    EXPECT_EQ(chart::text_of(d.titles[1]), "Workouts 2025");
    // 31 December is day 365, as 2025 is not a leap year.
    EXPECT_EQ(entry(1, 365, 1).code, RUNNING);

    // Starts over with two charts of one year. This also clears the earlier imports and the chart
    // made by --create.
    make_directory({{"Year 2026", 2026}, {"Also 2026", 2026}});
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    r = cli({"run.fit"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("2 charts of 2026"), std::string::npos) << r.out;
    // --chart counts from 1 and the chart files from 0, so chart 2 is file 1. That the run is
    // added here also shows that the refusal before did not record it as imported.
    r = cli({"--chart", "2", "run.fit"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(entry(1, JULY_1, 1).code, RUNNING);
    EXPECT_TRUE(records(0).empty());
    EXPECT_EQ(cli({"--chart", "7", "run.fit"}).code, 1);
}

TEST_F(ImportActivity, AProtectedChartTakesWorkoutsOnlyWithItsPassword) {
    put_chart(0, 2026, {}, true);
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    // The hook below captures nothing, so the answer it gives has to be a static variable.
    static std::optional<std::string> answer;
    cli::cli_hooks.ask_password = [](const std::string&) { return answer; };
    answer = "run";
    CliRun r = cli({"run.fit"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("run.fit: wrong password"), std::string::npos) << r.out;
    EXPECT_TRUE(records(0).empty());
    // The right password must still add the run, so the failed attempt may not have recorded it as
    // imported.
    answer = "CliRun";
    r = cli({"run.fit"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(entry(0, JULY_1, 1).code, RUNNING);
}

// A chart that changes on disk while the workouts are entered (another
// machine's save, brought by a sync tool while the password is typed) is not
// written over: its workouts are skipped, and importing again adds them.
TEST_F(ImportActivity, AChartChangedOnDiskMeanwhileIsNotWrittenOver) {
    chart::DayEntry theirs;
    theirs.day = static_cast<std::int16_t>(JULY_1 + 5);
    theirs.month = 7;
    theirs.mday = 6;
    theirs.weight_lb = 150;
    put_chart(0, 2026, {theirs}, true);
    static std::vector<std::uint8_t> their_file;
    static std::string path;
    static bool change;
    // The other machine's version is written as a real chart file, read back into memory, and then
    // replaced by an empty chart. Both versions have the password, so the hook is called whichever
    // is on disk.
    their_file = *plat::read_file(chart_file(0), testing_support::ANY_SIZE);
    path = chart_file(0);
    change = true;
    put_chart(0, 2026, {}, true);
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    // The password prompt is the one point where the test gets control while the command is at
    // work. Swapping the file there makes the chart on disk differ from the one the command
    // started with.
    cli::cli_hooks.ask_password = [](const std::string&) -> std::optional<std::string> {
        if (change) {
            EXPECT_TRUE(plat::write_file_atomic(path, their_file));
        }
        return "CliRun";
    };
    CliRun r = cli({"run.fit"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out.rfind("skipped  2026-07-01  Running", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("changed on disk"), std::string::npos) << r.out;
    // This has to be an ASSERT, as the next line reads the first record.
    ASSERT_EQ(records(0).size(), 1u);
    EXPECT_EQ(records(0)[0].weight_lb, 150) << "the other machine's day is kept";
    // The prompt now leaves the file alone. The command starts from the other machine's version,
    // so the chart ends with two records: their 6 July and the run of 1 July.
    change = false;
    r = cli({"run.fit"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(entry(0, JULY_1, 1).code, RUNNING);
    EXPECT_EQ(records(0).size(), 2u);
}

// The lock is the Data Directory's, also where the settings name it relative
// to the program directory and the command starts in another directory.
TEST_F(ImportActivity, WaitsWhileAnotherFitLedgerHasTheChartsOpen) {
    file("run.fit", fx::fit_activity({run()}, {.local_offset = 7200}));
    plat::make_directory(dir->file("elsewhere"));
    // In the second case "CHARTS" has to be resolved against the directory given by --dir, while
    // ../run.fit is relative to the directory the command starts in. Resolving both the same way
    // would miss the lock or the file.
    struct Case {
        const char* what;
        std::string data_path;
        std::string start_in;
        std::vector<std::string> args;
    } cases[] = {
        {"from the program directory", charts(), dir->path(), {"run.fit"}},
        {"a relative Data Directory, started elsewhere",
         "CHARTS",
         dir->file("elsewhere"),
         {"--dir", dir->path(), "../run.fit"}},
    };
    for (const Case& c : cases) {
        make_directory({{"Year 2026", 2026}});
        // Replaces the settings that make_directory() has just written, which name the Data
        // Directory by its full path.
        chart::SystemSettings s;
        s.distance_english = 0;
        chart::set_text(s.data_path, c.data_path);
        ASSERT_TRUE(plat::write_file_atomic(dir->file("fitledgr.sys"), fmt::encode_settings(s)));
        int other = -1;
        ASSERT_EQ(plat::lock_directory(charts(), other), plat::LockResult::Taken);
        // Taken after locking, so anything the lock itself leaves in the directory is in both
        // snapshots.
        const auto before = files_now();
        // The current directory belongs to the whole process, so it is changed just around the
        // command and put back before the checks.
        std::filesystem::current_path(c.start_in);
        const CliRun r = cli(c.args);
        std::filesystem::current_path(dir->path());
        EXPECT_EQ(r.code, 2) << c.what << "\n" << r.out;
        EXPECT_NE(r.err.find("charts in use by another FitLedger"), std::string::npos) << c.what << r.err;
        EXPECT_EQ(files_now(), before) << c.what;
        plat::unlock_directory(other);
        std::filesystem::current_path(c.start_in);
        // The same arguments succeed once the lock is released, which shows that the lock alone
        // caused the refusal.
        EXPECT_EQ(cli(c.args).code, 0) << c.what;
        std::filesystem::current_path(dir->path());
        EXPECT_EQ(entry(0, JULY_1, 1).code, RUNNING) << c.what;
    }
}

TEST_F(ImportActivity, BadArgumentsAreRefusedBeforeAnyFileIsRead) {
    // a.fit does not exist. Had the command tried to read it, the result would be code 2 and a
    // "skipped" line, not code 1 and empty output. The first list spells out its type because the
    // loop deduces the element type from it, and it doubles as the case without arguments.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"--kind", "Juggling", "a.fit"},
                                                 {"--kind", "44", "a.fit"},
                                                 {"--tz", "Mars/Olympus", "a.fit"},
                                                 {"--tz", "../../etc/passwd", "a.fit"},
                                                 {"--grade", "21", "a.fit"},
                                                 {"--rate", "1000", "a.fit"},
                                                 {"--frobnicate", "a.fit"},
                                                 {"--chart"}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 1) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("see fitledger import-activity --help"), std::string::npos) << r.err;
    }
    // The lambda is called on the spot to turn the usual run into a session of another sport.
    file("tennis.fit", [] {
        fx::Session s = run();
        s.sport = 8;
        return fx::fit_activity({s});
    }());
    // The kind is matched without regard to case and printed in its own spelling. The session
    // still has its 8.1 km, but the line shows no distance for this kind.
    const CliRun r = cli({"--tz", "UTC", "--kind", "tennis (DOUBLES)", "tennis.fit"});
    EXPECT_NE(r.out.find("added  2026-06-30  Tennis (doubles)  41:10  1.0 pts"), std::string::npos) << r.out;
}
