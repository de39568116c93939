// The colour roles every screen uses, derived once from the screen and bar hues.
#pragma once
#include <cstdint>

namespace ui {
struct Colours {
    std::uint8_t screen_hue = 1, bar_hue = 3;
    std::uint8_t desktop = 0, value = 0, label = 0, bar = 0, bright_bar = 0, title = 0, menu = 0,
                 menu_border = 0, alert = 0, alert_border = 0;
    std::uint8_t red_on_bar = 0;    // red on the bar hue
    std::uint8_t bar_on_black = 0;  // the bar hue on black
};
inline Colours colours;

// Derives every role from the hues; a monochrome screen (video mode 7) uses hues 0 and 7.
void set_colours();
}  // namespace ui
