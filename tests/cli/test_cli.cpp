// The command line: the sub-command table and its manuals, export and import of
// charts as CSV with their round trips, the rows import refuses, and the exit
// codes of every way a command can fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// What one command left behind: its exit code and its two output streams, kept apart so that a
// test can demand that an error never reaches standard output.
struct CliRun {
    int code;
    std::string out, err;
};

// A file that cannot be read gives an empty string, just as an empty file does. Callers to whom
// the difference matters ask plat whether the path exists as well.
std::string text_of_file(const std::string& path) {
    auto b = plat::read_file(path, testing_support::ANY_SIZE);
    return b ? std::string(b->begin(), b->end()) : std::string();
}

// The bytes go out exactly as given, so a test chooses its own line ends, and invalid UTF-8 or
// binary chart data passes through unchanged.
bool put_file(const std::string& path, const std::string& text) {
    return plat::write_file_atomic(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A chart year full of varied entries: every kind with its measures, weights,
// notes with commas, quotes and letters beyond ASCII, marks, and a Personal
// Option of the user's own.
fmt::Bytes rich_chart(std::vector<chart::DayEntry>& made) {
    // The fixed seed makes the same chart on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    auto uni = [&](double lo, double hi) {
        return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(rng));
    };
    auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The comma and the quote force quoting in the CSV. The bytes above 0x7F are CP437 letters:
    // 0x82 is the e with an acute accent that the round trip later looks for as the UTF-8 bytes C3
    // A9.
    const std::string letters = "abc XYZ 09,\"\x82\x81\xab\xb0\xfb'";
    chart::ChartHeader h;
    h.year = 2024;
    chart::set_year_fields(h);
    chart::set_text(h.title, "Rich Year");
    chart::store_personal_option(h, "Kayaking (sea)", "Kayak", "Strokes");
    chart::DayTable days;
    // Steps of one to three days leave gaps, so the round trip also covers days without a record.
    // 2024 is a leap year, which makes 366 a valid last day.
    for (int day = 1; day <= 366; day += num(1, 3)) {
        auto d = std::make_unique<chart::DayEntry>();
        d->day = static_cast<std::int16_t>(day);
        chart::day_to_date(day, h.year, d->month, d->mday);
        // One day in five gets no weight and keeps the entry's initial values.
        if (num(0, 4)) {
            // 80 and 700 are the lowest and highest pounds import accepts; a weight outside them
            // could be exported but not read back.
            d->weight_lb = static_cast<std::uint16_t>(num(80, 700));
            d->weight_kg = static_cast<float>(d->weight_lb * 0.4536);
        }
        d->activity = static_cast<std::int16_t>(num(0, 5));
        std::string note;
        // At most 39 characters, the longest note import takes.
        for (int i = num(0, 39); i > 0; --i)
            note += letters[static_cast<std::size_t>(num(0, static_cast<int>(letters.size()) - 1))];
        // Import trims blanks around a cell, so a note ending in blanks would not come back the
        // same. For a note of blanks alone the search gives npos, npos + 1 wraps to 0, and the
        // whole note is erased.
        note.erase(note.find_last_not_of(' ') + 1);
        chart::set_text(d->note, note);
        // Eight bits, one for each strategy column of the CSV.
        d->strategies = static_cast<std::uint32_t>(num(0, 255));
        for (int n = 1; n <= 3; ++n) {
            chart::ExerciseEntry e;
            if (num(0, 3) == 0) continue;
            // Gives codes 1 to 45: day 1, entry 1 is 8 % 45 + 1 = 9. Since 7 and 45 share no
            // factor, successive days move through the whole range instead of circling among a few
            // codes.
            e.code = static_cast<std::int16_t>((day * 7 + n) % 45 + 1);
            // 65535 seconds is 18:12:15, the longest duration import accepts.
            e.time = static_cast<std::uint16_t>(num(0, 65535));
            e.points = uni(0, 200);
            using M = exercise::Measures;
            // Only the fields that belong to the kind are filled, because import refuses a measure
            // the kind does not have. Metres or kilometres are derived with the same factors
            // import uses for an empty cell.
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
                // Counts are drawn as whole numbers, since import refuses a fraction in such a
                // rate.
                case M::RoundTrips: e.rate = static_cast<float>(num(0, 999)); break;
                case M::SpeedElevation:
                    // Here rate holds the speed and dist the elevation, up to the 20 that import
                    // allows.
                    e.rate = uni(0, 10);
                    e.dist = static_cast<float>(num(0, 20));
                    break;
                case M::OwnUnits: e.dist = uni(0, 9999.9); break;
                case M::None: break;
            }
            chart::write_exercise_entry(*d, n, e);
        }
        // The copy must come before the move, which leaves d null.
        made.push_back(*d);
        days[static_cast<std::size_t>(day)] = std::move(d);
    }
    return fmt::encode_chart(h, chart::GoalTexts{}, chart::StrategyLines{}, days);
}

// Fixture for commands run inside the test process. A test usually calls first_run for the
// settings and chart 1, runs each command through cli, and then looks at the files in the
// temporary directory. Chart numbers on the command line count from 1, while chart_file and
// records_of count from 0.
class Cli : public ProgramTest {
  protected:
    // The first run in the program itself: the Data Directory CHARTS with the
    // sample chart as chart 1.
    void first_run() {
        ASSERT_TRUE(testing_support::copy_program_file("sample.cht", dir->path()));
        // The keys are queued before run_program, which then plays them as the user's session.
        keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY, key::ESC, key::ESC,
              key::RET});
        ASSERT_EQ(run_program(), 0);
        restart();
    }
    // A real command starts in a fresh process. Here the globals of the platform layer and of the
    // program outlive a run, so both are reset by hand to keep one run from seeing the state of
    // another.
    void restart() {
        plat::kit_reset();
        app::reset_program_state();
    }

    // Resets the program state on both sides of the command, so neither the test's earlier steps
    // nor the command's leftovers leak across. Files are untouched by this, and successive calls
    // build on what earlier ones wrote.
    CliRun cli(std::vector<std::string> args) {
        restart();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = cli::run_command_line(args);
        // A braced list is evaluated left to right, and fetching the captured text also ends the
        // capture, so both streams are back to normal before the second restart.
        CliRun r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        restart();
        return r;
    }

    // The program's files as they stand, to show that a refused command wrote nothing.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> f;
        f["fitledgr.sys"] = text_of_file(dir->file("fitledgr.sys"));
        // Goes through all the slots instead of trusting the directory, so a stray chart file that
        // the directory does not list still shows up as an extra key when two snapshots are
        // compared.
        for (int n = 0; n < chart::MAX_CHARTS; ++n)
            if (plat::file_exists(chart_file(n))) f[chart_file(n)] = text_of_file(chart_file(n));
        f["DIR"] = text_of_file(charts() + "/FITLEDGR.DIR");
        return f;
    }

    // Chart `number` (0-based) as the program reads it.
    std::vector<chart::DayEntry> records_of(int number) {
        // The file must exist, since the read result is dereferenced unchecked. The header, goals
        // and strategies are decoded only because the decoder fills them along with the records.
        chart::ChartHeader h;
        chart::GoalTexts g;
        chart::StrategyLines s{};
        std::vector<chart::DayEntry> r;
        fmt::decode_chart(*plat::read_file(chart_file(number), testing_support::ANY_SIZE), h, g, s, r);
        return r;
    }

    // Puts bytes in place as chart 2, first the file and then its entry in the directory. It
    // relies on first_run having made chart 1 and the directory file.
    void add_chart(const fmt::Bytes& bytes, const std::string& title) {
        ASSERT_TRUE(plat::write_file_atomic(chart_file(1), bytes));
        chart::ChartDirectory d =
            fmt::decode_directory(*plat::read_file(charts() + "/FITLEDGR.DIR", testing_support::ANY_SIZE));
        // last_index counts from 0, so 1 means the directory lists two charts.
        d.last_index = 1;
        chart::set_text(d.titles[1], title);
        ASSERT_TRUE(plat::write_file_atomic(charts() + "/FITLEDGR.DIR", fmt::encode_directory(d)));
    }
};

// A CSV header row, and a row with the given cells (the others empty).
std::string header_row() {
    // Built from the command's own column table, so the test rows follow it when a column is added
    // or moved.
    std::string head;
    for (const std::string& c : cli::csv::column_names()) head += (head.empty() ? "" : ",") + c;
    return head;
}
// Cells are pasted in as they stand: a value holding a comma, a quote or a line break must bring
// its own CSV quotes. A name that is not a column is dropped silently, so spell it as in the
// table. The date must be given, because a comma is written only once out holds something. The map
// is taken by value since operator[] needs a mutable one.
std::string row(std::map<std::string, std::string> values) {
    std::string out;
    for (const std::string& c : cli::csv::column_names()) {
        if (!out.empty()) out += ',';
        out += values.count(c) ? values[c] : "";
    }
    return out;
}

// Compares the encoded form of each day, so two records count as equal when a chart file would
// hold the same bytes for them. This covers the fields of the format, floats included, with no
// tolerance.
bool same_records(const std::vector<chart::DayEntry>& a, const std::vector<chart::DayEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fmt::encode_day(a[i]) != fmt::encode_day(b[i])) return false;
    return true;
}
}  // namespace

// Needs no fixture, because these commands end at their arguments or a manual. The import cases
// name a.csv without creating it: exit code 1, not the 2 of a file problem, shows that arguments
// are judged before the file is opened.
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
    // One manual for each name in the table, so a new sub-command is held to the same width
    // without a change here.
    for (const std::string& n : names) manuals.push_back({"help", n});
    for (const std::vector<std::string>& args : manuals) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cli::run_command_line(args), 0);
        std::istringstream text(testing::internal::GetCapturedStdout());
        // getline drops the line end, so the limit applies to the text alone; size counts bytes.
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
        // A failed export may be feeding a pipe or a file, so its message must not be mixed into
        // the data.
        if (c.code != 0) {
            EXPECT_TRUE(out.empty()) << "errors go to standard error: " << out;
        }
    }
}

// Exports the sample, imports the result as chart 2 and compares on three levels: the CSV text,
// the stored records, and what the program itself has in memory once it opens the new chart.
TEST_F(Cli, SampleChartRoundTripOpensInFitLedgerAsExported) {
    first_run();
    CliRun first = cli({"export", "-o", "sample.csv"});  // the Current Chart
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string csv = text_of_file(dir->file("sample.csv"));
    EXPECT_TRUE(csv.starts_with("date,weight_lb,weight_kg,activity,note,strategy_1,"));
    // The same chart named three ways, as the current one, by number and by path, has to give the
    // same text.
    EXPECT_EQ(cli({"export", "1"}).out, csv) << "by number, to standard output";
    EXPECT_EQ(cli({"export", "CHARTS/FITLEDGR.000"}).out, csv) << "by file";

    CliRun imp = cli({"import", "sample.csv", "--title", "Sample again"});
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_NE(imp.out.find("into chart 2 \"Sample again\""), std::string::npos) << imp.out;
    EXPECT_EQ(cli({"export", "2"}).out, csv) << "export, import, export gives the same CSV";
    // Equal CSV alone would not show a value that the text form had rounded on the way, so the
    // stored records are compared too.
    EXPECT_TRUE(same_records(records_of(1), records_of(0))) << "the sample's days come back whole";

    // FitLedger opens the imported chart as the Current Chart, its days loaded.
    const std::vector<chart::DayEntry> imported = records_of(1);
    // The check step sits between the keys that open the chart and the ESC keys that leave it, so
    // it looks at chart::current while the imported chart is still loaded.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, ANY_KEY, Step::check([&] {
              EXPECT_EQ(plat::screen_text(testing_support::TITLE_ROW, testing_support::CHART_TITLE_COL, 12),
                        "Sample again")
                  << plat::screen_dump();
              std::vector<chart::DayEntry> loaded;
              // The table has a slot for each day number, and a day without a record is a null
              // pointer. Walking it in order gives the records in day order, as the decoder does.
              for (auto& d : chart::current.days)
                  if (d) loaded.push_back(*d);
              EXPECT_TRUE(same_records(loaded, imported));
          }),
          key::ESC, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    // A key left over would mean that the program ended before the script did, and so took another
    // path than the one meant.
    EXPECT_EQ(headless().keys_left(), 0u);
}

TEST_F(Cli, RichChartRoundTripKeepsEveryValue) {
    first_run();
    std::vector<chart::DayEntry> made;
    fmt::Bytes bytes = rich_chart(made);
    add_chart(bytes, "Rich Year");
    // Read back from the chart file, so both sides of the comparison below have passed through the
    // same decoder.
    std::vector<chart::DayEntry> original = records_of(1);

    CliRun first = cli({"export", "2", "-o", "rich.csv"});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string csv = text_of_file(dir->file("rich.csv"));
    EXPECT_NE(csv.find("(Personal Option)"), std::string::npos);
    EXPECT_NE(csv.find("\"\""), std::string::npos) << "quotes in notes are doubled";
    EXPECT_NE(csv.find("\xc3\xa9"), std::string::npos) << "CP437 letters come out as UTF-8";

    CliRun imp = cli({"import", "rich.csv"});
    ASSERT_EQ(imp.code, 0) << imp.err;
    // Without --title the chart is named after the file, less its extension: rich.csv gives
    // "rich".
    EXPECT_NE(imp.out.find("chart 3 \"rich\""), std::string::npos) << imp.out;
    EXPECT_EQ(cli({"export", "3"}).out, csv);
    EXPECT_TRUE(same_records(records_of(2), original));

    chart::ChartHeader h;
    chart::GoalTexts g;
    fmt::decode_chart_head(*plat::read_file(chart_file(2), testing_support::ANY_SIZE), h, g);
    EXPECT_EQ(h.year, 2024);
    // The kind cells carry the name of the user's own exercise, which is how it gets back into the
    // header of the new chart.
    EXPECT_EQ(chart::text_of(h.po_long), "Kayaking (sea)");
    EXPECT_EQ(chart::text_of(h.title), "rich");
    // current_chart counts from 0, so 2 is chart 3: an import makes its new chart the current one.
    EXPECT_EQ(fmt::decode_settings(*plat::read_file(dir->file("fitledgr.sys"), testing_support::ANY_SIZE))
                  .current_chart,
              2);
}

// Leaves the kilograms, kilometres and points cells empty, to show that import fills them from the
// cells that are given.
TEST_F(Cli, EmptyMeasuresAreDerivedAndPointsComputed) {
    first_run();
    // The kind is written in lower case on purpose, since names are matched whatever their case.
    // The note brings its own quotes because it holds a comma.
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
    // With no chart named, export takes the current one, which the import has just made chart 2;
    // hence the comparison with an export of 2.
    EXPECT_EQ(cli({"export", "--output=short2.csv"}).code, 0);
    EXPECT_EQ(text_of_file(dir->file("short2.csv")), cli({"export", "2"}).out);
    std::vector<chart::DayEntry> r = records_of(1);
    ASSERT_EQ(r.size(), 1u);
    // 31 days of January and 29 of February come before it, so 1 March is day 61.
    EXPECT_EQ(r[0].day, 61) << "1 March of a leap year";
    EXPECT_FLOAT_EQ(r[0].weight_kg, static_cast<float>(150 * 0.4536));
    EXPECT_EQ(r[0].activity, 4);
    EXPECT_EQ(chart::text_of(r[0].note), "Hills, then home");
    // strategy_1 is bit 0 and strategy_8 is bit 7: 0x01 | 0x80 = 0x81.
    EXPECT_EQ(r[0].strategies, 0x81u);
    EXPECT_EQ(r[0].ex1_code, 3);
    // The kilometres come from the miles: 2 * 1.6093 = 3.2186.
    EXPECT_FLOAT_EQ(r[0].ex1_dist_m, static_cast<float>(2 * 1.6093));
    EXPECT_NEAR(r[0].ex1_points, 11.0, 1e-4) << "2 miles in 16:00";
}

// Each case is one file of header, good row and bad row. The good row matters: it sets the chart
// year to 1992, it takes the date that the duplicate case repeats, and it must not be stored
// either when the row after it is refused.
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
        {row({{"date", "1992-01-03"}, {"note", "a\xaf" "b"}}), "note holds a character"},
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
    // One snapshot serves all the cases, because none of them may change anything. The bad.csv
    // rewritten in the loop is not part of it.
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

// Exit code 1 is for a wrong command or wrong data, 2 for a file that is missing, damaged or
// cannot be written.
TEST_F(Cli, FileProblemsEndWithCodeTwoAndLeaveTheFilesAlone) {
    // No settings in the current directory.
    EXPECT_EQ(cli({"export"}).code, 2);
    // A header with the date column alone is a valid CSV without rows, so later imports of this
    // file fail only for the reason under test.
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    EXPECT_EQ(cli({"import", "empty.csv"}).code, 2);

    first_run();
    EXPECT_EQ(cli({"import", "missing.csv"}).code, 2);
    EXPECT_EQ(cli({"export", "CHARTS/FITLEDGR.007"}).code, 2);
    // A number is looked up in the directory, so an unknown one is a wrong argument with code 1,
    // whereas the missing file named by path above gives 2.
    CliRun none = cli({"export", "5"});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no chart 5 in"), std::string::npos) << none.err;
    // A damaged chart file: cut inside its records.
    std::string sample = text_of_file(chart_file(0));
    // The cut copy gets a name of its own, which leaves chart 1 whole for the checks that follow.
    ASSERT_TRUE(put_file(dir->file("cut.cht"), sample.substr(0, sample.size() - 64)));
    CliRun cut = cli({"export", "cut.cht"});
    EXPECT_EQ(cut.code, 2);
    EXPECT_NE(cut.err.find("is damaged"), std::string::npos) << cut.err;
    EXPECT_EQ(cli({"export", "empty.csv"}).code, 2) << "not a chart at all";

    // A write that fails on the way (a full disk) leaves the Data Directory as
    // it was, whichever file it hits: the chart, or the directory after it.
    const auto before = files();
    // With 0 the first write fails. With 1 the chart file is already written when the directory
    // fails, so import has to take the new chart away again or files() would show an extra key.
    for (int writes_before_failure : {0, 1}) {
        plat::fail_writes_after(writes_before_failure);
        CliRun r = cli({"import", "empty.csv"});
        // Switches the failure off at once, since the counter is global and would hit the writes
        // of later steps.
        plat::fail_writes_after(-1);
        EXPECT_EQ(r.code, 2) << writes_before_failure;
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
        EXPECT_EQ(files(), before);
    }
    // The target name is already a directory, so it cannot be opened as an output file.
    ASSERT_TRUE(plat::make_directory(dir->file("out")) == plat::DosError::Ok);
    EXPECT_EQ(cli({"export", "-o", "out"}).code, 2) << "an output that cannot be written";
}

TEST_F(Cli, AFullDirectoryTakesNoTwentyFirstChart) {
    first_run();
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    // Starts at 2 because first_run has made chart 1; after the loop all 20 places are taken.
    for (int n = 2; n <= chart::MAX_CHARTS; ++n) {
        CliRun r = cli({"import", "empty.csv", "--title", "Chart " + std::to_string(n), "--year", "2026"});
        ASSERT_EQ(r.code, 0) << n << r.err;
    }
    const auto before = files();
    CliRun r = cli({"import", "empty.csv"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("holds 20 charts already"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before);
    // The last place is a usable chart, not just a counted one.
    EXPECT_EQ(cli({"export", "20"}).code, 0);
}

TEST_F(Cli, ImportWaitsWhileAnotherFitLedgerHasTheChartsOpen) {
    first_run();
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    // Receives the handle of the lock, which unlock_directory needs to release it. The test itself
    // plays the other FitLedger, so the lock has to hold even against a command in the same
    // process.
    int other = -1;
    ASSERT_EQ(plat::lock_directory(charts(), other), plat::LockResult::Taken);
    const auto before = files();
    CliRun r = cli({"import", "empty.csv"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("charts in use by another FitLedger"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before);
    plat::unlock_directory(other);
    // The same command now succeeds, which shows that the lock alone stood in its way.
    EXPECT_EQ(cli({"import", "empty.csv"}).code, 0);
}

TEST_F(Cli, AProtectedChartIsExportedOnlyWithItsPassword) {
    first_run();
    std::string bytes = text_of_file(chart_file(0));
    // Only the header is decoded and encoded again. It is then laid over the same bytes at the
    // start of the file, so the records behind it keep their places.
    chart::ChartHeader h = fmt::decode_header(
        fmt::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), fmt::HEADER_BYTES));
    h.password_on = 1;
    chart::set_text(h.password, "Walk");
    fmt::Bytes head = fmt::encode_header(h);
    bytes.replace(0, head.size(), std::string(head.begin(), head.end()));
    ASSERT_TRUE(put_file(chart_file(0), bytes));

    // Static, so that the hook's lambda can read it without a capture; each case sets it before
    // its command runs.
    static std::optional<std::string> answer;
    cli::cli_hooks.ask_password = [](const std::string&) { return answer; };
    struct Case {
        std::optional<std::string> typed;
        // "walk" fails because upper and lower case count, and nullopt stands for a prompt that
        // got no answer.
        int code;
    } cases[] = {{"Walk", 0}, {"walk", 1}, {std::nullopt, 1}};
    for (const Case& c : cases) {
        answer = c.typed;
        CliRun r = cli({"export", "1"});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out.empty(), c.code != 0);
    }
    // The hooks are global, so the defaults are put back for later tests. The loop above uses
    // EXPECT, not ASSERT, so a failed case still gets here.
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
        // Text still in the buffer would otherwise be written to /dev/full after the switch and
        // lost.
        std::fflush(stdout);
        // Swaps descriptor 1 itself, because the command writes through the normal stdout.
        // /dev/full opens without trouble but fails each write as a full disk does.
        const int saved = dup(1), full = open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        dup2(full, 1);
        close(full);
        // Only standard error is captured; capturing standard output would redirect descriptor 1
        // away from /dev/full.
        testing::internal::CaptureStderr();
        const int code = cli::run_command_line(args);
        const std::string err = testing::internal::GetCapturedStderr();
        // Restored before the checks, so that the messages of a failing one can be printed.
        dup2(saved, 1);
        close(saved);
        // The failed write leaves the error flag of stdout set, and a later command in this
        // process could take it for a failure of its own.
        std::clearerr(stdout);
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_NE(err.find("cannot write to standard output"), std::string::npos) << err;
    }
}

namespace {
// A command run in a child process, for its peak memory: the growth of the
// child's largest resident size over what it had from the test at its start.
struct ChildRun {
    // Stays -1 until the child has been waited for, a value no exit status can have.
    int code = -1;
    long growth_kb = 0;
};
ChildRun run_in_child(const std::vector<std::string>& args) {
    // Empties all output buffers before the fork, so the child holds no copy of pending text that
    // it might write a second time.
    std::fflush(nullptr);
    struct rusage self {};
    ::getrusage(RUSAGE_SELF, &self);
    pid_t pid = ::fork();
    // The child drops its output and leaves through _exit, which skips the exit handlers and
    // static destructors it inherited from the test program. The command's return value becomes
    // the exit status.
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::_exit(cli::run_command_line(args));
    }
    int status = 0;
    struct rusage child {};
    ::wait4(pid, &status, 0, &child);
    ChildRun r;
    // A child ended by a signal gives 128 plus its number, as shells report it: signal 9 gives
    // 137, which cannot pass for the expected 1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux counts ru_maxrss in kilobytes, hence the limit of 64 * 1024 where this is checked. The
    // difference takes off what the test process had already used.
    r.growth_kb = child.ru_maxrss - self.ru_maxrss;
    return r;
}

// Names for the inputs no CSV, chart or recovery file can be.
struct BadInput {
    // The name is for failure messages, the path for the command line.
    const char* name;
    std::string path;
};
std::vector<BadInput> bad_inputs(const testing_support::TempDir& dir) {
    // Nothing ever writes to the FIFO, so a plain blocking open for reading would hang the test.
    std::string fifo = dir.file("fifo"), sparse = dir.file("sparse");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    // ftruncate sets the size without writing data, so the 4 GiB take almost no disk space. The
    // shift is done in off_t because the result does not fit a 32-bit int.
    EXPECT_EQ(::ftruncate(fd, off_t{4} << 30), 0) << "a 4 GiB sparse file";
    ::close(fd);
    return {{"/dev/zero", "/dev/zero"}, {"a FIFO", fifo}, {"a 4 GiB sparse file", sparse}};
}

// make is a plain function pointer, so callers pass lambdas without captures. It returns a
// reference, so the string has to outlive the call, which is why they keep it static; the text is
// copied into out before the next call. What the number means, a day or a line, is up to make.
std::string many_rows(int first_line, int count, const std::string& (*make)(int)) {
    std::string out;
    for (int i = 0; i < count; ++i) out += make(first_line + i) + "\r\n";
    return out;
}
}  // namespace

TEST_F(Cli, InputsNoCsvOrChartCanBeAreRefusedAtOnceInBoundedMemory) {
    first_run();
    const auto before = files();
    for (const BadInput& in : bad_inputs(*dir)) {
        CliRun r = cli({"import", in.path});
        EXPECT_EQ(r.code, 1) << in.name << ": " << r.err;
        EXPECT_NE(r.err.find(in.path + ": line 1: "), std::string::npos) << in.name << ": " << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        // Run again in a child because peak memory is counted for a whole process and never falls,
        // so earlier tests would hide the cost of this command.
        ChildRun child = run_in_child({"import", in.path});
        EXPECT_EQ(child.code, 1) << in.name;
        EXPECT_LT(child.growth_kb, 64 * 1024) << in.name << ": peak memory under 64 MB";

        CliRun e = cli({"export", in.path});
        EXPECT_EQ(e.code, 2) << in.name << ": " << e.err;
        EXPECT_NE(e.err.find(in.path + " is damaged"), std::string::npos) << in.name << ": " << e.err;
        CliRun p = cli({"plot", "big-picture", in.path, "-o", dir->file("x.png")});
        EXPECT_EQ(p.code, 2) << in.name << ": " << p.err;
        EXPECT_FALSE(plat::file_exists(dir->file("x.png")));
    }
    EXPECT_EQ(files(), before);
}

TEST_F(Cli, FilesOneByteLargerThanTheirFormatAreDamaged) {
    first_run();
    std::string sample = text_of_file(chart_file(0));
    // The limit is exactly a chart with a record for each of 366 days, so the sample as it stands
    // is the largest accepted file and one byte more is the smallest refused.
    ASSERT_EQ(sample.size(), fmt::CHART_MAX_BYTES) << "the sample holds every day of 1992";
    EXPECT_EQ(cli({"export", chart_file(0)}).code, 0);
    ASSERT_TRUE(put_file(dir->file("long.cht"), sample + "x"));
    CliRun r = cli({"export", "long.cht"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("long.cht is damaged: larger than a chart can be (47776 bytes)"), std::string::npos)
        << r.err;

    // The settings and the directory file: their sizes exactly, then a byte more.
    const std::string settings = text_of_file(dir->file("fitledgr.sys"));
    const std::string directory = text_of_file(charts() + "/FITLEDGR.DIR");
    ASSERT_EQ(settings.size(), fmt::SETTINGS_BYTES);
    ASSERT_EQ(directory.size(), fmt::DIRECTORY_BYTES);
    ASSERT_TRUE(put_file(dir->file("fitledgr.sys"), settings + "x"));
    r = cli({"export", "1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("fitledgr.sys is damaged: larger than a settings file can be (116 bytes)"),
              std::string::npos)
        << r.err;
    // The settings are made whole before the directory is damaged, so that each message can come
    // from one file only.
    ASSERT_TRUE(put_file(dir->file("fitledgr.sys"), settings));
    ASSERT_TRUE(put_file(charts() + "/FITLEDGR.DIR", directory + "x"));
    r = cli({"export", "1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("FITLEDGR.DIR is damaged: larger than a directory file can be (562 bytes)"),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(put_file(charts() + "/FITLEDGR.DIR", directory));
    // With both files restored the same command works, so the extra byte was the sole cause of the
    // refusals.
    EXPECT_EQ(cli({"export", "1"}).code, 0);
}

TEST_F(Cli, ImportTakesAYearOfRowsAndNoMore) {
    first_run();
    // Every day of 1992, then one row more (a day again: refused for its count first).
    static const auto day_row = [](int day) -> const std::string& {
        static std::string r;
        int m = 0, d = 0;
        chart::day_to_date(day > 366 ? 1 : day, 1992, m, d);
        char date[16];
        std::snprintf(date, sizeof date, "1992-%02d-%02d", m, d);
        r = row({{"date", date}, {"weight_lb", "150"}});
        return r;
    };
    const std::string head = header_row() + "\r\n";
    ASSERT_TRUE(put_file(dir->file("year.csv"), head + many_rows(1, 366, day_row)));
    CliRun r = cli({"import", "year.csv"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(records_of(1).size(), 366u);

    const auto before = files();
    ASSERT_TRUE(put_file(dir->file("more.csv"), head + many_rows(1, 367, day_row)));
    r = cli({"import", "more.csv"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("more.csv: line 368: more rows than a year has days (366)"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("a second row"), std::string::npos) << "refused on its count, before its date";
    EXPECT_EQ(files(), before);
}

TEST_F(Cli, TwentyBadRowsAreShownAndTheRestCounted) {
    first_run();
    // Ignores its number: all the rows carry the same impossible month, so each one counts as bad
    // for the same reason.
    static const auto bad_row = [](int) -> const std::string& {
        static const std::string r = row({{"date", "1992-13-01"}});
        return r;
    };
    const std::string head = header_row() + "\r\n";
    struct Case {
        int bad;
        // The tail counts the bad rows beyond the 20 shown: 21 - 20 = 1 and 366 - 20 = 346. 366 is
        // also the most rows allowed, so the limit on rows does not interfere.
        const char* tail;  // the last line before "nothing was written", or none
    } cases[] = {{20, nullptr}, {21, "\u2026 and 1 more bad rows"}, {366, "\u2026 and 346 more bad rows"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(put_file(dir->file("bad.csv"), head + many_rows(2, c.bad, bad_row)));
        CliRun r = cli({"import", "bad.csv"});
        EXPECT_EQ(r.code, 1) << c.bad;
        std::size_t shown = 0;
        // Counts the occurrences; at moves one past each match, or find would return the same one
        // forever.
        for (std::size_t at = 0; (at = r.err.find("is not a date", at)) != std::string::npos; ++at) ++shown;
        EXPECT_EQ(shown, 20u) << c.bad << ":\n" << r.err;
        EXPECT_NE(r.err.find("bad.csv: line 21: "), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("bad.csv: line 22: "), std::string::npos) << "the 21st bad row is counted only";
        if (c.tail)
            EXPECT_NE(r.err.find(std::string("bad.csv: ") + c.tail + "\n"), std::string::npos) << r.err;
        else EXPECT_EQ(r.err.find("more bad rows"), std::string::npos) << r.err;
    }
    // A million bad rows stop at the first row past a year.
    std::string million = head;
    for (int i = 0; i < 1000000; ++i) million += "x\r\n";
    ASSERT_TRUE(put_file(dir->file("million.csv"), million));
    CliRun r = cli({"import", "million.csv"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("million.csv: line 368: more rows than a year has days"), std::string::npos)
        << r.err;
    // Bounds the whole error text, so a huge bad file cannot flood the terminal.
    EXPECT_LT(r.err.size(), 20000u) << "not a line for each";
}

TEST_F(Cli, ARowOrAFileLongerThanAYearOfRowsIsRefused) {
    first_run();
    const std::string head = header_row() + "\r\n";
    const std::string day = row({{"date", "1992-01-01"}, {"weight_lb", "150"}});
    // Blanks pad a cell (they are trimmed) to the longest row, then one byte more.
    auto padded = [&](std::size_t length) {
        std::string r = day;
        r.insert(r.find(",150,") + 1, std::string(length - day.size(), ' '));
        return r;
    };
    ASSERT_TRUE(put_file(dir->file("wide.csv"), head + padded(cli::csv::MAX_ROW_BYTES) + "\r\n"));
    CliRun r = cli({"import", "wide.csv"});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(put_file(dir->file("wide.csv"), head + padded(cli::csv::MAX_ROW_BYTES + 1) + "\r\n"));
    r = cli({"import", "wide.csv"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("wide.csv: line 2: a row longer than 16384 bytes"), std::string::npos) << r.err;

    // Blank lines (skipped) fill a file to the most a year of rows can, then one byte more.
    auto filled = [&](std::size_t size) {
        std::string text = head + day + "\r\n";
        std::string blank(cli::csv::MAX_ROW_BYTES - 1, ' ');
        blank += '\n';
        while (text.size() + blank.size() <= size) text += blank;
        return text + std::string(size - text.size(), '\n');
    };
    ASSERT_TRUE(put_file(dir->file("long.csv"), filled(cli::csv::MAX_CSV_BYTES)));
    r = cli({"import", "long.csv"});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(put_file(dir->file("long.csv"), filled(cli::csv::MAX_CSV_BYTES + 1)));
    r = cli({"import", "long.csv"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("more than a year of rows can fill"), std::string::npos) << r.err;
}

// Tries each of the program's own names directly and through a symbolic link, with both commands
// that write an output file. Some targets do not exist yet, and those must not be created either.
TEST_F(Cli, ExportAndPlotRefuseToWriteOverFitLedgersOwnFiles) {
    first_run();
    ASSERT_TRUE(put_file(dir->file("empty.csv"), "date\n"));
    ASSERT_EQ(cli({"import", "empty.csv"}).code, 0);  // chart 2, FITLEDGR.001
    ASSERT_TRUE(put_file(dir->file("manual.exe"), "the guide program"));
    ASSERT_TRUE(put_file(dir->file("FITLEDGR.WAY"), "the guide"));
    ASSERT_TRUE(put_file(chart_file(0) + ".unsaved", "kept changes"));
    ASSERT_EQ(plat::make_directory(dir->file("other")), plat::DosError::Ok);
    // The message gives the path with links resolved, and the temporary directory may itself be
    // reached through one.
    const std::string real = plat::resolved_path(dir->path());
    // The chart exported itself, another chart, and names FitLedger would make.
    const char* targets[] = {"fitledgr.sys",        "sample.cht",
                             "manual.exe",          "FITLEDGR.WAY",
                             "CHARTS/FITLEDGR.DIR", "CHARTS/FITLEDGR.000",
                             "CHARTS/FITLEDGR.001", "CHARTS/FITLEDGR.000.unsaved",
                             "CHARTS/FITLEDGR.019", "CHARTS/FITLEDGR.019.unsaved",
                             "CHARTS/FITLEDGR.DEL"};
    int links = 0;
    for (const char* t : targets) {
        const std::string target = dir->file(t);
        // Recorded apart from the contents, since text_of_file gives an empty string for a missing
        // file too.
        const bool existed = plat::path_exists(target);
        const std::string before = text_of_file(target);
        for (bool via_link : {false, true}) {
            std::string path = t;
            if (via_link) {
                // The counter gives each link a fresh name, so symlink never meets one left by an
                // earlier target. For a target that does not exist the link dangles, and writing
                // through it would create the file.
                path = "other/link" + std::to_string(++links);
                ASSERT_EQ(::symlink(target.c_str(), dir->file(path).c_str()), 0);
            }
            for (const std::vector<std::string>& command :
                 {std::vector<std::string>{"export", "1", "-o", path},
                  std::vector<std::string>{"plot", "big-picture", "1", "-o", path}}) {
                CliRun r = cli(command);
                EXPECT_EQ(r.code, 2) << command[0] << " -o " << path;
                // The target's own path is expected even when the command was given the link, so
                // the user learns which file was in danger.
                EXPECT_NE(r.err.find("refusing to write over FitLedger's own file " + real + "/" + t),
                          std::string::npos)
                    << r.err;
                EXPECT_EQ(plat::path_exists(target), existed) << t;
                EXPECT_EQ(text_of_file(target), before) << t << ": byte for byte as it was";
            }
        }
    }
    // The same names anywhere else are the user's to write.
    EXPECT_EQ(cli({"export", "1", "-o", "other/FITLEDGR.000"}).code, 0);
    EXPECT_EQ(cli({"plot", "big-picture", "1", "-o", "other/fitledgr.sys"}).code, 0);
    EXPECT_EQ(cli({"export", "1", "-o", "out.csv"}).code, 0);
}

TEST_F(Cli, DatesFrom1900To2099AndLinesCountedThroughQuotedLineBreaks) {
    first_run();
    const std::string head = header_row() + "\r\n";
    // No --year is given, so the chart takes its year from the row, and the date alone decides
    // whether the file is accepted.
    struct Case {
        const char* date;
        bool taken;
    } cases[] = {{"1899-12-31", false}, {"1900-01-01", true}, {"2099-12-31", true}, {"2100-01-01", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(
            put_file(dir->file("day.csv"), head + row({{"date", c.date}, {"weight_lb", "150"}}) + "\r\n"));
        CliRun r = cli({"import", "day.csv", "--title", c.date});
        EXPECT_EQ(r.code, c.taken ? 0 : 1) << c.date << ": " << r.err;
        if (!c.taken) {
            EXPECT_NE(r.err.find(std::string("line 2: date \"") + c.date +
                                 "\" is not a date YYYY-MM-DD from 1900 to 2099"),
                      std::string::npos)
                << r.err;
        }
    }
    // A quoted note over two lines (itself refused) moves the next row to line 4.
    ASSERT_TRUE(put_file(dir->file("two.csv"),
                         head + row({{"date", "1992-01-02"}, {"note", "\"two\r\nlines\""}}) + "\r\n" +
                             row({{"date", "1992-01-03"}, {"weight_lb", "79"}}) + "\r\n"));
    CliRun r = cli({"import", "two.csv"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("two.csv: line 2: note holds a line break"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("two.csv: line 4: weight_lb \"79\""), std::string::npos) << r.err;
}

// Each import limit at both accepted edges and both refused neighbours.
TEST_F(Cli, ImportLimitsHoldAtBothEdges) {
    first_run();
    const std::string head = header_row() + "\r\n";
    struct Case {
        std::map<std::string, std::string> cells;
        bool taken;
    } cases[] = {
        {{{"weight_lb", "80"}}, true},
        {{{"weight_lb", "700"}}, true},
        {{{"weight_lb", "79"}}, false},
        {{{"weight_lb", "701"}}, false},
        {{{"weight_kg", "20.0"}}, true},
        {{{"weight_kg", "555.0"}}, true},
        {{{"weight_kg", "19.9"}}, false},
        {{{"weight_kg", "555.1"}}, false},
        {{{"note", std::string(39, 'n')}}, true},
        {{{"note", std::string(40, 'n')}}, false},
        {{{"ex1_kind", "Boxing"}, {"ex1_points", "0"}}, true},
        {{{"ex1_kind", "Boxing"}, {"ex1_points", "200"}}, true},
        {{{"ex1_kind", "Boxing"}, {"ex1_points", "-0.1"}}, false},
        {{{"ex1_kind", "Boxing"}, {"ex1_points", "200.1"}}, false},
        {{{"ex1_kind", "Running"}, {"ex1_duration", "0:00:00"}}, true},
        {{{"ex1_kind", "Running"}, {"ex1_duration", "18:12:15"}}, true},
        {{{"ex1_kind", "Running"}, {"ex1_duration", "18:12:16"}}, false},
        {{{"ex1_kind", "Running"}, {"ex1_miles", "100"}}, true},
        {{{"ex1_kind", "Running"}, {"ex1_miles", "100.1"}}, false},
    };
    int n = 0;
    for (Case& c : cases) {
        // Added here so that the table shows only the cell under test.
        c.cells["date"] = "1992-01-02";
        ASSERT_TRUE(put_file(dir->file("edge.csv"), head + row(c.cells) + "\r\n"));
        // The title number runs from 1 to 9 and then 0, which keeps it one digit long.
        CliRun r = cli({"import", "edge.csv", "--title", "Edge " + std::to_string(++n % 10)});
        EXPECT_EQ(r.code, c.taken ? 0 : 1) << row(c.cells) << "\n" << r.err;
        // Back to one chart, so the imports never fill the directory.
        if (r.code == 0) plat::remove_file(chart_file(1));
        // Import always finds just chart 1 listed and puts its own in slot 1. Removing that file
        // and setting last_index back to 0 undoes it for the next case.
        chart::ChartDirectory d =
            fmt::decode_directory(*plat::read_file(charts() + "/FITLEDGR.DIR", testing_support::ANY_SIZE));
        d.last_index = 0;
        ASSERT_TRUE(plat::write_file_atomic(charts() + "/FITLEDGR.DIR", fmt::encode_directory(d)));
    }
    // The chart year: 1900 and 2099 taken, 1899 and 2100 refused.
    ASSERT_TRUE(put_file(dir->file("empty.csv"), head));
    for (auto [year, code] : {std::pair{"1900", 0}, {"2099", 0}, {"1899", 1}, {"2100", 1}})
        EXPECT_EQ(cli({"import", "empty.csv", "--year", year}).code, code) << year;
}
