// The keys the scripted runs press, named for what they choose: the hot key of
// each menu item, menu by menu, and the keys that answer the splash screen and
// the message boxes. A hot key only moves the bar; RETURN then selects the item.
#pragma once

// Any key takes these away; the runs press the ones named here.
inline constexpr const char* SPLASH_KEY = "x";  // the splash screen
inline constexpr const char* ANY_KEY = " ";     // a message box, a help page, "Press Any Key to Continue"

namespace main_menu {
inline constexpr const char* PERSONAL_CHARTS_ITEM = "P";
inline constexpr const char* HELP_ITEM = "H";
inline constexpr const char* USER_GUIDE_ITEM = "U";
inline constexpr const char* EXIT_ITEM = "E";
}  // namespace main_menu

namespace chart_menu {
inline constexpr const char* DAILY_ENTRY_ITEM = "1";
inline constexpr const char* REVIEW_ITEM = "2";
inline constexpr const char* PLOT_ITEM = "3";
inline constexpr const char* WEIGHT_REPORT_ITEM = "4";
inline constexpr const char* EXERCISE_REPORT_ITEM = "5";
inline constexpr const char* GOALS_ITEM = "6";
inline constexpr const char* MANAGER_ITEM = "7";
inline constexpr const char* OPTIONS_ITEM = "8";
inline constexpr const char* USER_GUIDE_ITEM = "U";
}  // namespace chart_menu

namespace review_menu {
inline constexpr const char* DAILY_ACTIVITIES_ITEM = "1";
inline constexpr const char* AEROBIC_OVERVIEW_ITEM = "2";
inline constexpr const char* AEROBIC_DETAILS_ITEM = "3";
inline constexpr const char* STRATEGY_CHECK_LIST_ITEM = "4";
inline constexpr const char* USER_GUIDE_ITEM = "U";
}  // namespace review_menu

namespace manager_menu {
inline constexpr const char* SAVE_CURRENT_ITEM = "1";
inline constexpr const char* CREATE_ITEM = "2";
inline constexpr const char* CHANGE_CURRENT_ITEM = "3";
inline constexpr const char* RENAME_ITEM = "4";
inline constexpr const char* DELETE_ITEM = "5";
inline constexpr const char* MAKE_DATA_DIRECTORY_ITEM = "6";
inline constexpr const char* CHANGE_DATA_PATH_ITEM = "7";
inline constexpr const char* DEFINE_PASSWORD_ITEM = "8";
inline constexpr const char* PASSWORD_SWITCH_ITEM = "9";  // "Enable Password" or "Disable Password"
inline constexpr const char* USER_GUIDE_ITEM = "U";
}  // namespace manager_menu

// "Save Changes?", "Ok to delete?" and the manager's "Ok to Delete Personal Chart?".
namespace confirm_menu {
inline constexpr const char* YES_ITEM = "Y";
inline constexpr const char* NO_ITEM = "N";
}  // namespace confirm_menu

namespace daily_menu {
inline constexpr const char* WEIGHT_ITEM = "1";
inline constexpr const char* ACTIVITY_ITEM = "2";
inline constexpr const char* NOTE_ITEM = "3";
inline constexpr const char* AEROBIC_ITEM = "4";
inline constexpr const char* CHECK_LIST_ITEM = "5";
inline constexpr const char* ERASE_ITEM = "E";
inline constexpr const char* CHANGE_DATE_ITEM = "C";
inline constexpr const char* YESTERDAY_ITEM = "Y";
inline constexpr const char* TOMORROW_ITEM = "T";
inline constexpr const char* USER_GUIDE_ITEM = "U";
}  // namespace daily_menu

// "Physical Style", the daily activity levels.
namespace activity_menu {
inline constexpr const char* COMATOSE_ITEM = "1";
inline constexpr const char* SLACKER_ITEM = "2";
inline constexpr const char* ACTIVE_ITEM = "3";
inline constexpr const char* IN_TRAINING_ITEM = "4";
inline constexpr const char* SUPER_STAR_ITEM = "5";
}  // namespace activity_menu

// Each entry's "Add/Edit" item; its "Delete" item is the row under it.
namespace aerobic_menu {
inline constexpr const char* FIRST_ENTRY_ITEM = "1";
inline constexpr const char* SECOND_ENTRY_ITEM = "2";
inline constexpr const char* THIRD_ENTRY_ITEM = "3";
inline constexpr const char* PERSONAL_OPTION_ITEM = "O";
}  // namespace aerobic_menu

namespace views_menu {
inline constexpr const char* SLIDING_VIEW_ITEM = "1";
inline constexpr const char* WEEKLY_SUMMARY_ITEM = "2";
inline constexpr const char* DETAILED_DAYS_ITEM = "3";
inline constexpr const char* BIG_PICTURE_ITEM = "4";
inline constexpr const char* HELP_ITEM = "H";
inline constexpr const char* USER_GUIDE_ITEM = "U";
}  // namespace views_menu

namespace goals_menu {
inline constexpr const char* GOAL_WEIGHT_ITEM = "1";
inline constexpr const char* STRATEGIES_ITEM = "2";
inline constexpr const char* GOAL_STATEMENT_ITEM = "3";
inline constexpr const char* GOAL_DISPLAY_ITEM = "4";  // "Hide Goal Display" or "Auto Display Goals"
inline constexpr const char* HELP_ITEM = "H";
inline constexpr const char* USER_GUIDE_ITEM = "U";
}  // namespace goals_menu

// "The Current Settings": each option's item switches it to its next value.
namespace options_menu {
inline constexpr const char* DATE_STYLE_ITEM = "1";
inline constexpr const char* CHART_DEFAULT_ITEM = "2";
inline constexpr const char* DISTANCE_ITEM = "3";
inline constexpr const char* WEIGHT_ITEM = "4";
inline constexpr const char* GRAPH_MEASURES_ITEM = "5";
inline constexpr const char* GRAPHICS_GRID_ITEM = "6";
inline constexpr const char* GRAPH_DEFAULT_ITEM = "7";
inline constexpr const char* GRAPH_SCALE_ITEM = "8";
inline constexpr const char* RETURN_ITEM = "R";
inline constexpr const char* SAVE_ITEM = "S";
}  // namespace options_menu

// The reports' "Destination?", and "What's next?" that follows the printer or ESC there.
namespace destination_menu {
inline constexpr const char* SCREEN_ITEM = "S";
inline constexpr const char* PRINTER_ITEM = "P";
}  // namespace destination_menu

namespace next_menu {
inline constexpr const char* BEGIN_PRINTING_ITEM = "B";
inline constexpr const char* PAGE_LAYOUT_ITEM = "S";
inline constexpr const char* CANCEL_PRINTING_ITEM = "C";
}  // namespace next_menu
