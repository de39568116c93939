// The command line: the sub-command table and its manuals, export and import of
// charts as CSV with their round trips, the rows import refuses, and the exit
// codes of every way a command can fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <random>
#include <sstream>

#include "app/program.h"
#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "exercise/catalogue.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/harness.h"
#include "tests/keys.h"

using plat::Step;
using testing_support::ProgramTest;

namespace {
namespace fmt = chart::format;

struct CliRun {
    int code;
    std::string out, err;
};

std::string text_of_file(const std::string& path) {
    auto b = plat::read_file(path);
    return b ? std::string(b->begin(), b->end()) : std::string();
}

bool put_file(const std::string& path, const std::string& text) {
    return plat::write_file_atomic(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A chart year full of varied entries: every kind with its measures, weights,
// notes with commas, quotes and letters beyond ASCII, marks, and a Personal
// Option of the user's own.
fmt::Bytes rich_chart(std::vector<chart::DayEntry>& made) {
    std::mt19937 rng(1234);
    auto uni = [&](double lo, double hi) {
        return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng));
    };
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string letters = "abc XYZ 09,\"\x82\x81\xab\xb0\xfb'";
    chart::ChartHeader h;
    h.year = 2024;
    chart::set_year_fields(h);
    chart::set_text(h.title, "Rich Year");
    chart::store_personal_option(h, "Kayaking (sea)", "Kayak", "Strokes");
    chart::DayTable days;
    for (int day = 1; day <= 366; day += num(1, 3)) {
        auto d = std::make_unique<chart::DayEntry>();
        d->day = static_cast<std::int16_t>(day);
        chart::day_to_date(day, h.year, d->month, d->mday);
        if (num(0, 4)) {
            d->weight_lb = static_cast<std::uint16_t>(num(80, 700));
            d->weight_kg = static_cast<float>(d->weight_lb * 0.4536);
        }
        d->activity = static_cast<std::int16_t>(num(0, 5));
        std::string note;
        for (int i = num(0, 39); i > 0; --i)
            note += letters[static_cast<std::size_t>(num(0, static_cast<int>(letters.size()) - 1))];
        note.erase(note.find_last_not_of(' ') + 1);
        chart::set_text(d->note, note);
        d->strategies = static_cast<std::uint32_t>(num(0, 255));
        for (int n = 1; n <= 3; ++n) {
            chart::ExerciseEntry e;
            if (num(0, 3) == 0) continue;
            e.code = static_cast<std::int16_t>((day * 7 + n) % 45 + 1);
            e.time = static_cast<std::uint16_t>(num(0, 65535));
            e.points = uni(0, 200);
            using M = exercise::Measures;
            switch (exercise::measures(e.code)) {
                case M::Miles:
                    e.dist = uni(0.1, 100);
                    e.dist_m = static_cast<float>(e.dist * 1.6093);
                    break;
                case M::Yards:
                    e.dist = uni(1, 3000);
                    e.dist_m = static_cast<float>(e.dist * 0.9144);
                    break;
                case M::Holes:
                case M::Steps:
                case M::RoundTrips: e.rate = static_cast<float>(num(0, 999)); break;
                case M::SpeedElevation:
                    e.rate = uni(0, 10);
                    e.dist = static_cast<float>(num(0, 20));
                    break;
                case M::OwnUnits: e.dist = uni(0, 9999.9); break;
                case M::None: break;
            }
            chart::write_exercise_entry(*d, n, e);
        }
        made.push_back(*d);
        days[static_cast<std::size_t>(day)] = std::move(d);
    }
    return fmt::encode_chart(h, chart::GoalTexts{}, chart::StrategyLines{}, days);
}

class Cli : public ProgramTest {
  protected:
    // The first run in the program itself: the Data Directory CHARTS with the
    // sample chart as chart 1.
    void first_run() {
        ASSERT_TRUE(testing_support::copy_program_file("sample.cht", dir->path()));
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY, key::ESC, key::ESC,
              key::RET});
        ASSERT_EQ(run_program(), 0);
        restart();
    }
    void restart() {
        plat::kit_reset();
        app::reset_program_state();
    }

    CliRun cli(std::vector<std::string> args) {
        restart();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = cli::run_command_line(args);
        CliRun r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        restart();
        return r;
    }

    // The program's files as they stand, to show that a refused command wrote nothing.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> f;
        f["fitledgr.sys"] = text_of_file(dir->file("fitledgr.sys"));
        for (int n = 0; n < chart::MAX_CHARTS; ++n)
            if (plat::file_exists(chart_file(n))) f[chart_file(n)] = text_of_file(chart_file(n));
        f["DIR"] = text_of_file(charts() + "/FITLEDGR.DIR");
        return f;
    }

    // Chart `number` (0-based) as the program reads it.
    std::vector<chart::DayEntry> records_of(int number) {
        chart::ChartHeader h;
        chart::GoalTexts g;
        chart::StrategyLines s{};
        std::vector<chart::DayEntry> r;
        fmt::decode_chart(*plat::read_file(chart_file(number)), h, g, s, r);
        return r;
    }

    void add_chart(const fmt::Bytes& bytes, const std::string& title) {
        ASSERT_TRUE(plat::write_file_atomic(chart_file(1), bytes));
        chart::ChartDirectory d = fmt::decode_directory(*plat::read_file(charts() + "/FITLEDGR.DIR"));
        d.last_index = 1;
        chart::set_text(d.titles[1], title);
        ASSERT_TRUE(plat::write_file_atomic(charts() + "/FITLEDGR.DIR", fmt::encode_directory(d)));
    }
};

// A CSV header row, and a row with the given cells (the others empty).
std::string header_row() {
    std::string head;
    for (const std::string& c : cli::csv::column_names()) head += (head.empty() ? "" : ",") + c;
    return head;
}
std::string row(std::map<std::string, std::string> values) {
    std::string out;
    for (const std::string& c : cli::csv::column_names()) {
        if (!out.empty()) out += ',';
        out += values.count(c) ? values[c] : "";
    }
    return out;
}

bool same_records(const std::vector<chart::DayEntry>& a, const std::vector<chart::DayEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fmt::encode_day(a[i]) != fmt::encode_day(b[i])) return false;
    return true;
}
}  // namespace

TEST(CliTable, ManualsVersionAndUnknownCommands) {
    std::vector<std::string> names;
    for (const cli::SubCommand& c : cli::sub_commands()) names.push_back(c.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "export"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "import"), names.end());

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;  // in standard output
        const char* err;  // in standard error
    } cases[] = {
        {{"--version"}, 0, "FitLedger 1.00", ""},
        {{"--help"}, 0, "fitledger import FILE.csv [--title T] [--year Y]", ""},
        {{"--help"}, 0, "EXIT STATUS", ""},
        {{"help", "export"}, 0, "fitledger export [CHART] [-o FILE]", ""},
        {{"export", "--help"}, 0, "exN_duration", ""},
        {{"import", "-h"}, 0, "Every row is checked first", ""},
        {{"launch"}, 1, "", "unknown command 'launch'"},
        {{"help", "launch"}, 1, "", "no command 'launch'"},
        {{"help", "export", "import"}, 1, "", "one command at a time"},
        {{"export", "1", "2"}, 1, "", "one chart at a time"},
        {{"export", "-x"}, 1, "", "fitledger export: unknown option '-x'; see fitledger export --help"},
        {{"export", "-o"}, 1, "", "-o needs a value (FILE)"},
        {{"import"}, 1, "", "no CSV file given"},
        {{"import", "a.csv", "--year", "1899"}, 1, "", "not a year from 1900 to 2099"},
        {{"import", "a.csv", "--year"}, 1, "", "--year needs a value"},
        {{"import", "a.csv", "--colour"}, 1, "", "unknown option '--colour'"},
        {{"import", "a.csv", "--title", std::string(28, 't')}, 1, "", "at most 27 characters"},
    };
    // Every manual fits an 80-column terminal.
    std::vector<std::vector<std::string>> manuals = {{"--help"}};
    for (const std::string& n : names) manuals.push_back({"help", n});
    for (const std::vector<std::string>& args : manuals) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cli::run_command_line(args), 0);
        std::istringstream text(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(text, line);)
            EXPECT_LE(line.size(), 80u) << args.back() << ": " << line;
    }

    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = cli::run_command_line(c.args);
        std::string out = testing::internal::GetCapturedStdout(),
                    err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << c.args[0] << " " << err;
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        if (c.code != 0) {
            EXPECT_TRUE(out.empty()) << "errors go to standard error: " << out;
        }
    }
}

TEST_F(Cli, SampleChartRoundTripOpensInFitLedgerAsExported) {
    first_run();
    CliRun first = cli({"export", "-o", "sample.csv"});  // the Current Chart
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string csv = text_of_file(dir->file("sample.csv"));
    EXPECT_TRUE(csv.starts_with("date,weight_lb,weight_kg,activity,note,strategy_1,"));
    EXPECT_EQ(cli({"export", "1"}).out, csv) << "by number, to standard output";
    EXPECT_EQ(cli({"export", "CHARTS/FITLEDGR.000"}).out, csv) << "by file";

    CliRun imp = cli({"import", "sample.csv", "--title", "Sample again"});
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_NE(imp.out.find("into chart 2 \"Sample again\""), std::string::npos) << imp.out;
    EXPECT_EQ(cli({"export", "2"}).out, csv) << "export, import, export gives the same CSV";
    EXPECT_TRUE(same_records(records_of(1), records_of(0))) << "the sample's days come back whole";

    // FitLedger opens the imported chart as the Current Chart, its days loaded.
    const std::vector<chart::DayEntry> imported = records_of(1);
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, Step::check([&] {
              EXPECT_EQ(plat::screen_text(testing_support::TITLE_ROW, testing_support::CHART_TITLE_COL, 12),
                        "Sample again")
                  << plat::screen_dump();
              std::vector<chart::DayEntry> loaded;
              for (auto& d : chart::current.days)
                  if (d) loaded.push_back(*d);
              EXPECT_TRUE(same_records(loaded, imported));
          }),
          key::ESC, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(headless().keys_left(), 0u);
}

TEST_F(Cli, RichChartRoundTripKeepsEveryValue) {
    first_run();
    std::vector<chart::DayEntry> made;
    fmt::Bytes bytes = rich_chart(made);
    add_chart(bytes, "Rich Year");
    std::vector<chart::DayEntry> original = records_of(1);

    CliRun first = cli({"export", "2", "-o", "rich.csv"});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string csv = text_of_file(dir->file("rich.csv"));
    EXPECT_NE(csv.find("(Personal Option)"), std::string::npos);
    EXPECT_NE(csv.find("\"\""), std::string::npos) << "quotes in notes are doubled";
    EXPECT_NE(csv.find("\xc3\xa9"), std::string::npos) << "CP437 letters come out as UTF-8";

    CliRun imp = cli({"import", "rich.csv"});
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_NE(imp.out.find("chart 3 \"rich\""), std::string::npos) << imp.out;
    EXPECT_EQ(cli({"export", "3"}).out, csv);
    EXPECT_TRUE(same_records(records_of(2), original));

    chart::ChartHeader h;
    chart::GoalTexts g;
    fmt::decode_chart_head(*plat::read_file(chart_file(2)), h, g);
    EXPECT_EQ(h.year, 2024);
    EXPECT_EQ(chart::text_of(h.po_long), "Kayaking (sea)");
    EXPECT_EQ(chart::text_of(h.title), "rich");
    EXPECT_EQ(fmt::decode_settings(*plat::read_file(dir->file("fitledgr.sys"))).current_chart, 2);
}

TEST_F(Cli, EmptyMeasuresAreDerivedAndPointsComputed) {
    first_run();
    const std::string day = row({{"date", "1992-03-01"},
                                 {"weight_lb", "150"},
                                 {"activity", "in training"},
                                 {"note", "\"Hills, then home\""},
                                 {"strategy_1", "1"},
                                 {"strategy_8", "1"},
                                 {"ex1_kind", "running"},
                                 {"ex1_duration", "0:16:00"},
                                 {"ex1_miles", "2"}});
    // A line of blanks counts as blank; --name=value is the same as two words.
    ASSERT_TRUE(put_file(dir->file("short.csv"), header_row() + "\n  \t\n" + day + "\n"));
    CliRun imp = cli({"import", "short.csv", "--title=Hill runs"});
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_NE(imp.out.find("\"Hill runs\""), std::string::npos) << imp.out;
    EXPECT_EQ(cli({"export", "--output=short2.csv"}).code, 0);
    EXPECT_EQ(text_of_file(dir->file("short2.csv")), cli({"export", "2"}).out);
    std::vector<chart::DayEntry> r = records_of(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].day, 61) << "1 March of a leap year";
    EXPECT_FLOAT_EQ(r[0].weight_kg, static_cast<float>(150 * 0.4536));
    EXPECT_EQ(r[0].activity, 4);
    EXPECT_EQ(chart::text_of(r[0].note), "Hills, then home");
    EXPECT_EQ(r[0].strategies, 0x81u);
    EXPECT_EQ(r[0].ex1_code, 3);
    EXPECT_FLOAT_EQ(r[0].ex1_dist_m, static_cast<float>(2 * 1.6093));
    EXPECT_NEAR(r[0].ex1_points, 11.0, 1e-4) << "2 miles in 16:00";
}

TEST_F(Cli, BadRowsAreRefusedWithTheirLineAndNothingIsWritten) {
    first_run();
    const std::string head = header_row();
    const std::string good = row({{"date", "1992-01-02"}, {"weight_lb", "150"}});
    struct Case {
        std::string bad_row;
        const char* says;
        int line = 3;
    } cases[] = {
        {row({{"date", "1992-02-30"}}), "date \"1992-02-30\" is not a date"},
        {row({{"date", "2 Jan 1992"}}), "is not a date YYYY-MM-DD"},
        {row({{"date", "1993-01-01"}}), "date 1993-01-01 is not in 1992"},
        {row({{"date", "1992-01-02"}}), "a second row for 1992-01-02"},
        {row({{"date", "1992-01-03"}, {"weight_lb", "79"}}), "weight_lb \"79\""},
        {row({{"date", "1992-01-03"}, {"weight_kg", "555.1"}}), "weight_kg \"555.1\""},
        {row({{"date", "1992-01-03"}, {"activity", "Lazy"}}), "activity \"Lazy\""},
        {row({{"date", "1992-01-03"}, {"note", std::string(40, 'n')}}), "note is longer than 39"},
        {row({{"date", "1992-01-03"}, {"note", "\xe2\x82\xac"}}), "note holds a character"},
        // Invalid UTF-8, overlong forms of "/" among it.
        {row({{"date", "1992-01-03"}, {"note", "a\xc0\xaf"}}), "note holds a character"},
        {row({{"date", "1992-01-03"}, {"note", "\xe0\x80\xaf"}}), "note holds a character"},
        {row({{"date", "1992-01-03"}, {"note", "\xf0\x80\x80\xaf"}}), "note holds a character"},
        {row({{"date", "1992-01-03"}, {"note", "a\xafb"}}), "note holds a character"},
        {row({{"date", "1992-01-03"}, {"note", "\xed\xa0\x80"}}), "note holds a character"},
        {row({{"date", "1992-01-03"}, {"note", "\"two\r\nlines\""}}), "note holds a line break"},
        {row({{"date", "1992-01-03"}, {"strategy_3", "2"}}), "strategy_3 \"2\" is not 1 or 0"},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Runing"}}), "\"Runing\" is no kind of exercise"},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Running"}, {"ex1_duration", "1:60:00"}}),
         "ex1_duration \"1:60:00\""},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Running"}, {"ex1_duration", "18:12:16"}}),
         "up to 18:12:15"},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Golf"}, {"ex1_miles", "3"}}),
         "ex1_miles is given, but Golf has no such measure"},
        {row({{"date", "1992-01-03"}, {"ex2_kind", "Running"}, {"ex2_miles", "100.5"}}),
         "ex2_miles \"100.5\""},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Treadmill Walking"}, {"ex1_elevation", "21"}}),
         "ex1_elevation \"21\""},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Stair Climbing"}, {"ex1_rate", "12.5"}}),
         "ex1_rate \"12.5\" is not a whole number"},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "Boxing"}, {"ex1_points", "200.5"}}),
         "ex1_points \"200.5\""},
        {row({{"date", "1992-01-03"}, {"ex3_duration", "0:10:00"}}),
         "ex3_duration is given for an exercise entry without a kind"},
        {row({{"date", "1992-01-03"}, {"ex1_kind", "A (Personal Option)"}}) + "\r\n" +
             row({{"date", "1992-01-04"}, {"ex1_kind", "B (Personal Option)"}}),
         "a chart has one Personal Option", 4},
        {"1992-01-03,150", "2 fields where the header has 40"},
        {"1992-01-03,\"150", "a quoted field is never closed"},
    };
    const auto before = files();
    for (const Case& c : cases) {
        ASSERT_TRUE(put_file(dir->file("bad.csv"), head + "\r\n" + good + "\r\n" + c.bad_row + "\r\n"));
        CliRun r = cli({"import", "bad.csv"});
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_NE(r.err.find("bad.csv: line " + std::to_string(c.line) + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos);
        EXPECT_EQ(files(), before) << c.says;
    }
    // A header naming a column FitLedger does not know.
    ASSERT_TRUE(put_file(dir->file("bad.csv"), head + ",colour\r\n"));
    CliRun r = cli({"import", "bad.csv"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 1: unknown column \"colour\""), std::string::npos) << r.err;
}

TEST_F(Cli, FileProblemsEndWithCodeTwoAndLeaveTheFilesAlone) {
    // No settings in the current directory.
    EXPECT_EQ(cli({"export"}).code, 2);
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    EXPECT_EQ(cli({"import", "empty.csv"}).code, 2);

    first_run();
    EXPECT_EQ(cli({"import", "missing.csv"}).code, 2);
    EXPECT_EQ(cli({"export", "CHARTS/FITLEDGR.007"}).code, 2);
    CliRun none = cli({"export", "5"});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no chart 5 in"), std::string::npos) << none.err;
    // A damaged chart file: cut inside its records.
    std::string sample = text_of_file(chart_file(0));
    ASSERT_TRUE(put_file(dir->file("cut.cht"), sample.substr(0, sample.size() - 64)));
    CliRun cut = cli({"export", "cut.cht"});
    EXPECT_EQ(cut.code, 2);
    EXPECT_NE(cut.err.find("is damaged"), std::string::npos) << cut.err;
    EXPECT_EQ(cli({"export", "empty.csv"}).code, 2) << "not a chart at all";

    // A write that fails on the way (a full disk) leaves the Data Directory as
    // it was, whichever file it hits: the chart, or the directory after it.
    const auto before = files();
    for (int writes_before_failure : {0, 1}) {
        plat::fail_writes_after(writes_before_failure);
        CliRun r = cli({"import", "empty.csv"});
        plat::fail_writes_after(-1);
        EXPECT_EQ(r.code, 2) << writes_before_failure;
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
        EXPECT_EQ(files(), before);
    }
    ASSERT_TRUE(plat::make_directory(dir->file("out")) == plat::DosError::Ok);
    EXPECT_EQ(cli({"export", "-o", "out"}).code, 2) << "an output that cannot be written";
}

TEST_F(Cli, AFullDirectoryTakesNoTwentyFirstChart) {
    first_run();
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    for (int n = 2; n <= chart::MAX_CHARTS; ++n) {
        CliRun r = cli({"import", "empty.csv", "--title", "Chart " + std::to_string(n), "--year", "2026"});
        ASSERT_EQ(r.code, 0) << n << r.err;
    }
    const auto before = files();
    CliRun r = cli({"import", "empty.csv"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("holds 20 charts already"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before);
    EXPECT_EQ(cli({"export", "20"}).code, 0);
}

TEST_F(Cli, ImportWaitsWhileAnotherFitLedgerHasTheChartsOpen) {
    first_run();
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    int other = -1;
    ASSERT_EQ(plat::lock_directory(charts(), other), plat::LockResult::Taken);
    const auto before = files();
    CliRun r = cli({"import", "empty.csv"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("charts in use by another FitLedger"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before);
    plat::unlock_directory(other);
    EXPECT_EQ(cli({"import", "empty.csv"}).code, 0);
}

TEST_F(Cli, AProtectedChartIsExportedOnlyWithItsPassword) {
    first_run();
    std::string bytes = text_of_file(chart_file(0));
    chart::ChartHeader h = fmt::decode_header(
        fmt::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), fmt::HEADER_BYTES));
    h.password_on = 1;
    chart::set_text(h.password, "Walk");
    fmt::Bytes head = fmt::encode_header(h);
    bytes.replace(0, head.size(), std::string(head.begin(), head.end()));
    ASSERT_TRUE(put_file(chart_file(0), bytes));

    static std::optional<std::string> answer;
    cli::cli_hooks.ask_password = [](const std::string&) { return answer; };
    struct Case {
        std::optional<std::string> typed;
        int code;
    } cases[] = {{"Walk", 0}, {"walk", 1}, {std::nullopt, 1}};
    for (const Case& c : cases) {
        answer = c.typed;
        CliRun r = cli({"export", "1"});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out.empty(), c.code != 0);
    }
    cli::cli_hooks = cli::CliHooks{};
}

// Standard output as a target: "-o -" means it, and output it cannot take (a
// full disk) is a file problem, not success.
TEST_F(Cli, StandardOutputIsATargetWhoseFailureCounts) {
    first_run();
    const std::string csv = cli({"export", "1"}).out;
    CliRun dash = cli({"export", "1", "-o", "-"});
    EXPECT_EQ(dash.code, 0) << dash.err;
    EXPECT_EQ(dash.out, csv);
    EXPECT_FALSE(plat::file_exists(dir->file("-"))) << "no file named -";

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "1"}, std::vector<std::string>{"--help"}}) {
        std::fflush(stdout);
        const int saved = dup(1), full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        dup2(full, 1);
        close(full);
        testing::internal::CaptureStderr();
        const int code = cli::run_command_line(args);
        const std::string err = testing::internal::GetCapturedStderr();
        dup2(saved, 1);
        close(saved);
        std::clearerr(stdout);
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_NE(err.find("cannot write to standard output"), std::string::npos) << err;
    }
}
