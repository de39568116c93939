// PNG encoding and decoding with libpng's in-memory interface: the picture is
// built whole in memory, so the caller writes it with the atomic file writer.
#include "platform/png.h"

#include <png.h>

#include <cstring>

namespace plat {

std::optional<std::vector<std::uint8_t>> encode_png(const IndexedImage& image, int scale,
                                                    std::string& message) {
    if (scale < 1 || image.width < 1 || image.height < 1 || image.palette.empty() ||
        image.palette.size() > 256 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        message = "nothing to draw";
        return std::nullopt;
    }
    const std::size_t w = static_cast<std::size_t>(image.width) * scale;
    const std::size_t h = static_cast<std::size_t>(image.height) * scale;
    std::vector<std::uint8_t> big(w * h);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            big[y * w + x] = image.pixels[(y / scale) * image.width + x / scale];
    std::vector<std::uint8_t> colormap;
    for (std::uint32_t rgb : image.palette) {
        colormap.push_back(static_cast<std::uint8_t>(rgb >> 16));
        colormap.push_back(static_cast<std::uint8_t>(rgb >> 8));
        colormap.push_back(static_cast<std::uint8_t>(rgb));
    }

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = static_cast<png_uint_32>(image.palette.size());
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, big.data(), 0, colormap.data())) {
        message = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, big.data(), 0, colormap.data())) {
        message = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

std::optional<RgbImage> decode_png(std::span<const std::uint8_t> bytes, std::string& message) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        message = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        message = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    RgbImage out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    return out;
}
}  // namespace plat
