// Calendar arithmetic of the chart year, the current date of the daily entry
// screen, its date line and opening day, and exercise durations as h/m/s.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace chart {

// Today's date, and the date the daily entry screen shows; the three current_
// fields always name the same day of the chart year.
struct CalendarState {
    plat::Date today{};            // read from the clock once at start-up
    std::int16_t current_day = 1;  // day of year, 1..366
    std::int16_t current_month = 1;
    std::int16_t current_mday = 1;
};
inline CalendarState cal;
void reset_calendar();

// A chart year has 366 days when divisible by 4 (1900 included; right to 2099).
int days_in_year(int year);
// Days of `month` (1..12) in `year`; 0 for a bad month.
int days_in_month(int month, int year);
// Days of the year before the first of `month` (1..12); 0 for a bad month.
int days_before_month(int month, int year);
// True when month/mday is a real date of `year` (29 February only in leap years).
bool valid_date(int month, int mday, int year);

// Day of year of a date; 0 for a month outside 1..12.
int date_to_day(int month, int mday, int year);
// Month and day of month of a day of year; a day outside the year is taken as
// its first or last day.
void day_to_date(int day, int year, int& month, int& mday);
void day_to_date(int day, int year, std::int16_t& month, std::int16_t& mday);
// 0 (Sunday) .. 6 (Saturday); `year_less_1900` 0..199. Counts 1900 as a common
// year (so "29 February 1900" falls on the weekday of 1 March). 0 for bad input.
int weekday_of_date(int month, int mday, int year_less_1900);

// "January".."December" for 1..12, "Sunday".."Saturday" for 0..6; "" otherwise.
std::string_view month_name(int month);
std::string_view weekday_name(int weekday);

// Durations are unsigned 16-bit seconds.
void split_duration(std::uint16_t seconds, int& hours, int& minutes, int& secs);
// 0 when the total does not fit 16 bits (or is negative).
std::uint16_t join_duration(int hours, int minutes, int secs);
// "hh mm ss" with leading zeros, e.g. "01 09 00".
std::string duration_text(std::uint16_t seconds);
// The same with colons, "01:09:00", as the displays show it.
std::string duration_clock_text(std::uint16_t seconds);

// The daily entry screen's date line for the current date in the chart year,
// in the chart's date style; the trailing blanks erase a longer earlier line.
std::string date_line_text();

// Sets the current date from a day of the chart year (clamped to the year).
void set_current_day(int day);
// Sets the current date from month and day of month of the chart year.
void set_current_date(int month, int mday);
// Today's date in the chart year, moved by the Chart Default option, never
// leaving the chart year.
void choose_opening_day();
}  // namespace chart
