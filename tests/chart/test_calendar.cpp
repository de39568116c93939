// Tests of the calendar room: day numbering, weekdays, durations, the date
// line and the opening day of the daily entry screen.
#include <gtest/gtest.h>

#include <string>

#include "chart/calendar.h"
#include "chart/model.h"
#include "platform/clock.h"

namespace {
using namespace chart;

// Days since 1970-01-01 in the proleptic Gregorian calendar (an independent
// reference, by era arithmetic rather than month keys).
long days_from_civil(int y, int m, int d) {
    // January and February count as months of the year before, so a leap day falls at the very end
    // of the counted year and shifts no later month.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are moved down by 399 first: -1
    // becomes -400 / 400 = era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Months run from March as 0, and (153 * month + 2) / 5 is the number of days before that
    // month: April (1) gives 155 / 5 = 31, May (2) gives 308 / 5 = 61.
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // No term is needed for the 400-year leap day: yoe stops at 399 and that day is the last of
    // its era.
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01, era is 4 and doe is 135080, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}
int reference_weekday(int y, int m, int d) {
    // Sunday is 0, so day 0, a Thursday, needs the 4. The second step lifts the negative
    // remainders of dates before 1970: 25 December 1969 is day -7, -7 + 4 = -3, and -3 + 7 = 4, a
    // Thursday again.
    return static_cast<int>(((days_from_civil(y, m, d) + 4) % 7 + 7) % 7);  // 1970-01-01 Thursday
}
// The true Gregorian rule, under which 1900 is a common year. The chart's own day numbering gives
// 1900 a 29 February, so this must not be used to check days_in_month.
bool gregorian_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int gregorian_month_days(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && gregorian_leap(y) ? 29 : days[m - 1];
}

// The calendar state, chart header, settings and clock are shared globals. They are put back both
// before and after each test, so no test depends on what ran earlier or leaves a fixed clock
// behind.
struct Calendar : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        chart::reset_calendar();
        chart::current.header = chart::ChartHeader{};
        chart::settings = chart::SystemSettings{};
        plat::use_system_clock();
    }
};

// Walks each year one day at a time with its own counter and holds both conversions to it, so an
// error that cancelled out between date_to_day and day_to_date would still show.
TEST_F(Calendar, DayNumberingRoundTripsEveryDayOf1900To2099) {
    for (int year = 1900; year <= 2099; ++year) {
        int counted = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int mday = 1; mday <= chart::days_in_month(month, year); ++mday) {
                ++counted;
                ASSERT_EQ(chart::date_to_day(month, mday, year), counted) << year << "-" << month;
                int m = 0, d = 0;
                chart::day_to_date(counted, year, m, d);
                ASSERT_EQ(m, month) << year << " day " << counted;
                ASSERT_EQ(d, mday) << year << " day " << counted;
            }
        }
        ASSERT_EQ(counted, chart::days_in_year(year)) << year;
        // Plain division by four is the chart's rule over this whole range: it makes 1900 a year
        // of 366 days, and 2000 is a leap year under either rule.
        ASSERT_EQ(counted, year % 4 == 0 ? 366 : 365) << year;
    }
}

// The rows sit on both sides of the leap day, where an error of one would appear: 1 March is day
// 60 in 1991 and day 61 in 1992.
TEST_F(Calendar, LeapTableBoundaries) {
    struct Case {
        int month, mday, year, day;
    };
    const Case cases[] = {
        {3, 1, 1991, 60},    {3, 1, 1992, 61},  {12, 31, 1991, 365},
        {12, 31, 1992, 366}, {2, 29, 1900, 60}, {12, 31, 1900, 366},  // 1900 charts number a 29 February
        {12, 31, 2000, 366}, {1, 1, 1991, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chart::date_to_day(c.month, c.mday, c.year), c.day)
            << c.month << "/" << c.mday << "/" << c.year;
        int m = 0, d = 0;
        chart::day_to_date(c.day, c.year, m, d);
        EXPECT_EQ(m, c.month) << c.day << "/" << c.year;
        EXPECT_EQ(d, c.mday) << c.day << "/" << c.year;
    }
    // An impossible month gives 0, which cannot be mistaken for a day because numbering starts at
    // 1.
    EXPECT_EQ(chart::date_to_day(13, 1, 1992), 0);
    EXPECT_EQ(chart::date_to_day(0, 1, 1992), 0);
    EXPECT_FALSE(chart::valid_date(2, 29, 1991));
    EXPECT_TRUE(chart::valid_date(2, 29, 1900));
    EXPECT_FALSE(chart::valid_date(4, 31, 1992));
}

// A day number past either end is clamped instead of refused: 366 in the 365-day year 1991 becomes
// 31 December, and 0 becomes 1 January.
TEST_F(Calendar, DayOutsideTheYearIsTakenAsItsEnd) {
    std::int16_t m = 0, d = 0;
    chart::day_to_date(366, 1991, m, d);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    chart::day_to_date(0, 1991, m, d);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
}

// weekday_of_date takes the year counted from 1900, while date_to_day takes it in full. The days
// come from the Gregorian helper, so the charted 29 February 1900, which the reference calendar
// lacks, is left to the next test.
TEST_F(Calendar, WeekdaysMatchTheGregorianCalendarFrom1900To2099) {
    for (int year = 1900; year <= 2099; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int mday = 1; mday <= gregorian_month_days(year, month); ++mday)
                ASSERT_EQ(chart::weekday_of_date(month, mday, year - 1900),
                          reference_weekday(year, month, mday))
                    << year << "-" << month << "-" << mday;
}

TEST_F(Calendar, WeekdayExamplesAnd1900AndBadInput) {
    EXPECT_EQ(chart::weekday_of_date(12, 19, 92), 6);  // Saturday
    EXPECT_EQ(chart::weekday_of_date(1, 1, 92), 3);    // Wednesday
    EXPECT_EQ(chart::weekday_of_date(1, 1, 100), 6);   // 1 January 2000, Saturday
    EXPECT_EQ(chart::weekday_of_date(1, 1, 0), 1);     // 1 January 1900, Monday
    // 1900 counts as a common year: its charted 29 February shares 1 March's weekday.
    EXPECT_EQ(chart::weekday_of_date(2, 29, 0), chart::weekday_of_date(3, 1, 0));
    EXPECT_EQ(chart::weekday_of_date(3, 1, 0), 4);  // Thursday
    // Bad input gives 0, which is also Sunday's number, so a caller cannot tell the two apart from
    // the result and has to check the date beforehand.
    EXPECT_EQ(chart::weekday_of_date(13, 1, 92), 0);
    EXPECT_EQ(chart::weekday_of_date(0, 1, 92), 0);
    EXPECT_EQ(chart::weekday_of_date(1, 0, 92), 0);
    EXPECT_EQ(chart::weekday_of_date(1, 32, 92), 0);
    EXPECT_EQ(chart::weekday_of_date(1, 1, -1), 0);
}

// Months are numbered from 1 and weekdays from 0; a number outside the range gives an empty text.
TEST_F(Calendar, Names) {
    EXPECT_EQ(chart::month_name(1), "January");
    EXPECT_EQ(chart::month_name(12), "December");
    EXPECT_EQ(chart::month_name(0), "");
    EXPECT_EQ(chart::month_name(13), "");
    EXPECT_EQ(chart::weekday_name(0), "Sunday");
    EXPECT_EQ(chart::weekday_name(6), "Saturday");
    EXPECT_EQ(chart::weekday_name(7), "");
}

// A duration is held in 16 bits of seconds, so the longest is 18:12:15, which is 64800 + 720 + 15
// = 65535. Anything longer becomes 0 and does not wrap: 24:00:00 gives 0, not 86400 - 65536 =
// 20864.
TEST_F(Calendar, JoinDurationAndItsLimits) {
    struct Case {
        int h, m, s;
        unsigned seconds;
    };
    const Case cases[] = {
        {1, 9, 0, 4140}, {18, 12, 15, 65535}, {18, 12, 16, 0}, {24, 0, 0, 0}, {0, 0, 0, 0}, {10, 0, 0, 36000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart::join_duration(c.h, c.m, c.s), c.seconds) << c.h << ":" << c.m << ":" << c.s;
}

TEST_F(Calendar, SplitAndShowDurations) {
    struct Case {
        unsigned seconds;
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {4140, 1, 9, 0, "01 09 00"},   {0, 0, 0, 0, "00 00 00"},    {65535, 18, 12, 15, "18 12 15"},
        {36000, 10, 0, 0, "10 00 00"}, {3909, 1, 5, 9, "01 05 09"},
    };
    for (const Case& c : cases) {
        // Starting from -1 makes an output that was never written fail, even in the case whose
        // parts are zero.
        int h = -1, m = -1, s = -1;
        chart::split_duration(static_cast<std::uint16_t>(c.seconds), h, m, s);
        EXPECT_EQ(h, c.h) << c.seconds;
        EXPECT_EQ(m, c.m) << c.seconds;
        EXPECT_EQ(s, c.s) << c.seconds;
        EXPECT_EQ(chart::duration_text(static_cast<std::uint16_t>(c.seconds)), c.text);
    }
    // The same split with colons in place of blanks: 3909 = 3600 + 5 * 60 + 9.
    EXPECT_EQ(chart::duration_clock_text(3909), "01:05:09");
}

// With date_intl at 1 the day stands before the month; at 0 the month comes first and a comma
// follows the day. The trailing blanks belong to the text and are compared too.
TEST_F(Calendar, DateLineInBothStyles) {
    struct Case {
        int year, month, mday, intl;
        const char* text;
    };
    const Case cases[] = {
        {1992, 12, 19, 1, "Saturday 19 December 1992            "},
        {1992, 12, 19, 0, "Saturday December 19, 1992           "},
        {1900, 2, 29, 1, "Thursday 29 February 1900            "},
        {2026, 1, 1, 0, "Thursday January 1, 2026           "},
    };
    for (const Case& c : cases) {
        // The year and the style are read from the header and the settings, so both are set before
        // the line is built.
        chart::current.header.year = static_cast<std::int16_t>(c.year);
        chart::settings.date_intl = static_cast<std::uint8_t>(c.intl);
        chart::set_current_date(c.month, c.mday);
        EXPECT_EQ(chart::date_line_text(), c.text);
    }
}

TEST_F(Calendar, SettingTheCurrentDateKeepsTheThreeValuesInStep) {
    chart::current.header.year = 1991;
    // The date goes through its day number: 29 February 1991 counts as 31 + 29 = 60, and day 60 of
    // that year is 1 March.
    chart::set_current_date(2, 29);  // no 29 February in 1991
    EXPECT_EQ(chart::cal.current_day, 60);
    EXPECT_EQ(chart::cal.current_month, 3);
    EXPECT_EQ(chart::cal.current_mday, 1);
    chart::set_current_day(400);
    EXPECT_EQ(chart::cal.current_day, 365);
    EXPECT_EQ(chart::cal.current_month, 12);
    EXPECT_EQ(chart::cal.current_mday, 31);
    // The header's year decides how a date is numbered, so it is changed before the date is set
    // again. Day 60 is now 29 February.
    chart::current.header.year = 1992;
    chart::set_current_date(2, 29);
    EXPECT_EQ(chart::cal.current_day, 60);
    EXPECT_EQ(chart::cal.current_month, 2);
    EXPECT_EQ(chart::cal.current_mday, 29);
}

// Today's month and day are carried into the chart's year, moved by the default day (-1, 0 or 1)
// and kept inside that year. For 1 March 2026 on a 1992 chart with -1, the day is 61 - 1 = 60,
// which is 29 February.
TEST_F(Calendar, OpeningDay) {
    struct Case {
        plat::Date today;
        int chart_year, default_day;
        int day, month, mday;
    };
    const Case cases[] = {
        {{1992, 2, 29}, 1991, 0, 60, 3, 1},  // 29 February in a common chart year: 1 March
        {{1992, 2, 29}, 1991, 1, 61, 3, 2},
        {{1992, 2, 29}, 1991, -1, 59, 2, 28},
        {{1992, 2, 29}, 1992, 0, 60, 2, 29},
        {{2026, 1, 1}, 2026, -1, 1, 1, 1},  // Yesterday on 1 January stays
        {{2026, 1, 2}, 2026, -1, 1, 1, 1},
        {{2026, 12, 31}, 2026, 1, 365, 12, 31},  // Tomorrow on the last day stays
        {{2026, 12, 30}, 1992, 1, 366, 12, 31},
        {{2026, 12, 31}, 1992, 1, 366, 12, 31},
        {{2026, 12, 31}, 1992, -1, 365, 12, 30},
        {{2026, 3, 1}, 1992, -1, 60, 2, 29},
        {{2026, 2, 28}, 1992, 1, 60, 2, 29},
        {{2026, 2, 28}, 1991, 1, 60, 3, 1},
        {{2026, 12, 19}, 1992, 0, 354, 12, 19},  // the chart year, not today's
        {{2026, 6, 15}, 2099, 0, 166, 6, 15},
    };
    for (const Case& c : cases) {
        plat::set_test_clock(c.today, 12 * 3600);
        chart::current.header.year = static_cast<std::int16_t>(c.chart_year);
        chart::settings.chart_default_day = static_cast<std::int16_t>(c.default_day);
        // Zeroes are no valid date, so a result left over from the case before cannot pass for
        // this one.
        chart::cal = chart::CalendarState{0, 0, 0};
        chart::choose_opening_day();
        const std::string what = std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                                 std::to_string(c.today.day) + " chart " + std::to_string(c.chart_year) +
                                 " default " + std::to_string(c.default_day);
        EXPECT_EQ(chart::cal.current_day, c.day) << what;
        EXPECT_EQ(chart::cal.current_month, c.month) << what;
        EXPECT_EQ(chart::cal.current_mday, c.mday) << what;
    }
}
}  // namespace
