// The monthly weight report and the report run around it, on the headless
// backend with the test printer: the text as printed and shown, the selection
// form, the page layout and every printer problem.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/model.h"
#include "platform/fields.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "report/output.h"
#include "report/run.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "tests/report_fixture.h"
#include "ui/colours.h"
#include "ui/messages.h"

using plat::Step;
using testing_support::HeadlessTest;
using testing_support::screen_has;

namespace {
using WeightReport = testing_support::ReportTest;
using testing_support::STATUS_ROW;

// Lines of a printed weight report page, from 0.
constexpr std::size_t TITLE_LINE = 0, GOAL_LINE = 2;
constexpr std::size_t GRAPH_TOP_LINE = 5;  // the graph's line 0, its highest weight
constexpr std::size_t WEEKDAY_LINE = 17, CAUTION_LINE = 18, AIM_LINE = 19;
constexpr std::size_t HEADINGS_LINE = 22, FIRST_DAY_LINE = 24, FOOTER_LINE = 63;

// March 1992 with a rich first week: every part of the page as it goes to the printer.
TEST_F(WeightReport, PrintedPageIsExactWithCarriageReturnsAndFormFeed) {
    chart::current.header.goal_lb = 150;
    chart::DayEntry& d1 = day(3, 1, 160);
    d1.activity = 5;
    d1.strategies = 0x81;  // strategies 1 and 8
    chart::set_text(d1.note, "First day of the month");
    day(3, 2, 158).activity = 3;
    day(3, 15, 151).activity = 1;
    // The graph has eleven lines, 160 down to 150 here, and 145 would need a sixteenth. The day
    // still counts in the month's range and still gets its row with the weight; just the star is
    // left out.
    day(3, 20, 145);  // more than 10 below the highest: not plotted
    // 0x3C has bits 2 to 5 set. Bit 0 is strategy 1 in the leftmost place, so strategies 3 to 6
    // are marked and the row reads ..****.. below.
    day(3, 31, 150).strategies = 0x3C;
    chart::compute_chart_stats();
    print(3, 3);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    const std::string& job = printer().jobs[0];
    ASSERT_GE(job.size(), 2u);
    EXPECT_EQ(job.substr(job.size() - 3), "\r\n\f") << "the form feed follows the footer";
    // plain also checks that carriage returns and line feeds come in pairs, so the expected text
    // can be written with line feeds alone.
    std::string text = plain(job);

    // A day's star stands at index 13 + 2 * (day - 1): day 2 at 15, day 15 at 41, day 31 at 73.
    // The ! marks stand at days 1, 6, 11, 16, 21 and 26, and a star takes the place of a mark, as
    // day 1 does in the 160 line. 1 March 1992 is a Sunday, so the letters begin S M T.
    std::string expected =
        "                    WEIGHT DIARY FOR: Test Chart March 1992                     \n\n"
        "                 Goal: 150   Month:  160 - 145  Year: 160 - 145                 \n\n\n"
        "         160 *         !         !         !         !         !            \n"
        "         159 !         !         !         !         !         !            \n"
        "         158 ! *       !         !         !         !         !            \n"
        "         157 !         !         !         !         !         !            \n"
        "         156 !         !         !         !         !         !            \n"
        "         155 !         !         !         !         !         !            \n"
        "         154 !         !         !         !         !         !            \n"
        "         153 !         !         !         !         !         !            \n"
        "         152 !         !         !         !         !         !            \n"
        "         151 !         !         !       * !         !         !            \n"
        "         150 !         !         !         !         !         !         *  \n"
        "             1         6        11        16        21        26          \n"
        "             S M T W T F S S M T W T F S S M T W T F S S M T W T F S S M T \n"
        "       CAUTION:  RAPID WEIGHT LOSS IS NOT THE BEST LONG TERM STRATEGY\n"
        "                     Aim for a 1 to 2 pound loss per week.\n\n"
        "--------------------------------------------------------------------------------\n"
        "DATE  LBS  BEHAVIOR     STRATEGIES                  COMMENTS\n"
        "------------------------ 12345678 ----------------------------------------------\n"
        "  1   160  Super Star    *......*       First day of the month\n"
        "  2   158  Active        ........       \n";
    for (int m = 3; m <= 14; ++m) expected += empty_weight_row(m) + "\n";
    expected += " 15   151  Comatose      ........       \n";
    for (int m = 16; m <= 19; ++m) expected += empty_weight_row(m) + "\n";
    expected += " 20   145                ........       \n";
    for (int m = 21; m <= 30; ++m) expected += empty_weight_row(m) + "\n";
    expected += " 31   150                ..****..       \n";
    // The row of day 31 has already ended its own line, so eight line feeds make eight empty
    // lines, indexes 55 to 62, and the footer falls on 63.
    expected += std::string(8, '\n') + " FitLedger:  Aerobic Log Book\n\f";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(footer_line_of(text), 64);
    EXPECT_EQ(printer().dropped, 0);
    for (const auto& slot : report::reports.graph_lines) EXPECT_FALSE(slot) << "graph lines released";
}

// Leap February in kilograms: 29 rows, two fill lines, half-kilogram graph lines
// and the metric caution limit; the goal in whole kilograms.
TEST_F(WeightReport, LeapFebruaryInKilograms) {
    chart::settings.weight_english = 0;
    chart::current.header.goal_lb = 150;
    chart::current.header.goal_kg = 68.04f;
    // Sets both units by hand, because day called without pounds leaves the weights alone. The
    // cast cuts the fraction off: 70.0 kg is 154.3 lb and is held as 154. A second call for the
    // same day changes the record already there.
    auto kg = [&](int mday, float w) {
        chart::DayEntry& d = day(2, mday);
        d.weight_kg = w;
        d.weight_lb = static_cast<std::uint16_t>(w * 2.2046f);
    };
    kg(1, 70.0f);
    kg(2, 69.5f);   // half a kilogram down: line 1
    kg(28, 64.0f);  // 6.0 below: no caution, line 12 is past the graph
    kg(29, 65.0f);  // line 10
    chart::compute_chart_stats();
    print(2, 2);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::vector<std::string> lines = lines_of(plain(printer().jobs[0]));
    // The checks below index lines up to FOOTER_LINE, so a shorter page has to stop the test here
    // and not be read past the vector's end.
    ASSERT_GE(lines.size(), 64u);
    EXPECT_EQ(lines[TITLE_LINE], report::centred("WEIGHT DIARY FOR: Test Chart February 1992", 80));
    EXPECT_EQ(lines[GOAL_LINE], report::centred("Goal: 68   Month:  70.0 - 64.0  Year: 70.0 - 64.0", 80));
    EXPECT_EQ(lines[GRAPH_TOP_LINE].substr(0, 14), "        70.0 *");
    EXPECT_EQ(lines[GRAPH_TOP_LINE + 1].substr(0, 16), "           - ! *");
    EXPECT_EQ(lines[GRAPH_TOP_LINE + 2].substr(0, 12), "        69.0");
    EXPECT_EQ(lines[GRAPH_TOP_LINE + 10].substr(0, 12), "        65.0");
    EXPECT_EQ(lines[GRAPH_TOP_LINE + 10][13 + 2 * 28], '*') << "day 29 on line 10";
    // 1 February 1992 is a Saturday.
    EXPECT_EQ(lines[WEEKDAY_LINE],
              std::string(13, ' ') + "S S M T W T F S S M T W T F S S M T W T F S S M T W T F S ");
    EXPECT_EQ(lines[CAUTION_LINE], "") << "no caution at a range of 6.0 kg";
    EXPECT_EQ(lines[AIM_LINE], std::string(21, ' ') + "Aim for a 1/2 to 1 kilogram loss per week.");
    EXPECT_EQ(lines[HEADINGS_LINE], "DATE  KGS  BEHAVIOR     STRATEGIES                  COMMENTS");
    EXPECT_EQ(lines[FIRST_DAY_LINE], "  1  70.0                ........       ");
    EXPECT_EQ(lines[FIRST_DAY_LINE + 28], " 29  65.0                ........       ");
    // The 29 rows end at index 52, so ten empty lines follow, two more than in a 31-day month, and
    // the footer keeps its place.
    for (std::size_t i = FIRST_DAY_LINE + 29; i < FOOTER_LINE; ++i) EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(lines[FOOTER_LINE], " FitLedger:  Aerobic Log Book");

    // 63.9 makes the range wider than 6 kg: the caution comes.
    kg(28, 63.9f);
    chart::compute_chart_stats();
    print(2, 2);
    ASSERT_EQ(printer().jobs.size(), 2u) << dump();
    lines = lines_of(plain(printer().jobs[1]));
    EXPECT_EQ(lines[CAUTION_LINE], "       CAUTION:  RAPID WEIGHT LOSS IS NOT THE BEST LONG TERM STRATEGY");
}

TEST_F(WeightReport, MonthWithoutWeightsAndCautionLimitInPounds) {
    day(4, 10).activity = 2;  // a record without a weight
    print(4, 4);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::vector<std::string> lines = lines_of(plain(printer().jobs[0]));
    EXPECT_EQ(lines[GOAL_LINE], report::centred("Goal: 0   Month:  0 - 999  Year: 0 - 999", 80));
    EXPECT_EQ(lines[GRAPH_TOP_LINE].substr(0, 13), "           0 ");
    EXPECT_EQ(lines[GRAPH_TOP_LINE + 1].substr(0, 13), "          -1 ");
    for (std::size_t n = GRAPH_TOP_LINE; n <= GRAPH_TOP_LINE + 10; ++n)
        EXPECT_EQ(lines[n].find('*'), std::string::npos);
    EXPECT_EQ(lines[CAUTION_LINE], "");
    EXPECT_EQ(lines[FIRST_DAY_LINE + 9], " 10        Slacker       ........       ");
    EXPECT_EQ(footer_line_of(plain(printer().jobs[0])), 64) << "30 days: one fill line";

    // 160 to 151 gives no caution, 160 to 150 does.
    day(5, 1, 160);
    day(5, 2, 151);
    // Unlike the 6.0 kg limit, which has to be exceeded, a range of exactly ten pounds is enough
    // for the caution. May is printed twice with one record added between, so the two pages differ
    // by that weight.
    print(5, 5);
    day(5, 3, 150);
    print(5, 5);
    ASSERT_EQ(printer().jobs.size(), 3u);
    EXPECT_EQ(lines_of(plain(printer().jobs[1]))[CAUTION_LINE], "");
    EXPECT_EQ(lines_of(plain(printer().jobs[2]))[CAUTION_LINE].substr(0, 15), "       CAUTION:");
}

// ESC at a pause drops the rest of one month without ending the run. The check steps run while the
// report waits for a key, so they see the screen as it stands at that pause.
TEST_F(WeightReport, ScreenPausesAndEscapeGoesOnWithTheNextMonth) {
    day(3, 1, 160);
    chart::compute_chart_stats();
    // The report window is rows 1..23: March's head fills rows 1..21.
    keys({months(3, 4), destination_menu::SCREEN_ITEM, key::RET, Step::check([] {
              EXPECT_EQ(plat::screen_text(1, 0, 80),
                        report::centred("WEIGHT DIARY FOR: Test Chart March 1992", 80))
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(6, 0, 14), "         160 *");
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 51),
                        "Printing March Report.   Press Any Key to Continue ");
              EXPECT_EQ(plat::attr_at(6, 0), ui::colours.menu);
          }),
          key::ESC,  // March ends before its rows; April has no record
          Step::check([] {
              EXPECT_EQ(plat::screen_text(12, 15, 27), "No Chart Entries for April.") << plat::screen_dump();
              EXPECT_EQ(plat::attr_at(12, 15), ui::colours.red_on_bar);
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 27), " Press Any Key to Continue ");
              EXPECT_FALSE(screen_has("DATE  LBS"));
          }),
          key::RET});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(printer().jobs.empty());
    EXPECT_FALSE(printer().open);
}

TEST_F(WeightReport, ScreenPausesAfterTheTwentiethRowAndAfterTheFooter) {
    // The weight is put on day 20 so that the row on show at the second pause can be told from its
    // empty neighbours.
    day(3, 20, 160);
    keys({months(3, 3), destination_menu::SCREEN_ITEM, key::RET, ANY_KEY, Step::check([] {
              // 24 head lines and 20 rows written: the window has scrolled, day 20 on its
              // second-last row.
              EXPECT_EQ(plat::screen_text(LAST_LINE_ROW, 0, 40), " 20   160                ........       ")
                  << plat::screen_dump();
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 22), "Printing March Report.");
              EXPECT_EQ(plat::screen_text(STATUS_ROW, 24, 27), " Press Any Key to Continue ");
          }),
          ANY_KEY, Step::check([] {
              EXPECT_EQ(plat::screen_text(LAST_LINE_ROW, 0, 29), " FitLedger:  Aerobic Log Book")
                  << plat::screen_dump();
          }),
          ANY_KEY});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
}

TEST_F(WeightReport, MonthWithoutEntriesOnThePrinterMakesNoJob) {
    keys({months(6, 6), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::quiet()});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_TRUE(printer().jobs.empty());
    EXPECT_FALSE(printer().open);
}

// Every printer problem: its message with a beep, the job dropped, the keyboard
// emptied and the selection form again with the months last entered.
TEST_F(WeightReport, PrinterProblemsShowTheirMessageAndTheFormAgain) {
    // Pairs the status byte that the test printer gives after change_after characters with the
    // message the user must then see. The last case sets no error bit but lacks PRN_READY, and
    // gets the same text as an I/O error.
    struct Case {
        std::uint8_t status;
        const char* message;
    } cases[] = {
        {plat::PRN_READY | plat::PRN_OUT_OF_PAPER,
         "Printer (LPT1) trouble:  check paper, power, cables, etc."},
        {plat::PRN_READY | plat::PRN_TIMEOUT, "Printer (LPT1) is not ready!"},
        {plat::PRN_READY | plat::PRN_IO_ERROR, "Trouble printing (LPT1).  Is the printer on-line?"},
        {plat::PRN_NOT_BUSY, "Trouble printing (LPT1).  Is the printer on-line?"},  // not selected
    };
    day(3, 5, 150);
    day(4, 5, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case needs a drop count that starts from 0, since the check after the run expects
        // exactly one drop.
        printer().reset();
        printer().change_after = 700;  // on the first page
        printer().later_status = c.status;
        int beeps = headless().beeps();
        keys({months(3, 4), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM,
              key::RET, Step::quiet(), Step::check([&] {
                  EXPECT_TRUE(screen_has(c.message)) << plat::screen_dump();
                  EXPECT_EQ(headless().beeps(), beeps + 1);
                  EXPECT_FALSE(printer().open) << "the job is dropped before the message";
              }),
              key::RET, Step::check([] {
                  EXPECT_EQ(form_text(8, 13, 15), "First Month: 3_") << plat::screen_dump();
                  // The form's own offer is the current month, March, so a 4 here shows that the
                  // months typed before the problem were kept.
                  EXPECT_EQ(form_text(8, 31, 14), "Last Month: 4_");
                  EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 35), "Select and print monthly report(s).");
              }),
              key::ESC});
        report::run_monthly_reports(report::WEIGHT_REPORTS);
        EXPECT_EQ(headless().keys_left(), 0u);
        EXPECT_TRUE(printer().jobs.empty());
        EXPECT_EQ(printer().dropped, 1);
        // The dropped job's text can still be read from the test printer. Exactly 700 characters
        // means the changed status was noticed before another one went out.
        EXPECT_EQ(printer().job.size(), 700u) << "nothing after the problem";
        for (const auto& slot : report::reports.graph_lines) EXPECT_FALSE(slot);
    }
}

TEST_F(WeightReport, KeyMidPageAbortsAndIsNotPassedOn) {
    day(3, 5, 150);
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::quiet(500), "x", Step::check([] {
              EXPECT_TRUE(screen_has("Report printing process has been aborted.")) << plat::screen_dump();
          }),
          key::RET,
          Step::check([] { EXPECT_EQ(form_text(8, 13, 15), "First Month: 3_") << plat::screen_dump(); }),
          key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(printer().jobs.empty());
    EXPECT_EQ(printer().dropped, 1);
    EXPECT_GT(printer().job.size(), 0u);
    // A whole page is longer than this: eleven graph lines of 76 characters and 31 day rows of 40
    // already make 2076. The key therefore stopped the page partway.
    EXPECT_LT(printer().job.size(), 2000u);
    // The key that stops the printing has to be thrown away. Left in the keyboard buffer, it could
    // answer the message box before the user has read it.
    EXPECT_GE(headless().discards(), 1);
}

TEST_F(WeightReport, KeyEndsPrintingWhileThePrinterStaysBusy) {
    day(3, 5, 150);
    // The printer is busy from the start and takes no character, so the report does nothing but
    // wait. The keyboard has to be looked at inside that wait too, or the run could not be
    // stopped.
    printer().status_byte = plat::PRN_BUSY;
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::quiet(50), "x", Step::check([] {
              EXPECT_TRUE(screen_has("Report printing process has been aborted.")) << plat::screen_dump();
          }),
          key::RET, key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(printer().job.empty());
    EXPECT_GE(printer().polls, 50);
}

TEST_F(WeightReport, RefusedSubmissionShowsTheOnLineMessageAfterTheRun) {
    day(3, 5, 150);
    // The page prints to its end and the refusal comes when the finished job is handed over, so
    // the message follows the whole quiet stretch and does not cut a page short.
    printer().submit_fails = true;
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::quiet(), Step::check([] {
              EXPECT_TRUE(screen_has("Trouble printing (LPT1).  Is the printer on-line?"))
                  << plat::screen_dump();
          }),
          key::RET,
          Step::check([] { EXPECT_EQ(form_text(8, 13, 15), "First Month: 3_") << plat::screen_dump(); }),
          key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_FALSE(printer().open);
}

TEST_F(WeightReport, NoJobIsLeftOpenWhenTheRunIsLeftAnyOtherWay) {
    day(3, 5, 150);
    // The script ends while printing: the test's way of the program being left.
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::quiet(300)});
    // A busy printer keeps the report from finishing its page before the quiet steps are used up,
    // so the exception comes while the job is open. The job then has to be dropped on the
    // exception's way out of the run.
    printer().status_byte = plat::PRN_BUSY;
    EXPECT_THROW(report::run_monthly_reports(report::WEIGHT_REPORTS), plat::KeysExhausted);
    EXPECT_FALSE(printer().open);
    EXPECT_EQ(printer().dropped, 1);
}

TEST_F(WeightReport, LastMonthBeforeFirstIsRefusedInRed) {
    keys({months(5, 3), Step::check([] {
              EXPECT_EQ(form_text(11, 5, 51), "First Month must be earlier or same as Last Month. ")
                  << plat::screen_dump();
              // This is the first cell of the text checked above: form_text adds 5 to the row and
              // 13 to the column, so form place 11, 5 is screen place 16, 18. In the same way 12,
              // 16 is 17, 29.
              EXPECT_EQ(plat::attr_at(16, 18), ui::colours.red_on_bar);
              EXPECT_EQ(form_text(12, 16, 27), " Press Any Key to Continue ");
              EXPECT_EQ(plat::attr_at(17, 29), ui::colours.red_on_bar);
          }),
          key::RET, Step::check([] {
              // The key puts back both lines, text and colour. The two texts of the lower line are
              // padded to the same 27 characters, so each covers the other completely.
              EXPECT_EQ(form_text(12, 16, 27), "   Press Any Key To Abort  ") << plat::screen_dump();
              EXPECT_EQ(plat::attr_at(17, 29), ui::colours.bar);
              EXPECT_EQ(form_text(11, 5, 51), "Select month by entering number associated with it.");
              EXPECT_EQ(plat::attr_at(16, 18), ui::colours.bright_bar);
          }),
          key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(printer().jobs.empty());
}

TEST_F(WeightReport, SelectionFormTextsAndMonthLimits) {
    keys({Step::check([] {
              EXPECT_TRUE(screen_has(" Monthly Weight Reports ")) << plat::screen_dump();
              EXPECT_EQ(form_text(2, 16, 26), "Select Month(s) To Report.");
              EXPECT_EQ(form_text(6, 10, 39), "9. Sept   10. Oct    11. Nov    12. Dec");
              EXPECT_EQ(form_text(8, 13, 15), "First Month: 3_");
          }),
          "13", key::RET, Step::check([] {
              // Refused without a box: the field stays open.
              EXPECT_FALSE(screen_has(" Entry Error ")) << plat::screen_dump();
              EXPECT_EQ(form_text(8, 13, 15), "First Month: 13");
          }),
          key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
}

TEST_F(WeightReport, DestinationEscapeLeadsToWhatsNextAndCancelEndsTheRun) {
    day(3, 5, 150);
    // ESC leaves at once, while C picks the cancel item and needs the RET added below to take it.
    for (KeyCode leave : {key::ESC, key::from_char('C')}) {
        keys({months(3, 3), key::ESC, Step::check([] {
                  EXPECT_TRUE(screen_has("What's next?")) << plat::screen_dump();
                  EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 31), "Start Printing Monthly Reports.");
              }),
              leave});
        if (leave != key::ESC) keys({key::RET});
        report::run_monthly_reports(report::WEIGHT_REPORTS);
        EXPECT_EQ(headless().keys_left(), 0u);
        EXPECT_FALSE(screen_has("Monthly Weight Reports")) << "the run is over";
    }
    // Neither way out may reach the printer: not even its status is asked before printing is
    // begun.
    EXPECT_EQ(printer().polls, 0);
}

TEST_F(WeightReport, PageLayoutStaysForTheProgramRunAndMovesTheFooter) {
    day(3, 5, 150);
    EXPECT_EQ(report::reports.layout.top_margin, 0);
    EXPECT_EQ(report::reports.layout.footer_margin, 4);
    EXPECT_EQ(report::reports.layout.footer_line, 64);
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::PAGE_LAYOUT_ITEM, key::RET,
          Step::check([] {
              EXPECT_TRUE(screen_has(" Set Page Layout ")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("  Lettter:  66 lines    Legal:  84 lines"));
          }),
          "2\r4\r66\r\r", next_menu::BEGIN_PRINTING_ITEM, key::RET, Step::quiet()});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::string text = plain(printer().jobs[0]);
    EXPECT_EQ(text.substr(0, 3), "\n\n ") << "two top margin lines";
    // Two margin lines, 24 head lines and 31 rows make 57, then come eight empty lines and the
    // footer on 66. The top margin is counted in, so the footer's place is measured from the top
    // of the page and not from the title.
    EXPECT_EQ(footer_line_of(text), 66);

    // A later run keeps the layout; a new program run starts from the defaults.
    print(3, 3);
    EXPECT_EQ(footer_line_of(plain(printer().jobs[1])), 66);
    report::reset_report_state();
    EXPECT_EQ(report::reports.layout.footer_line, 64);
    EXPECT_EQ(report::reports.layout.top_margin, 0);

    // Top margin 20 and footer line 56: no fill in a 31-day month, the footer on line 76.
    report::reports.layout = {20, 4, 56};
    print(3, 3);
    EXPECT_EQ(footer_line_of(plain(printer().jobs[2])), 76);
}

TEST_F(WeightReport, PageLayoutRefusesOutOfRangeValuesAndKeepsTheOldOnEscape) {
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::PAGE_LAYOUT_ITEM, key::RET, "21",
          key::RET, Step::check([] {
              // 21 is one above the limit. After the box is closed the script types 5 for the top
              // margin, 7 for the footer margin and 50 for the footer line, which is under 56 and
              // is refused in its turn.
              EXPECT_TRUE(screen_has(" Entry Error ")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("Margin:  0 thru 20 lines"));
          }),
          key::RET, "5\r7\r50\r",
          Step::check([] { EXPECT_TRUE(screen_has("Lines:  56 thru 127")) << plat::screen_dump(); }),
          key::RET, key::F1, Step::check([] {
              EXPECT_TRUE(screen_has(" Entry Help ")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("Footer:  the \"FitLedger\" printed on bottom of each page."));
          }),
          key::RET, key::ESC,
          Step::check([] { EXPECT_TRUE(screen_has("What's next?")) << plat::screen_dump(); }),
          next_menu::CANCEL_PRINTING_ITEM, key::RET});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    // The 5 and the 7 had passed their fields, but ESC left the form before it was accepted as a
    // whole. Typed values may reach reports.layout only on acceptance.
    EXPECT_EQ(report::reports.layout.top_margin, 0);
    EXPECT_EQ(report::reports.layout.footer_margin, 4);
    EXPECT_EQ(report::reports.layout.footer_line, 64);
}

TEST_F(WeightReport, GraphLinesRefusedOnceBringTheMemoryMessageThenTheReport) {
    day(3, 5, 150);
    // One refusal and no more: the first try for the graph's lines fails, and after the message
    // the report goes on without Begin Printing being chosen again.
    report::reports.refuse_graph_lines = 1;
    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::check([] {
              EXPECT_TRUE(screen_has("*Not enough system memory to continue!")) << plat::screen_dump();
          }),
          key::RET, Step::quiet()});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(printer().jobs.size(), 1u);
}

TEST(ReportText, PutAtColumnAndCentring) {
    std::string line(10, '.');
    // Columns count from 1, so abc takes indexes 0 to 2. Column 9 leaves two places in a line of
    // ten: x and y go in and the length stays 10.
    report::put_at_column(line, "abc", 1);
    report::put_at_column(line, "xyz", 9);  // cut at the line's end
    EXPECT_EQ(line, "abc.....xy");
    // Three spaces are left over: one goes to the left and two to the right, so the odd one falls
    // after the text. A text wider than the field comes back whole, not cut.
    EXPECT_EQ(report::centred("ab", 5), " ab  ");
    EXPECT_EQ(report::centred("abc", 5), " abc ");
    EXPECT_EQ(report::centred("abcdef", 5), "abcdef");
}
}  // namespace

namespace {
// Drives the program from its splash screen instead of calling the report functions, so the way
// from the chart menu to the reports is tested too.
class ReportItems : public testing_support::ProgramTest {};

TEST_F(ReportItems, ChartMenuItemsFourAndFiveRunTheReportsOnlyWithValues) {
    // Splash, "P", first run accepted, no sample chart: a blank chart of 1992.
    keys({SPLASH_KEY, main_menu::PERSONAL_CHARTS_ITEM, key::RET, key::RET, ANY_KEY,
          chart_menu::WEIGHT_REPORT_ITEM, key::RET,
          Step::check([] { EXPECT_FALSE(screen_has(" Monthly Weight Reports ")) << plat::screen_dump(); }),
          // A weight for the opening day (19 December), then item 4.
          daily_menu::WEIGHT_ITEM, key::RET, "1", "150", key::RET, key::ESC, chart_menu::WEIGHT_REPORT_ITEM,
          key::RET, Step::check([] {
              EXPECT_TRUE(screen_has(" Monthly Weight Reports ")) << plat::screen_dump();
              // Both fields offer the current month, and the blank chart opened on 19 December.
              // The same menu item brought no form before that day had its weight.
              EXPECT_TRUE(screen_has("First Month: 12   Last Month: 12"));
          }),
          key::ESC, Step::check([] {
              EXPECT_FALSE(screen_has(" Monthly Weight Reports ")) << plat::screen_dump();
              EXPECT_TRUE(screen_has("- CHART MENU -"));
          }),
          chart_menu::EXERCISE_REPORT_ITEM, key::RET,
          Step::check([] { EXPECT_TRUE(screen_has(" Monthly Exercise Reports ")) << plat::screen_dump(); }),
          key::ESC});
    run_until_script_ends();
}
}  // namespace
