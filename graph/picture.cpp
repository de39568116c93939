// Framebuffer pictures.
#include "graph/picture.h"

#include <string>

#include "platform/graphics.h"
#include "platform/pixel_output.h"
#include "platform/screen.h"

namespace graph {

// Reads the graphics framebuffer out as an image, and can first fill it from the cells of the text
// screen.
plat::IndexedImage framebuffer_image() { return gfx::framebuffer_picture(gfx::framebuffer()); }

void text_screen_to_framebuffer() {
    gfx::set_mode(gfx::Mode::Ega);
    for (int r = 0; r < plat::ROWS; ++r)
        for (int c = 0; c < plat::COLS; ++c) {
            plat::Cell cell = plat::get_cell(r, c);
            gfx::set_text_colour(cell.attr & 0x0F);
            // Cells count from 0, text positions from 1: cell (0, 0) goes to (1, 1).
            gfx::set_text_position(r + 1, c + 1);
            gfx::out_text(std::string(1, static_cast<char>(cell.ch)));
        }
}
}  // namespace graph
