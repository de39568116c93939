// Today's date and the time of day, from the system clock or a test clock, the
// month lengths every calendar shares, and the Gregorian calendar's day numbers.
#pragma once

namespace plat {
struct Date {
    int year = 0, month = 0, day = 0;
};

// Days of `month` (1..12) in a common or a leap year; 0 for a bad month. The
// one table of month lengths: each calendar brings its own leap rule.
constexpr int month_length(int month, bool leap) {
    constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// The Gregorian calendar, run on before and after its time, as day numbers:
// the days from 1 January 1970 to a date (below 0 for earlier dates), and the
// date of such a number.
long long days_from_1970(int year, int month, int day);
Date date_from_1970(long long days);

Date today();
// Seconds since midnight, local time.
long time_of_day();
// Milliseconds from a monotonic clock (pacing only).
long long monotonic_ms();

// Tests fix the clock; advance_clock moves it on (also across midnight into the next day).
void set_test_clock(Date d, long seconds_of_day);
void advance_clock(long seconds);
void use_system_clock();
bool test_clock_active();
}  // namespace plat
