// Calendar arithmetic of the chart year, the current date of the daily entry
// screen, its date line and opening day, and exercise durations as h/m/s.
#include "chart/calendar.h"

#include <array>
#include <cstdio>
#include <string>

#include "chart/model.h"
#include "platform/clock.h"

namespace chart {
namespace {
// Days of the year before the first of each month, 1..12.
constexpr std::array<int, 13> days_before(bool leap) {
    std::array<int, 13> t{};
    for (int m = 2; m <= 12; ++m) t[m] = t[m - 1] + plat::month_length(m - 1, leap);
    return t;
}
constexpr std::array<int, 13> DAYS_BEFORE = days_before(false), DAYS_BEFORE_LEAP = days_before(true);
constexpr std::array<int, 13> WEEKDAY_KEY{0, 0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};

// clang-format off
constexpr std::array<std::string_view, 13> MONTH_NAMES{
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
// clang-format on
constexpr std::array<std::string_view, 7> WEEKDAY_NAMES{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};

bool good_month(int month) { return month >= 1 && month <= 12; }
int chart_year() { return chart::current.header.year; }
}  // namespace

void reset_calendar() { cal = CalendarState{}; }

int days_in_year(int year) { return is_leap_year(year) ? 366 : 365; }

int days_in_month(int month, int year) { return plat::month_length(month, is_leap_year(year)); }

int days_before_month(int month, int year) {
    if (!good_month(month)) return 0;
    return is_leap_year(year) ? DAYS_BEFORE_LEAP[month] : DAYS_BEFORE[month];
}

bool valid_date(int month, int mday, int year) {
    return good_month(month) && mday >= 1 && mday <= days_in_month(month, year);
}

int date_to_day(int month, int mday, int year) {
    if (!good_month(month)) return 0;
    return days_before_month(month, year) + mday;
}

void day_to_date(int day, int year, int& month, int& mday) {
    if (day < 1) day = 1;
    if (day > days_in_year(year)) day = days_in_year(year);
    month = 12;
    while (month > 1 && days_before_month(month, year) >= day) --month;
    mday = day - days_before_month(month, year);
}

void day_to_date(int day, int year, std::int16_t& month, std::int16_t& mday) {
    int m = 0, d = 0;
    day_to_date(day, year, m, d);
    month = static_cast<std::int16_t>(m);
    mday = static_cast<std::int16_t>(d);
}

int weekday_of_date(int month, int mday, int year_less_1900) {
    const int y = year_less_1900;
    if (!good_month(month) || mday < 1 || mday > 31 || y < 0) return 0;
    const int s = WEEKDAY_KEY[month] + y / 4 + y + mday;
    int w = s % 7 + 1;
    // In January and February of a leap year y/4 already counts this year's
    // 29 February. 1900 (y = 0) is left alone: it was a common year.
    if (month <= 2 && y != 0 && y % 4 == 0) --w;
    return w == 0 ? 6 : w - 1;
}

std::string_view month_name(int month) { return good_month(month) ? MONTH_NAMES[month] : ""; }

std::string_view weekday_name(int weekday) {
    return weekday >= 0 && weekday <= 6 ? WEEKDAY_NAMES[weekday] : "";
}

void split_duration(std::uint16_t seconds, int& hours, int& minutes, int& secs) {
    hours = seconds / 3600;
    minutes = seconds % 3600 / 60;
    secs = seconds % 60;
}

std::uint16_t join_duration(int hours, int minutes, int secs) {
    const long total = hours * 3600L + minutes * 60L + secs;
    if (total < 0 || total > 65535) return 0;
    return static_cast<std::uint16_t>(total);
}

std::string duration_text(std::uint16_t seconds) {
    int h = 0, m = 0, s = 0;
    split_duration(seconds, h, m, s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2.2d %2.2d %2.2d", h, m, s);
    return buf;
}

std::string duration_clock_text(std::uint16_t seconds) {
    std::string t = duration_text(seconds);
    t[2] = t[5] = ':';
    return t;
}

// Built by hand rather than formatted: it is redrawn at every day move.
std::string date_line_text() {
    const int year = chart_year();
    const std::string_view weekday =
        weekday_name(weekday_of_date(cal.current_month, cal.current_mday, year - 1900));
    const std::string_view month = month_name(cal.current_month);
    std::string text;
    text.reserve(48);
    text += weekday;
    text += ' ';
    if (chart::settings.date_intl) {
        text += std::to_string(cal.current_mday);
        text += ' ';
        text += month;
        text += ' ';
        text += std::to_string(year);
        text += "            ";
    } else {
        text += month;
        text += ' ';
        text += std::to_string(cal.current_mday);
        text += ", ";
        text += std::to_string(year);
        text += "           ";
    }
    return text;
}

void set_current_day(int day) {
    const int year = chart_year();
    if (day < 1) day = 1;
    if (day > days_in_year(year)) day = days_in_year(year);
    cal.current_day = static_cast<std::int16_t>(day);
    day_to_date(day, year, cal.current_month, cal.current_mday);
}

// A date past its month's end (29 February of a common year included) runs
// on into the next month, so the three values always agree.
void set_current_date(int month, int mday) { set_current_day(date_to_day(month, mday, chart_year())); }

void choose_opening_day() {
    const plat::Date today = plat::today();
    // Today's month and day in the chart year; 29 February of a common chart
    // year comes out as day 60, 1 March.
    set_current_date(today.month, today.day);
    const int step = chart::settings.chart_default_day;
    const int day = cal.current_day;
    if (step < 0 && day > 1) set_current_day(day - 1);
    if (step > 0 && day < days_in_year(chart_year())) set_current_day(day + 1);
}
}  // namespace chart
