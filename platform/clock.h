// Today's date and the time of day, from the system clock or a test clock, and
// the month lengths every calendar shares.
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
