// Framebuffer pictures.
#include "graph/picture.h"

#include <string>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace graph {

// Copies the framebuffer into a palette image, or first redraws the text screen cell by cell into
// that framebuffer so the same copy serves text charts.
plat::IndexedImage framebuffer_image() {
    const gfx::Framebuffer& fb = gfx::framebuffer();
    plat::IndexedImage img;
    img.width = gfx::WIDTH;
    img.height = gfx::HEIGHT;
    img.pixels.reserve(static_cast<std::size_t>(gfx::WIDTH) * gfx::HEIGHT);
    for (int y = 0; y < gfx::HEIGHT; ++y)
        for (int x = 0; x < gfx::WIDTH; ++x) img.pixels.push_back(fb.shown(x, y));
    // Colours are added in order, so a pixel's value is its palette index.
    for (std::uint8_t c = 0; c < 16; ++c) img.palette.push_back(gfx::ega_rgb(c));
    return img;
}

void text_screen_to_framebuffer() {
    gfx::set_mode(gfx::Mode::Ega);
    for (int r = 0; r < plat::ROWS; ++r)
        for (int c = 0; c < plat::COLS; ++c) {
            plat::Cell cell = plat::get_cell(r, c);
            gfx::set_text_colour(cell.attr & 0x0F);
            // Cells count from 0, graphics text positions from 1.
            gfx::set_text_position(r + 1, c + 1);
            gfx::out_text(std::string(1, static_cast<char>(cell.ch)));
        }
}
}  // namespace graph
