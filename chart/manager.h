// The chart manager: the manager menu and the dialogs that pick, select,
// create, rename and delete the charts of the Data Directory.
#pragma once
#include <string>

namespace chart {
// The manager menu, until ESC.
void manager_menu();
// The list of the twenty chart places: the chosen number 0..19, or 444 for ESC.
// A number above last_index is an empty place: nothing chosen.
int pick_chart(const std::string& title, const std::string& status);
// Makes the picked chart current (a protected one only with its password);
// 1 when it did. Refused: the chart current before is read again from its file.
int select_chart();
// A protected Current Chart asks its password; refused, the user picks charts
// until one is accepted. False when another chart was made current so.
bool unlock_or_pick_chart();
void rename_chart();
void delete_chart();
// " Create Personal Chart ": asks for a title and a year, then creates it.
void create_chart_dialog();
}  // namespace chart
