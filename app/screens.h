// The fixed information screens: splash, help pages and the farewell text.
#pragma once

namespace app {
void splash_screen();
void help_screens();
void exit_screen();
}  // namespace app
