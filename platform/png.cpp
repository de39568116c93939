// PNG encoding and decoding with libpng's in-memory interface: the picture is
// built whole in memory, so the caller writes it with the atomic file writer.
#include "platform/png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <future>

namespace plat {

namespace {
// Where libpng's write callback puts the bytes.
struct Sink {
    std::vector<std::uint8_t>* out;
};

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}

void no_flush(png_structp) {}

// The smallest bit depth that holds every palette index.
int bit_depth_for(std::size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

// The rows packed at `depth` bits a pixel, each pixel a `scale` x `scale` square.
std::vector<std::uint8_t> packed_rows(const IndexedImage& image, int scale, int depth, std::size_t& stride) {
    const std::size_t w = static_cast<std::size_t>(image.width) * scale;
    const std::size_t h = static_cast<std::size_t>(image.height) * scale;
    stride = (w * static_cast<std::size_t>(depth) + 7) / 8;
    std::vector<std::uint8_t> rows(stride * h);
    const int per_byte = 8 / depth;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* src = &image.pixels[(y / scale) * image.width];
        std::uint8_t* dst = &rows[y * stride];
        for (std::size_t x = 0; x < w; ++x) {
            const int shift = 8 - depth * (static_cast<int>(x % per_byte) + 1);
            dst[x / per_byte] |= static_cast<std::uint8_t>(src[x / scale] << shift);
        }
    }
    return rows;
}

struct Attempt {
    std::vector<std::uint8_t> out;
    bool ok = false;
    const char* why = nullptr;
};

// One PNG of the packed rows with one row filter, at zlib's best compression.
// libpng reports errors by a long jump: nothing here has a destructor to skip.
bool write_png(std::vector<std::uint8_t>& out, const IndexedImage& image, int scale, int depth,
               const std::uint8_t* rows, std::size_t stride, int filter, const char** message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        *message = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *message = "libpng refused the picture";
        return false;
    }
    Sink sink{&out};
    png_set_write_fn(png, &sink, append_bytes, no_flush);
    const auto w = static_cast<png_uint_32>(image.width * scale);
    const auto h = static_cast<png_uint_32>(image.height * scale);
    png_set_IHDR(png, info, w, h, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    const int colours = static_cast<int>(image.palette.size());
    for (int i = 0; i < colours; ++i) {
        const std::uint32_t rgb = image.palette[static_cast<std::size_t>(i)];
        palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }
    png_set_PLTE(png, info, palette, colours);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < h; ++y) png_write_row(png, rows + y * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(const IndexedImage& image, int scale,
                                                    std::string& message) {
    if (scale < 1 || image.width < 1 || image.height < 1 || image.palette.empty() ||
        image.palette.size() > 256 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        message = "nothing to draw";
        return std::nullopt;
    }
    for (std::uint8_t p : image.pixels)
        if (p >= image.palette.size()) {
            message = "a pixel outside the palette";
            return std::nullopt;
        }
    const int depth = bit_depth_for(image.palette.size());
    std::size_t stride = 0;
    const std::vector<std::uint8_t> rows = packed_rows(image, scale, depth, stride);
    // Charts are flat colour with long runs: no filter, or Paeth for pictures whose
    // rows repeat the row above; whichever deflates smaller. The two are made side
    // by side, as zlib's best compression takes its time.
    auto attempt = [&](int filter) {
        Attempt a;
        a.ok = write_png(a.out, image, scale, depth, rows.data(), stride, filter, &a.why);
        return a;
    };
    std::future<Attempt> paeth = std::async(std::launch::async, attempt, PNG_FILTER_PAETH);
    Attempt none = attempt(PNG_FILTER_NONE);
    Attempt other = paeth.get();
    for (const Attempt* a : {&none, &other})
        if (!a->ok) {
            message = a->why;
            return std::nullopt;
        }
    std::optional<std::vector<std::uint8_t>> best =
        std::move(other.out.size() < none.out.size() ? other.out : none.out);
    return best;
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
