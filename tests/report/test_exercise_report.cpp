// The monthly exercise report on the headless backend with the test printer:
// pages with the month capsule, a line per entry, page breaks and screen pauses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/model.h"
#include "exercise/catalogue.h"
#include "platform/screen.h"
#include "report/output.h"
#include "report/run.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "tests/report_fixture.h"
#include "ui/colours.h"

using plat::Step;
using testing_support::screen_has;
using testing_support::STATUS_ROW;

namespace {
// Lines of a printed exercise report page, from 0: the month's capsule, the
// column headings, the body of a line per day or entry, the footer.
constexpr std::size_t MARKS_LINE = 3, DATE_BAR_LINE = 4, WEEKDAY_LINE = 5, TOTALS_LINE = 7;
constexpr std::size_t HEADINGS_LINE = 20, FIRST_BODY_LINE = 22, FOOTER_LINE = 63;

class ExerciseReport : public testing_support::ReportTest {
  protected:
    static void entry(int month, int mday, int n, int code, int seconds, float points, float dist = 0,
                      float rate = 0) {
        chart::ExerciseEntry e;
        e.code = static_cast<std::int16_t>(code);
        e.time = static_cast<std::uint16_t>(seconds);
        e.points = points;
        e.dist = dist;
        e.dist_m = code == 4 ? dist * 0.9144f : dist * 1.609344f;
        e.rate = rate;
        chart::write_exercise_entry(day(month, mday), n, e);
    }
    void print_exercise(int first, int last) { print(first, last, report::EXERCISE_REPORTS); }
    // A body line without an entry: the date, and the weight when given.
    static std::string date_line(int mday, const std::string& weight = "") {
        std::string line = (mday < 10 ? "  " : " ") + std::to_string(mday) + weight;
        return line + std::string(80 - line.size(), ' ');
    }
    // January 1992 with every kind of measure, three entries on its first and last
    // days and a day whose first entry is empty.
    static void rich_january() {
        chart::set_text(chart::current.header.po_units, "Laps");
        day(1, 1, 160);
        entry(1, 1, 1, 3, 1800, 6.5f, 3.1f);
        entry(1, 1, 2, 35, 2400, 4.0f, 8.0f, 3.5f);  // treadmill: speed and elevation
        entry(1, 1, 3, 14, 7200, 3.0f, 0, 18);       // golf holes
        entry(1, 5, 2, 4, 900, 2.5f, 800);           // swimming yards, entry 1 empty
        entry(1, 8, 1, 25, 600, 1.5f, 0, 120);       // steps per minute
        entry(1, 9, 1, 44, 1200, 2.0f, 12);          // the Personal Option's own units
        for (int d = 10; d <= 31; d += 3) entry(1, d, 1, 2, 1500, 3.0f, 2.0f);
        entry(1, 31, 2, 28, 600, 2.0f, 0, 10);  // round trips per minute
        entry(1, 31, 3, 7, 1200, 3.3f);
    }
    // With rich_january: 31 days, 2 more lines for each of days 1 to 4 and 31: 41 lines.
    static void three_entries_on_days_2_to_4() {
        for (int d : {2, 3, 4})
            for (int n = 1; n <= 3; ++n) entry(1, d, n, 8, 1200, 2.0f);
    }
    // The body lines of a report, page by page, without heads, fill and footers.
    static std::vector<std::vector<std::string>> bodies(const std::string& text) {
        std::vector<std::vector<std::string>> out;
        for (const std::string& page : pages_of(text)) {
            std::vector<std::string> lines = lines_of(page), body;
            for (std::size_t i = FIRST_BODY_LINE; i < lines.size() && !lines[i].empty(); ++i)
                body.push_back(lines[i]);
            out.push_back(body);
        }
        return out;
    }
};

const std::string JANUARY_HEAD =
    "                EXERCISE DIARY FOR:    Test Chart   January 1992                \n\n\n"
    "         *       *     * * *     *     *     *     *     *     *     *     \n"
    "         1 --------- 7 ---------- 14 ---------- 21 ---------- 28 -----\n"
    "         W T F S S M T W T F S S M T W T F S S M T W T F S S M T W T F \n"
    "         1 --------- 7 ---------- 14 ---------- 21 ---------- 28 -----\n"
    "            16.0 pts     9.5 pts       6.0 pts       9.0 pts\n\n"
    "         BRISKO's Aerobic Capsule (above) shows your workouts for the\n"
    "         month.  Splats (*) found above the date bar indicate the days\n"
    "         you recorded an aerobic activity in your chart.  The aerobic\n"
    "         point totals are for 7 day intervals.\n\n"
    "     A minimum of 20 minutes of easy exercise, 4 days a week is adequate.\n"
    "     Strive for 30 minutes, 3 to 4 times a week.  At the optimum level,\n"
    "     women should have at least 27 points per week.  And men a minimum\n"
    "     of 35 points.  See books on aerobics for details.\n\n"
    "--------------------------------------------------------------------------------\n"
    "DATE  LBS        EXERCISE          POINTS       TIME      OTHER INFORMATION\n"
    "--------------------------------------------------------------------------------\n";

// Footer line 56: a page is full after 29 body lines, so the month takes two
// pages, each with its head and the footer on line 56.
TEST_F(ExerciseReport, PrintedPagesAreExactAndBreakWhenFull) {
    rich_january();
    report::reports.layout.footer_line = 56;
    print_exercise(1, 1);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    const std::string jog = "        Jogging                   3.0      00:25:00        2.0 mi            \n";
    std::string expected =
        JANUARY_HEAD +
        "  1   160  Running                   6.5      00:30:00        3.1 mi            \n"
        "           Treadmill Walking         4.0      00:40:00       4 Miles/Hr  8% Elv \n"
        "           Golf                      3.0      02:00:00      18 Holes            \n";
    auto day_lines = [&](int from, int to) {
        for (int d = from; d <= to; ++d) {
            if (d == 5)
                expected +=
                    "  5        Swimming                  2.5      00:15:00      800.0 yd            \n";
            else if (d == 8)
                expected +=
                    "  8        Skipping Rope             1.5      00:10:00     120 Steps/Min        \n";
            else if (d == 9)
                expected +=
                    "  9           <Personal Option>      2.0      00:20:00       12.0 Laps          \n";
            else if (d >= 10 && (d - 10) % 3 == 0) expected += " " + std::to_string(d) + jog;
            else expected += date_line(d) + "\n";
        }
    };
    day_lines(2, 27);
    expected += std::string(4, '\n') + " FitLedger:  Aerobic Log Book\n\f" + JANUARY_HEAD;
    day_lines(28, 31);
    expected +=
        "           Stair Climbing            2.0      00:10:00      10 Trips/Min        \n"
        "           Boxing                    3.3      00:20:00                          \n" +
        std::string(27, '\n') + " FitLedger:  Aerobic Log Book\n\f";
    EXPECT_EQ(plain(printer().jobs[0]), expected);
    for (const std::string& page : pages_of(plain(printer().jobs[0]))) EXPECT_EQ(footer_line_of(page), 56);
}

TEST_F(ExerciseReport, MetricDistancesAndKilograms) {
    chart::settings.distance_english = 0;
    chart::settings.weight_english = 0;
    rich_january();
    day(1, 1).weight_kg = 72.5f;
    print_exercise(1, 1);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::vector<std::string> lines = lines_of(plain(printer().jobs[0]));
    EXPECT_EQ(lines[HEADINGS_LINE],
              "DATE  KGS        EXERCISE          POINTS       TIME      OTHER INFORMATION");
    EXPECT_EQ(lines[FIRST_BODY_LINE].substr(0, 9), "  1  72.5");
    EXPECT_EQ(lines[FIRST_BODY_LINE].substr(59), "   5.0 km            ") << "3.1 miles";
    EXPECT_EQ(lines[FIRST_BODY_LINE + 1].substr(57), "    4 Miles/Hr  8% Elv ")
        << "the treadmill as in English";
    EXPECT_EQ(lines[FIRST_BODY_LINE + 6].substr(59), " 731.5 m             ") << "800 yards";
    EXPECT_EQ(lines[FIRST_BODY_LINE + 10].substr(59), "  12.0 Laps          ")
        << "own units are never converted";
}

// Records without exercise: every day a line with its date (and weight), the
// four totals 0.0 and, with the default layout, the footer on line 64.
TEST_F(ExerciseReport, MonthWithoutExercise) {
    day(3, 2, 158);
    day(3, 3).activity = 2;
    print_exercise(3, 3);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::string text = plain(printer().jobs[0]);
    std::vector<std::string> lines = lines_of(text);
    EXPECT_EQ(lines[MARKS_LINE], std::string(75, ' '));
    EXPECT_EQ(lines[TOTALS_LINE], "             0.0 pts     0.0 pts       0.0 pts       0.0 pts");
    EXPECT_EQ(lines[FIRST_BODY_LINE], date_line(1));
    EXPECT_EQ(lines[FIRST_BODY_LINE + 1], date_line(2, "   158"));
    EXPECT_EQ(lines[FIRST_BODY_LINE + 2], date_line(3));
    EXPECT_EQ(lines[FIRST_BODY_LINE + 30], date_line(31));
    EXPECT_EQ(footer_line_of(text), 64);

    // A month without any record gives no lines at all.
    print_exercise(4, 4);
    EXPECT_EQ(printer().jobs.size(), 1u);
}

// The head's capsule: marks on days 29 to 31 count in no week, and the date bar
// ends at the month's last day.
TEST_F(ExerciseReport, CapsuleOfShortAndLongMonths) {
    entry(2, 29, 1, 3, 1800, 6.5f, 3.1f);  // 1992 is a leap year
    print_exercise(2, 2);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::vector<std::string> lines = lines_of(plain(printer().jobs[0]));
    EXPECT_EQ(lines[MARKS_LINE][9 + 2 * 28], '*');
    EXPECT_EQ(lines[DATE_BAR_LINE], "         1 --------- 7 ---------- 14 ---------- 21 ---------- 28 -");
    EXPECT_EQ(lines[WEEKDAY_LINE], "         S S M T W T F S S M T W T F S S M T W T F S S M T W T F S ");
    EXPECT_EQ(lines[TOTALS_LINE], "             0.0 pts     0.0 pts       0.0 pts       0.0 pts");

    use_year(1993);
    day(2, 10, 150);
    print_exercise(2, 2);
    ASSERT_EQ(printer().jobs.size(), 2u) << dump();
    lines = lines_of(plain(printer().jobs[1]));
    EXPECT_EQ(lines[DATE_BAR_LINE], "         1 --------- 7 ---------- 14 ---------- 21 ---------- 28");
}

// With the defaults a page holds 37 body lines, then 4 empty lines and the footer.
TEST_F(ExerciseReport, DefaultPageHoldsThirtySevenLines) {
    rich_january();
    three_entries_on_days_2_to_4();
    print_exercise(1, 1);
    ASSERT_EQ(printer().jobs.size(), 1u) << dump();
    std::string text = plain(printer().jobs[0]);
    auto b = bodies(text);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].size(), 37u);
    EXPECT_EQ(b[1].size(), 4u);
    EXPECT_EQ(b[1][0].substr(0, 3), " 30");
    std::vector<std::string> first = lines_of(pages_of(text)[0]);
    for (std::size_t i = FOOTER_LINE - 4; i < FOOTER_LINE; ++i) EXPECT_EQ(first[i], "") << i;
    EXPECT_EQ(first[FOOTER_LINE], " FitLedger:  Aerobic Log Book");
}

// On the screen: a pause after the first head, after the 20th body line of a page,
// before every footer and after the month's footer; Escape ends the month and the
// next one follows.
TEST_F(ExerciseReport, ScreenPausesAndEscape) {
    rich_january();
    three_entries_on_days_2_to_4();
    auto paused = [](const char* what, const std::string& last_line) {
        return Step::check([=] {
            EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 53),
                      "Printing January Report.   Press Any Key to Continue ")
                << what << "\n"
                << plat::screen_dump();
            // The line written last stands just above the window's cursor line.
            EXPECT_EQ(plat::screen_text(LAST_LINE_ROW, 0, static_cast<int>(last_line.size())), last_line)
                << what;
        });
    };
    std::string dashes(80, '-');
    keys({months(1, 1), destination_menu::SCREEN_ITEM, key::RET, paused("after the head", dashes), ANY_KEY,
          paused("after 20 lines", " 12"), ANY_KEY, paused("page full", " 29"), ANY_KEY,
          paused("before the last footer", "           Boxing"), ANY_KEY,
          paused("after the footer", " FitLedger:  Aerobic Log Book"), ANY_KEY});
    report::run_monthly_reports(report::EXERCISE_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);

    // Escape at the 20-line pause: February (no record) follows with its notice.
    keys({months(1, 2), destination_menu::SCREEN_ITEM, key::RET, ANY_KEY, key::ESC, Step::check([] {
              EXPECT_EQ(plat::screen_text(12, 15, 30), "No Chart Entries for February.")
                  << plat::screen_dump();
          }),
          ANY_KEY});
    report::run_monthly_reports(report::EXERCISE_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(printer().jobs.empty());
}

// A page longer than the screen pauses once among its lines, at the 20th: the
// 40th line goes by and the next pause is the one before the footer.
TEST_F(ExerciseReport, LongPagePausesOnlyAtItsTwentiethLineOnTheScreen) {
    rich_january();
    three_entries_on_days_2_to_4();
    report::reports.layout.footer_line = 127;  // room for all 41 lines on one page
    auto status_pause = [](const char* what, const char* last_line) {
        return Step::check([=] {
            EXPECT_EQ(plat::screen_text(STATUS_ROW, 26, 27), " Press Any Key to Continue ")
                << what << "\n"
                << plat::screen_dump();
            EXPECT_EQ(plat::screen_text(LAST_LINE_ROW, 0, static_cast<int>(std::string(last_line).size())),
                      last_line)
                << what << "\n"
                << plat::screen_dump();
        });
    };
    keys({months(1, 1), destination_menu::SCREEN_ITEM, key::RET, status_pause("head", "-----"), ANY_KEY,
          status_pause("20", " 12"), ANY_KEY, status_pause("before the footer", "           Boxing"), ANY_KEY,
          status_pause("after the footer", " FitLedger:  Aerobic Log Book"), ANY_KEY});
    report::run_monthly_reports(report::EXERCISE_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
}

TEST_F(ExerciseReport, PrinterFailureOnALaterPageDropsTheWholeJob) {
    rich_january();
    report::reports.layout.footer_line = 56;
    printer().change_after = 5000;  // on the second page
    printer().later_status = plat::PRN_NOT_BUSY;
    keys({months(1, 1), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          Step::quiet(), Step::check([] {
              EXPECT_TRUE(screen_has("Trouble printing (LPT1).  Is the printer on-line?"))
                  << plat::screen_dump();
              EXPECT_TRUE(screen_has(" Monthly Exercise Reports "));
          }),
          key::RET, key::ESC});
    report::run_monthly_reports(report::EXERCISE_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_TRUE(printer().jobs.empty());
    EXPECT_EQ(printer().dropped, 1);
    EXPECT_NE(printer().job.find('\f'), std::string::npos) << "the first page had been sent";
}
}  // namespace
