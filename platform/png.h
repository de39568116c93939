// PNG pictures of palette images (the graphics framebuffer), through libpng.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

// An image of colour indices into `palette` (0xRRGGBB each, at most 256).
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, width * height
    std::vector<std::uint32_t> palette;
};

// The image as a palette PNG, every pixel drawn as a `scale` x `scale` square, at
// the smallest bit depth its palette allows and zlib's best compression, with no
// row filter or with Paeth, whichever is smaller; nothing when libpng refuses or a
// pixel lies outside the palette (the message then says why).
std::optional<std::vector<std::uint8_t>> encode_png(const IndexedImage& image, int scale,
                                                    std::string& message);

// A decoded PNG as 0xRRGGBB per pixel (tests and checks of written pictures).
struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
std::optional<RgbImage> decode_png(std::span<const std::uint8_t> bytes, std::string& message);
}  // namespace plat
