// The command line as a whole: argument lists with their exit codes and
// messages (the program's options, --dir before or after a command, unknown
// options alike for every command, charts by number or title, import from
// standard input, plot --first-day as a date), and the program directory a
// real start chooses, makes and works in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/program.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "platform/dos.h"
#include "platform/progdir.h"
#include "platform/window.h"
#include "tests/harness.h"

using testing_support::ProgramTest;

namespace {
struct Outcome {
    int code;
    std::string out, err;
};

std::string text_of(const std::string& path) {
    auto b = plat::read_file(path, testing_support::ANY_SIZE);
    return b ? std::string(b->begin(), b->end()) : "(missing)";
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Standard input read from `path` for the life of the object.
class InputFrom {
  public:
    explicit InputFrom(const std::string& path) : saved_(::dup(0)) {
        int fd = ::open(path.c_str(), O_RDONLY);
        ::dup2(fd, 0);
        ::close(fd);
    }
    ~InputFrom() {
        ::dup2(saved_, 0);
        ::close(saved_);
    }

  private:
    int saved_;
};

class CommandLine : public ProgramTest {
  protected:
    // The program directory `prog` below the current directory, set up by a
    // first run with the sample chart (chart 1), then chart 2 "Walk" (1993, no
    // days) and chart 3 "Walking 2026" (one day of 1992) imported.
    void SetUp() override {
        ProgramTest::SetUp();
        prog = dir->file("prog");
        std::filesystem::create_directory(prog);
        plat::places.dir = prog;
        ASSERT_TRUE(testing_support::copy_program_file("sample.cht", prog));
        keys({"x", "P", key::RET, key::RET, " ", key::ESC, key::ESC, key::RET});
        ASSERT_EQ(run_program(), 0);
        const std::string head = text_of_csv_header();
        put(dir->file("empty.csv"), head + "\r\n");
        put(dir->file("one.csv"),
            head + "\r\n1992-03-01,150" + std::string(cli::csv::column_names().size() - 2, ',') + "\r\n");
        ASSERT_EQ(run({"import", "empty.csv", "--year", "1993", "--title", "Walk", "--dir", prog}).code, 0);
        ASSERT_EQ(run({"import", "one.csv", "--title", "Walking 2026", "--dir", prog}).code, 0);
    }

    static std::string text_of_csv_header() {
        std::string head;
        for (const std::string& c : cli::csv::column_names()) head += (head.empty() ? "" : ",") + c;
        return head;
    }

    // One command line from the current directory, the program state fresh
    // (no program directory set) before and after, as for a new process.
    Outcome run(const std::vector<std::string>& args) {
        plat::kit_reset();
        app::reset_program_state();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = cli::run_command_line(args);
        Outcome r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        plat::kit_reset();
        app::reset_program_state();
        return r;
    }
    void restart_with(std::initializer_list<plat::Step> steps) {
        plat::kit_reset();
        app::reset_program_state();
        keys(steps);
    }
    std::string exported(int chart) { return run({"export", std::to_string(chart), "--dir", prog}).out; }

    std::string prog;
};
}  // namespace

TEST_F(CommandLine, ArgumentListsTheirExitCodesAndMessages) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out, err;  // found in standard output and standard error
    };
    const std::string see = "; see fitledger --help\n";
    const Case cases[] = {
        {{"-V"}, 0, "FitLedger 1.00\n", ""},
        {{"--version"}, 0, "FitLedger 1.00\n", ""},
        {{"--dir", prog, "-V"}, 0, "FitLedger 1.00", ""},
        {{"-h"}, 0, "--dir DIR      the program directory", ""},
        {{"--help"}, 0, "~/fitledger", ""},
        {{"--bogus"}, 1, "", "fitledger: unknown option '--bogus'" + see},
        {{"-x", "export"}, 1, "", "fitledger: unknown option '-x'" + see},
        {{"--dir"}, 1, "", "fitledger: --dir needs a directory" + see},
        {{"--dir="}, 1, "", "--dir needs a directory"},
        {{"--dir", prog, "export", "--dir", prog}, 1, "", "fitledger export: --dir given twice"},
        {{"launch"}, 1, "", "fitledger: unknown command 'launch'" + see},
        {{"export", "-o"}, 1, "", "fitledger export: -o needs a value (FILE); see fitledger export --help"},
        {{"import", "x.csv", "--title"}, 1, "", "--title needs a value (T)"},
        {{"export", "--output"}, 1, "", "--output needs a value (FILE)"},
        {{"plot", "weekly", "--scale=9", "--dir", prog, "-o", "w.png"},
         1,
         "",
         "--scale needs a whole number"},
        // Without --dir the program directory is the one set (here none: the current directory).
        {{"export", "1"},
         2,
         "",
         "cannot read fitledgr.sys (No such file or directory); start fitledger once"},
        {{"export", "1", "--dir", dir->file("nowhere")},
         2,
         "",
         "cannot read " + dir->file("nowhere/fitledgr.sys")},
        // Charts by number, by title, by the start of a title, in any case.
        {{"export", "21", "--dir", prog}, 1, "", "no chart 21 in " + prog + "/CHARTS (it holds 3)"},
        {{"export", "0", "--dir=" + prog}, 1, "", "no chart 0"},
        {{"export", "wa", "--dir", prog},
         1,
         "",
         "\"wa\" fits more than one chart of " + prog +
             "/CHARTS: 2 \"Walk\", 3 \"Walking 2026\"; give its number"},
        {{"export", "Swim", "--dir", prog}, 1, "", "no chart titled \"Swim\" in " + prog + "/CHARTS"},
        {{"export", "swim.cht", "--dir", prog}, 2, "", "cannot read swim.cht (No such file or directory)"},
        {{"plot", "detailed", "1", "--dir", prog, "--first-day", "1993-06-01", "-o", "p.png"},
         1,
         "",
         "--first-day 1993-06-01 is not a date of the chart's year 1992"},
        {{"plot", "detailed", "1", "--dir", prog, "--first-day", "1992-02-30", "-o", "p.png"},
         1,
         "",
         "is not a date of the chart's year 1992"},
        {{"plot", "detailed", "1", "--dir", prog, "--first-day=1992-11-27", "-o", "p.png"},
         1,
         "",
         "--first-day 1992-11-27 is day 332; the view can start on day 331 at the latest"},
        {{"plot", "detailed", "1", "--dir", prog, "--first-day", "1992-6-01", "-o", "p.png"},
         1,
         "",
         "--first-day needs a day of the year from 1 to 331 or a date YYYY-MM-DD"},
        {{"plot", "weekly", "1", "--dir", prog, "--first-day", "1992-06-01", "-o", "p.png"},
         1,
         "",
         "detailed view only"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (c.code != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_FALSE(plat::file_exists(dir->file("p.png")));

    // Every command alike: -h and --help show its page, an unknown option is named.
    for (const cli::SubCommand& c : cli::sub_commands()) {
        const std::string name = c.name;
        SCOPED_TRACE(name);
        for (const char* help : {"-h", "--help"}) {
            Outcome r = run({name, help});
            EXPECT_EQ(r.code, 0);
            EXPECT_TRUE(r.out.starts_with("NAME\n       fitledger " + name + " - ")) << r.out;
        }
        for (const char* bogus : {"--bogus", "--bogus=1", "-Q"}) {
            Outcome r = run({name, bogus});
            const std::string option = std::string(bogus).substr(0, std::string(bogus).find('='));
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, "fitledger " + name + ": unknown option '" + option + "'; see fitledger " +
                                 name + " --help\n");
        }
    }
}

TEST_F(CommandLine, ChartsByNumberOrTitleAndTheProgramDirectoryBeforeOrAfter) {
    const std::string sample = exported(1), walk = exported(2), walking = exported(3);
    EXPECT_NE(sample.find("\r\n1992-01-01,"), std::string::npos);
    EXPECT_EQ(walk, text_of_csv_header() + "\r\n");
    EXPECT_NE(walking.find("\r\n1992-03-01,150,"), std::string::npos);
    struct Case {
        std::vector<std::string> args;
        const std::string& csv;
    } cases[] = {
        {{"--dir", prog, "export"}, walking},  // the Current Chart: the last imported
        {{"--dir=" + prog, "export", "2"}, walk},
        {{"export", "walk", "--dir", prog}, walk},  // exact beats the start of "Walking 2026"
        {{"export", "WALKING 2026", "--dir", prog}, walking},
        {{"export", "walki", "--dir", prog}, walking},
        {{"export", "*** from", "--dir", prog}, sample},
        {{"export", "prog/CHARTS/FITLEDGR.001", "--dir", prog}, walk},  // a path, from here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        Outcome r = run(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.csv);
    }
    // A file of that name here is the file, not the title.
    ASSERT_TRUE(plat::copy_file(prog + "/CHARTS/FITLEDGR.000", dir->file("Walk"), testing_support::ANY_SIZE));
    EXPECT_EQ(run({"export", "Walk", "--dir", prog}).out, sample);
    // Files named on the command line are taken from the current directory.
    EXPECT_EQ(run({"export", "3", "--output=out.csv", "--dir", prog}).code, 0);
    EXPECT_EQ(text_of(dir->file("out.csv")), walking);
    EXPECT_FALSE(plat::file_exists(prog + "/out.csv"));
}

TEST_F(CommandLine, ImportReadsStandardInput) {
    put(dir->file("in.csv"), exported(3));
    {
        InputFrom in(dir->file("in.csv"));
        Outcome r = run({"import", "-", "--dir", prog});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "Imported 1 days into chart 4 \"Imported Chart\" of " + prog + "/CHARTS.\n");
    }
    EXPECT_EQ(exported(4), exported(3));
    put(dir->file("bad.csv"), text_of_csv_header() + "\r\n1992-13-01\r\n");
    InputFrom in(dir->file("bad.csv"));
    Outcome r = run({"import", "-", "--title", "Bad", "--dir", prog});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("fitledger import: standard input: line 2: "), std::string::npos) << r.err;
}

TEST_F(CommandLine, PlotTakesTheFirstDayAsADateOfTheChartsYear) {
    // 1 June 1992 is day 153 (a leap year); 26 November, day 331, is the last first day.
    for (const auto& [date, day] :
         {std::pair{"1992-06-01", "153"}, std::pair{"1992-11-26", "331"}, std::pair{"1992-01-01", "1"}}) {
        SCOPED_TRACE(date);
        ASSERT_EQ(run({"plot", "detailed", "1", "--first-day", date, "-o", "date.png", "--dir", prog}).code,
                  0);
        ASSERT_EQ(run({"plot", "detailed", "1", "--first-day", day, "-o", "day.png", "--dir", prog}).code, 0);
        EXPECT_EQ(text_of(dir->file("date.png")), text_of(dir->file("day.png")));
    }
}

TEST_F(CommandLine, ARealStartMakesItsProgramDirectoryAndWorksThereOnly) {
    // Chosen by FITLEDGER_DIR, made private with its parent, and the first run's
    // Data Directory proposed below it, whatever the current directory.
    const std::string mine = dir->file("home/fit");
    ::setenv("FITLEDGER_DIR", mine.c_str(), 1);
    restart_with({"x", "P", key::RET, key::RET, "x", key::ESC, key::ESC, key::RET});
    int code = cli::program_main({}, &app::run_guarded);
    ::unsetenv("FITLEDGER_DIR");
    EXPECT_EQ(code, 0);
    struct stat st {};
    ASSERT_EQ(::stat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(chart::text_of(chart::format::decode_settings(
                                 *plat::read_file(mine + "/fitledgr.sys", testing_support::ANY_SIZE))
                                 .data_path),
              mine + "/CHARTS");
    EXPECT_TRUE(plat::file_exists(mine + "/CHARTS/FITLEDGR.000")) << "the blank chart, no sample installed";
    EXPECT_FALSE(plat::file_exists(dir->file("fitledgr.sys")));

    // --dir wins over the variable, for a command as well.
    ::setenv("FITLEDGER_DIR", mine.c_str(), 1);
    testing::internal::CaptureStdout();
    code = cli::program_main({"export", "--dir", prog, "1"}, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    ::unsetenv("FITLEDGER_DIR");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, exported(1));
}
