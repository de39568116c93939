// The monthly exercise report: pages with the month capsule in their head and a
// line per exercise entry of each day.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace report {
// One month (1..12) of the Current Chart to the screen (the report window) or the
// printer (progress in the selection window). 2 when the month has no record.
std::int16_t exercise_report(int month, plat::WindowHandle w, std::int16_t to_screen);
// The head of every page: title, capsule, explanation, advice and column heading.
void exercise_page_header(plat::WindowHandle w, std::int16_t to_screen, int month, int days, int weekday,
                          int first_day);
// The fill down to the footer line, the footer and, on the printer, a form feed.
void exercise_page_footer(int line_count, std::int16_t to_screen, plat::WindowHandle w);
}  // namespace report
