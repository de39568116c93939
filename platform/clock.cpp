// System clock in local time, replaceable by a fixed test clock.
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace plat {
namespace {
bool g_test = false;
Date g_date{1992, 12, 19};
long g_seconds = 9 * 3600;

// The real calendar's rule, which the clock follows across midnight.
bool gregorian_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

Date today() {
    if (g_test) return g_date;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

long time_of_day() {
    if (g_test) return g_seconds;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec;
}

long long monotonic_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void set_test_clock(Date d, long seconds_of_day) {
    g_test = true;
    g_date = d;
    g_seconds = seconds_of_day;
}

void advance_clock(long seconds) {
    if (!g_test) return;
    g_seconds += seconds;
    while (g_seconds >= 86400) {
        g_seconds -= 86400;
        if (++g_date.day > month_length(g_date.month, gregorian_leap(g_date.year))) {
            g_date.day = 1;
            if (++g_date.month > 12) {
                g_date.month = 1;
                ++g_date.year;
            }
        }
    }
}

void use_system_clock() { g_test = false; }
bool test_clock_active() { return g_test; }
}  // namespace plat
