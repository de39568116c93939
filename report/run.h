// The monthly report run: month selection, destination, page layout, and the
// reports of the chosen months on the screen or the printer.
#pragma once
#include <cstdint>

namespace report {
constexpr int WEIGHT_REPORTS = 0, EXERCISE_REPORTS = 1;

// Chart menu items 4 (kind 0, weight) and 5 (kind 1, exercise).
void run_monthly_reports(int kind);
// "What's next?" with Set Page Layout; true for "Begin Printing ".
bool choose_page_layout();
}  // namespace report
