// Colour roles from the two hues.
#include "ui/colours.h"

#include "platform/window.h"

namespace ui {
// Packs each role as background hue times 16 plus text colour: hues 1 and 3 give value 0x1E and
// bar 0x30. Video mode 7 overwrites the stored hues first, so the roles derived after it follow
// the monochrome pair.
void set_colours() {
    Colours& c = colours;
    if (plat::kit_video_mode() == 7) {
        c.screen_hue = 0;
        c.bar_hue = 7;
    }
    const std::uint8_t sh = c.screen_hue, bh = c.bar_hue;
    c.desktop = static_cast<std::uint8_t>(sh * 16 + sh);
    c.value = static_cast<std::uint8_t>(sh * 16 + 14);
    c.label = static_cast<std::uint8_t>(sh * 16 + 15);
    c.bar = static_cast<std::uint8_t>(bh * 16);
    c.bright_bar = static_cast<std::uint8_t>(bh * 16 + 15);
    c.title = static_cast<std::uint8_t>(bh * 16 + 14);
    c.menu = 0x70;
    c.menu_border = static_cast<std::uint8_t>(0x70 | sh);
    c.alert = 0x4F;
    c.alert_border = 0x47;
    c.red_on_bar = static_cast<std::uint8_t>(bh * 16 + 4);
    c.bar_on_black = bh;
}
}  // namespace ui
