// The goals menu of the chart menu and its editors: the goal weight, the eight
// strategy lines of the Strategy Check List and the nine goal statements.
#pragma once

namespace goals {
// Runs the goals menu until ESC.
void goals_menu();

// Each editor changes the Current Chart only when its entry is accepted (RETURN
// in the weight field, the form confirmed), and sets chart_changed exactly when
// that changed a value.
void edit_goal_weight();
void edit_strategies();
void edit_goal_statements();

// Widths of the goal statement fields, in file order. The first plan line is
// as wide as its file slot, so nothing typed is lost on saving.
constexpr int GOAL_FIELD_WIDTHS[9] = {50, 67, 67, 50, 34, 67, 67, 67, 67};
constexpr int STRATEGY_FIELD_WIDTH = 33;
}  // namespace goals
