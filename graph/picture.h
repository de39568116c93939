// The graphics framebuffer as a picture, and the text screen drawn into the
// framebuffer with the graphics text, so text charts can be saved as pictures too.
#pragma once
#include "platform/png.h"

namespace graph {
// The framebuffer as a 640 x 350 palette image of the colours it shows.
plat::IndexedImage framebuffer_image();
// Switches to the pixel mode and writes every cell of the text screen there
// in its foreground colour, in the 8 x 14 font (the background stays black).
void text_screen_to_framebuffer();
}  // namespace graph
