// The small dialogs of the DAILY ENTRY MENU that change one item of the day
// being edited, and the Change Date dialog.
#pragma once

namespace daily {
// Each works on daily::entry.record and returns 1 when it changed the record.
int edit_weight();
int edit_activity();
int edit_note();
int edit_check_list();
// Asks for a date of the chart year and makes it the current date; the screen
// then shows that day. A date past the end of its month runs on into the next
// month (31 April is 1 May), as 29 February does in a common year.
void change_date();
}  // namespace daily
