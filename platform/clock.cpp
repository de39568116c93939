// System clock in local time, replaceable by a fixed test clock; the Gregorian
// calendar as day numbers.
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace plat {
namespace {
// While this is false the two values below are not read; set_test_clock replaces both when it
// turns this on.
bool g_test = false;
Date g_date{1992, 12, 19};
long g_seconds = 9 * 3600;

// The real calendar's rule, which the clock follows across midnight.
bool gregorian_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

// H. Hinnant's civil calendar algorithms: eras of 400 years from 1 March.
long long days_from_1970(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    const long long y = static_cast<long long>(year) - (month <= 2);
    // Rounds down for negative years too: -1 gives (-1 - 399) / 400 = -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves day 0 to 1 January 1970. That date has era 4, yoe
    // 369 and doy 306, so doe is 135080 and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

Date date_from_1970(long long days) {
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On an era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would reach 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March: 0 is March, 11 is February.
    const long long mp = (5 * doy + 2) / 153;
    Date d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    return d;
}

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

// Unaffected by the test clock. The starting point is arbitrary, so only differences mean
// anything.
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
    // Loops so that several days can pass at once: 86390 + 20 seconds becomes 10 on the next day,
    // and 31 December rolls into 1 January.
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
