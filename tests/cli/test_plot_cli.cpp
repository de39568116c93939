// fitledger plot: pictures decoded and compared with the framebuffer, the chart
// named by path, number or the settings, and the refusals with their exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "cli/plot.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "platform/screen.h"
#include "tests/harness.h"

using testing_support::HeadlessTest;
using testing_support::TempDir;

namespace {
using Args = std::vector<std::string>;

// Fixture for the tests that draw a chart and then read the picture back. write_chart makes a
// chart file, plot runs the command in this process, and since the drawing stays in the global
// framebuffer after the run, expect_framebuffer can compare it with the PNG that picture decodes.
// The next plot draws over that framebuffer, so a picture has to be compared before another one is
// made. Tests write through dir->file but name the charts bare, as year.cht, which needs the
// temporary directory to be the current one.
class PlotCommand : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = std::make_unique<TempDir>();
    }
    void TearDown() override {
        // A test may have put its own password prompt in this global; clearing it keeps the prompt
        // out of the tests that follow.
        cli::cli_hooks = {};
        // Goes before the base class's TearDown, the reverse of the order in SetUp.
        dir.reset();
        HeadlessTest::TearDown();
    }

    // A 1992 chart file of a few weighed and exercised days.
    void write_chart(const std::string& path, const std::string& title = "Picture", int days = 40) {
        // The chart is built in the program's global state, encoded from there, and the state is
        // reset at the end, so that a command run later has to get its values from the file.
        chart::setup_new_chart(title, 1992);
        chart::current.header.goal_lb = 160;
        for (int d = 1; d <= days; ++d) {
            auto e = std::make_unique<chart::DayEntry>();
            e->day = static_cast<std::int16_t>(d);
            // Integer division: days 1 and 2 weigh 180 lb, day 3 weighs 179, day 40 weighs 167.
            // The highest weight of the year is therefore on day 1.
            e->weight_lb = static_cast<std::uint16_t>(180 - d / 3);
            // Every third day has code 0 in its first exercise, so the chart mixes days with and
            // without one.
            e->ex1_code = d % 3 ? 20 : 0;
            e->ex1_dist = 2.5f;
            e->ex1_points = 5.0f;
            // A bit mask that runs through the eight combinations of the lowest three bits; day 1
            // gets 1, its lowest bit alone.
            e->strategies = static_cast<std::uint32_t>(d % 8);
            e->activity = static_cast<std::int16_t>(d % 5 + 1);
            // The slot in the table is the day's own number, the same as e->day.
            chart::current.days[static_cast<std::size_t>(d)] = std::move(e);
        }
        ASSERT_TRUE(plat::write_file_atomic(
            path, chart::format::encode_chart(chart::current.header, chart::current.goals,
                                              chart::current.strategies, chart::current.days)));
        chart::reset_chart_state();
    }

    // fitledgr.sys naming a Data Directory of `count` charts, the current one `current`.
    void write_data_directory(int count, int current) {
        std::string data = dir->file("CHARTS");
        std::filesystem::create_directory(data);
        chart::SystemSettings s;
        chart::set_text(s.data_path, data);
        // Counted from 0, unlike the chart number on the command line: current 1 means
        // FITLEDGR.001, which is chart 2 there.
        s.current_chart = static_cast<std::int16_t>(current);
        chart::ChartDirectory d;
        d.last_index = static_cast<std::int16_t>(count - 1);
        for (int i = 0; i < count; ++i) {
            std::string title = "Chart " + std::to_string(i + 1);
            chart::set_text(d.titles[static_cast<std::size_t>(i)], title);
            char name[32];
            std::snprintf(name, sizeof name, "FITLEDGR.%03d", i);
            // Chart i gets 10 + 10 * i days, so three charts have 10, 20 and 30, and the length of
            // the drawn graph tells which one was read.
            write_chart(data + "/" + name, title, 10 + 10 * i);
        }
        ASSERT_TRUE(plat::write_file_atomic(dir->file("fitledgr.sys"), chart::format::encode_settings(s)));
        ASSERT_TRUE(plat::write_file_atomic(data + "/FITLEDGR.DIR", chart::format::encode_directory(d)));
    }

    // Runs the command as the program would, with "plot" put in front of args, and returns the
    // exit code. What went to standard error replaces err, so err speaks of the latest run only.
    // Standard output is not captured here; a test that wants it captures it around the call.
    int plot(const Args& args) {
        testing::internal::CaptureStderr();
        Args line{"plot"};
        line.insert(line.end(), args.begin(), args.end());
        int code = cli::run_command_line(line);
        err = testing::internal::GetCapturedStderr();
        return code;
    }

    // A file that is missing or does not decode is recorded as a failure and gives an empty image,
    // so the caller can go on without looking into an empty optional.
    plat::RgbImage picture(const std::string& path) {
        std::string message;
        auto bytes = plat::read_file(path, testing_support::ANY_SIZE);
        EXPECT_TRUE(bytes) << path;
        auto img = bytes ? plat::decode_png(*bytes, message) : std::nullopt;
        EXPECT_TRUE(img) << message;
        return img.value_or(plat::RgbImage{});
    }

    // The picture shows the framebuffer, each pixel as a scale x scale square.
    void expect_framebuffer(const plat::RgbImage& img, int scale) {
        // A wrong size ends the comparison here, because the loops below index the pixels by the
        // width and height of the image.
        ASSERT_EQ(img.width, 640 * scale);
        ASSERT_EQ(img.height, 350 * scale);
        const gfx::Framebuffer& fb = gfx::framebuffer();
        // Stops after five wrong pixels; a shifted picture would otherwise report hundreds of
        // thousands.
        int wrong = 0;
        for (int y = 0; y < img.height && wrong < 5; ++y)
            for (int x = 0; x < img.width && wrong < 5; ++x)
                if (img.pixels[static_cast<std::size_t>(y * img.width + x)] !=
                    gfx::ega_rgb(fb.shown(x / scale, y / scale))) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
    }

    std::unique_ptr<TempDir> dir;
    std::string err;
};

TEST_F(PlotCommand, BigPictureMatchesTheFramebufferAtEveryScale) {
    write_chart(dir->file("year.cht"));
    ASSERT_EQ(plot({"big-picture", "year.cht", "-o", "big.png"}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(gfx::mode(), gfx::Mode::Text) << "the mode is given back";
    // Day 1 weighs 180 lb, which no later day exceeds, so the mark sits at the top of the graph.
    EXPECT_EQ(gfx::framebuffer().pixel(161, 7), 4) << "day 1 at the year's highest weight";
    expect_framebuffer(picture("big.png"), 1);

    // Also covers the option's value joined by an equals sign and the long form of -o.
    ASSERT_EQ(plot({"big-picture", "year.cht", "--scale=3", "--output", "big3.png"}), 0) << err;
    expect_framebuffer(picture("big3.png"), 3);
}

TEST_F(PlotCommand, DashWritesThePictureToStandardOutput) {
    write_chart(dir->file("year.cht"));
    testing::internal::CaptureStdout();
    int code = plot({"big-picture", "year.cht", "-o", "-"});
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << err;
    std::string message;
    auto img =
        plat::decode_png(std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()), message);
    ASSERT_TRUE(img) << message;
    expect_framebuffer(*img, 1);
    EXPECT_FALSE(plat::file_exists("-"));
}

TEST_F(PlotCommand, DetailedDaysFromTheGivenOrTheViewsMenusFirstDay) {
    write_chart(dir->file("year.cht"));
    // Today is 19 December: the views start 35 days before, on day 319 (Nov 14).
    ASSERT_EQ(plot({"detailed", "year.cht", "-o", "late.png"}), 0) << err;
    EXPECT_EQ(chart::cal.current_day, 354);
    // Framebuffer cells are addressed by row and column from 1, so this is the bottom text row,
    // where the month's name begins: N for November.
    EXPECT_EQ(gfx::framebuffer().cell(25, 4).ch, 'N');
    expect_framebuffer(picture("late.png"), 1);

    ASSERT_EQ(plot({"detailed", "year.cht", "--first-day", "1", "-o", "early.png", "--scale", "2"}), 0)
        << err;
    EXPECT_EQ(gfx::framebuffer().cell(25, 4).ch, 'J');
    // write_chart gave day 1 the strategy mask 1 % 8 = 1, which is the first strategy.
    EXPECT_EQ(gfx::framebuffer().cell(1, 8).ch, '1') << "day 1's strategy";
    expect_framebuffer(picture("early.png"), 2);

    // A view holds its first day and the 35 after it. 1992 has 366 days and 331 + 35 = 366, so 331
    // is the latest first day and 332 is refused.
    EXPECT_EQ(plot({"detailed", "year.cht", "--first-day", "332", "-o", "x.png"}), 1);
    EXPECT_NE(err.find("from 1 to 331"), std::string::npos) << err;
}

TEST_F(PlotCommand, WeeklySummaryCellsAreDrawnInTheScreenFont) {
    write_chart(dir->file("year.cht"));
    ASSERT_EQ(plot({"weekly", "year.cht", "-o", "weeks.png", "--scale", "2"}), 0) << err;
    plat::RgbImage img = picture("weeks.png");
    // plat::get_cell counts from 0, where the framebuffer's cell counts from 1: (0, 19) is row 1,
    // column 20.
    expect_framebuffer(img, 2);
    // Day 1's weight: the bar character in red at row 1, column 20.
    ASSERT_EQ(plat::get_cell(0, 19).ch, 179);
    for (int r = 0; r < 14; ++r)
        for (int b = 0; b < 8; ++b) {
            // The top bit of a font byte is the leftmost pixel of the glyph's row.
            bool on = gfx::FONT8X14[179][r] & (0x80 >> b);
            // Column 20 starts at pixel 19 * 8 = 152. At scale 2 both coordinates double, and the
            // upper left pixel of each 2 x 2 square is read.
            EXPECT_EQ(img.pixels[static_cast<std::size_t>((2 * r) * img.width + 2 * (152 + b))],
                      on ? 0xAA0000u : 0u)
                << "glyph row " << r << " bit " << b;
        }
    // The legend's green block at row 24, column 24.
    EXPECT_EQ(gfx::framebuffer().cell(24, 24).ch, 178);
    EXPECT_EQ(gfx::framebuffer().cell(24, 24).colour, 2);
}

TEST_F(PlotCommand, ChartByNumberOrTheCurrentChart) {
    write_data_directory(3, 1);
    // Chart 2 (FITLEDGR.001) has 20 days, chart 3 has 30: the weekly summary's
    // last week with a weight tells them apart.
    auto last_weighed_week = [] {
        int last = 0;
        for (int c = 20; c <= 72; ++c)
            for (int r = 0; r < 23; ++r)
                if (plat::get_cell(r, c - 1).ch == 179) last = c;
        return last;
    };
    ASSERT_EQ(plot({"weekly", "-o", "current.png"}), 0) << err;
    EXPECT_EQ(last_weighed_week(), 22);  // days 15..20
    ASSERT_EQ(plot({"weekly", "3", "-o", "third.png"}), 0) << err;
    EXPECT_EQ(last_weighed_week(), 24);  // days 29..30
    EXPECT_TRUE(plat::file_exists("current.png") && plat::file_exists("third.png"));
}

TEST_F(PlotCommand, ProtectedChartNeedsItsPassword) {
    write_chart(dir->file("p.cht"));
    auto bytes = *plat::read_file(dir->file("p.cht"), testing_support::ANY_SIZE);
    chart::ChartHeader h = chart::format::decode_header(bytes);
    h.password_on = 1;
    chart::set_text(h.password, "Secret");
    chart::format::Bytes head = chart::format::encode_header(h);
    // Only the header's bytes at the start of the file are replaced; the days behind them stay as
    // they were written.
    std::copy(head.begin(), head.end(), bytes.begin());
    ASSERT_TRUE(plat::write_file_atomic(dir->file("p.cht"), bytes));

    // The hook is a lambda without captures, which can reach these two only because they are
    // static.
    static std::optional<std::string> answer;
    static std::string prompt;
    cli::cli_hooks.ask_password = [](const std::string& p) {
        prompt = p;
        return answer;
    };
    answer = std::nullopt;  // no terminal
    EXPECT_EQ(plot({"big-picture", "p.cht", "-o", "p.png"}), 1);
    EXPECT_NE(err.find("no terminal to ask on"), std::string::npos) << err;
    // Differs from the stored password in case alone, which is enough to be refused.
    answer = "secret";
    EXPECT_EQ(plot({"big-picture", "p.cht", "-o", "p.png"}), 1);
    EXPECT_NE(err.find("wrong password"), std::string::npos) << err;
    EXPECT_EQ(prompt, "Password for chart \"Picture\": ");
    EXPECT_FALSE(plat::file_exists("p.png"));
    answer = "Secret";
    EXPECT_EQ(plot({"big-picture", "p.cht", "-o", "p.png"}), 0) << err;
    EXPECT_TRUE(plat::file_exists("p.png"));
}

TEST_F(PlotCommand, RefusalsAndTheirExitCodes) {
    write_chart(dir->file("year.cht"));
    // With no days the file is whole and readable, but there is nothing to draw.
    write_chart(dir->file("empty.cht"), "Empty", 0);
    auto whole = *plat::read_file(dir->file("year.cht"), testing_support::ANY_SIZE);
    // Cutting 64 bytes off the end leaves the start of the file intact, so the damage has to be
    // noticed from what follows.
    whole.resize(whole.size() - 64);
    ASSERT_TRUE(plat::write_file_atomic(dir->file("cut.cht"), whole));
    struct Case {
        Args args;
        int code;
        std::string says;
    };
    // Code 1 is for arguments that cannot be used and for a chart without values, code 2 for files
    // that cannot be read or written. No fitledgr.sys is written in this test, so a missing chart
    // name and a chart number both end at that file.
    const Case cases[] = {
        {{}, 1, "which view"},
        {{"pie", "year.cht", "-o", "x.png"}, 1, "unknown view pie"},
        {{"weekly", "year.cht"}, 1, "-o FILE.png"},
        {{"weekly", "year.cht", "-o"}, 1, "-o needs a value (FILE)"},
        {{"weekly", "year.cht", "-o", ""}, 1, "-o needs a file name"},
        {{"weekly", "year.cht", "--first-day", "5", "-o", "x.png"}, 1, "detailed view only"},
        {{"weekly", "year.cht", "--scale", "9", "-o", "x.png"}, 1, "from 1 to 8"},
        {{"weekly", "year.cht", "--scale", "two", "-o", "x.png"}, 1, "from 1 to 8"},
        {{"weekly", "year.cht", "--colour", "-o", "x.png"}, 1, "unknown option '--colour'"},
        {{"weekly", "year.cht", "more", "-o", "x.png"}, 1, "unexpected argument more"},
        {{"weekly", "empty.cht", "-o", "x.png"}, 1, "no values to graph"},
        {{"weekly", "cut.cht", "-o", "x.png"}, 2, "damaged"},
        {{"weekly", "-o", "x.png"}, 2, "fitledgr.sys"},
        {{"weekly", "4", "-o", "x.png"}, 2, "fitledgr.sys"},
        {{"weekly", "missing.cht", "-o", "x.png"}, 2, "cannot read missing.cht (No such file"},
        {{"weekly", "year.cht", "-o", "no/such/dir/x.png"}, 2, "cannot write no/such/dir/x.png"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(plot(c.args), c.code);
        EXPECT_EQ(err.rfind("fitledger plot: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // Checked once after the whole list: none of the refused runs may leave a picture behind.
    EXPECT_FALSE(plat::file_exists("x.png"));
}

TEST_F(PlotCommand, ChartNumbersOutsideTheDirectory) {
    // Two charts, with a current chart far beyond them. Runs without a chart name fail on that,
    // while a chart given by number still works, as the last line shows.
    write_data_directory(2, 666);
    const std::pair<Args, std::string> cases[] = {
        {{"weekly", "-o", "x.png"}, "no Current Chart"},
        {{"weekly", "0", "-o", "x.png"}, "/CHARTS (it holds 2)"},
        {{"weekly", "3", "-o", "x.png"}, "no chart 3"},
        {{"weekly", "123", "-o", "x.png"}, "no chart 123"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args[1]);
        EXPECT_EQ(plot(args), 1);
        EXPECT_NE(err.find(says), std::string::npos) << err;
    }
    EXPECT_EQ(plot({"weekly", "2", "-o", "x.png"}), 0) << err;
}

TEST_F(PlotCommand, TheCommandLineRunsItAndShowsItsManual) {
    for (const Args& args : {Args{"plot", "--help"}, Args{"help", "plot"}}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cli::run_command_line(args), 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("NAME\n       fitledger plot - save a graph of a chart as a PNG picture\n", 0),
                  0u)
            << out;
        for (const char* heading : {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
            EXPECT_NE(out.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
    }
    testing::internal::CaptureStdout();
    cli::run_command_line({"--help"});
    std::string manual = testing::internal::GetCapturedStdout();
    // Every manual page fits an 80-column terminal without wrapping.
    std::string pages = manual;
    for (const cli::SubCommand& c : cli::sub_commands()) {
        testing::internal::CaptureStdout();
        cli::run_command_line({c.name, "--help"});
        pages += testing::internal::GetCapturedStdout();
    }
    // Walks the text line by line. A last line without a newline ends at the text's size, and at
    // then moves past it, which ends the loop.
    for (std::size_t at = 0, end; at < pages.size(); at = end + 1) {
        end = pages.find('\n', at);
        if (end == std::string::npos) end = pages.size();
        EXPECT_LE(end - at, 80u) << pages.substr(at, end - at);
    }
    EXPECT_NE(manual.find("fitledger plot VIEW [CHART] [--first-day DAY] [--scale K] -o FILE.png"),
              std::string::npos);
    EXPECT_NE(manual.find("plot      Save a graph of a chart as a PNG picture."), std::string::npos)
        << manual;

    write_chart(dir->file("year.cht"));
    // The plot helper is left out here, so standard error is captured by hand; a run that succeeds
    // says nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli::run_command_line({"plot", "weekly", "year.cht", "-o", "w.png"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(plat::file_exists("w.png"));
}
}  // namespace
