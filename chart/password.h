// The chart password: defining it, and the question a protected chart asks
// before it becomes current.
#pragma once

namespace chart {
// Manager item 8: the user types a new password (nothing shown); an empty one
// removes it. ESC changes nothing. Protection itself is switched by item 9.
void edit_password();
// 1 when the user typed the Current Chart's password exactly (case counts),
// 0 for ESC or anything else. With no password defined, an empty entry opens.
int ask_password();
}  // namespace chart
