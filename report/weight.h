// The monthly weight report: one page with the month's weight graph and a row per day.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace report {
// One month (1..12) of the Current Chart to the screen (the report window) or the
// printer (progress in the selection window). 2 when the month has no record.
std::int16_t weight_report(int month, plat::WindowHandle w, std::int16_t to_screen);
}  // namespace report
