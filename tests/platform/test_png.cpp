// Palette PNGs: the smallest bit depth the palette allows, every pixel decoded back
// as drawn (scaled too), and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/png.h"

namespace {
// Bands three pixels wide, shifted by one index per row. Palette entries are multiples of 0x102030
// cut to 24 bits and stay distinct up to 256, so a wrong index cannot decode to the right colour.
plat::IndexedImage stripes(int width, int height, int colours) {
    plat::IndexedImage img;
    img.width = width;
    img.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.pixels.push_back(static_cast<std::uint8_t>((x / 3 + y) % colours));
    for (int c = 0; c < colours; ++c)
        img.palette.push_back(static_cast<std::uint32_t>(0x102030 * (c + 1)) & 0xFFFFFF);
    return img;
}
}  // namespace

TEST(PngFile, BitDepthFollowsThePaletteAndPixelsComeBackAsDrawn) {
    struct Case {
        int colours, depth, scale;
    } cases[] = {{2, 1, 1}, {3, 2, 1}, {4, 2, 2}, {5, 4, 1}, {16, 4, 3}, {17, 8, 1}, {256, 8, 1}};
    for (const Case& c : cases) {
        // A row of 37 pixels ends inside a byte at 1, 2 and 4 bits, at the scales used here too.
        const plat::IndexedImage img = stripes(37, 11, c.colours);
        std::string message;
        auto png = plat::encode_png(img, c.scale, message);
        ASSERT_TRUE(png) << message;
        // The 8-byte signature, the chunk length and type, then width and height put the bit depth
        // at byte 24 and the colour type at byte 25.
        ASSERT_GT(png->size(), 26u);
        EXPECT_EQ((*png)[24], c.depth) << c.colours << " colours";
        EXPECT_EQ((*png)[25], 3) << "a palette image";
        auto rgb = plat::decode_png(*png, message);
        ASSERT_TRUE(rgb) << message;
        ASSERT_EQ(rgb->width, img.width * c.scale);
        ASSERT_EQ(rgb->height, img.height * c.scale);
        // At scale 3, output pixel (4, 7) comes from source pixel (1, 2), which is index 2 * 37 +
        // 1 = 75.
        for (int y = 0; y < rgb->height; ++y)
            for (int x = 0; x < rgb->width; ++x)
                ASSERT_EQ(
                    rgb->pixels[static_cast<std::size_t>(y * rgb->width + x)],
                    img.palette[img.pixels[static_cast<std::size_t>(y / c.scale * img.width + x / c.scale)]])
                    << c.colours << " colours at " << x << "," << y;
    }
}

TEST(PngFile, WhatCannotBeDrawnIsRefused) {
    std::string message;
    plat::IndexedImage outside = stripes(8, 2, 4);
    // Four colours allow indices 0 to 3, so 4 is the first one outside.
    outside.pixels[5] = 4;
    EXPECT_FALSE(plat::encode_png(outside, 1, message));
    EXPECT_EQ(message, "a pixel outside the palette");
    plat::IndexedImage too_many = stripes(8, 2, 4);
    // The pixels stay within 0 to 3, so only the palette size is wrong, one past what 8 bits can
    // index.
    too_many.palette.resize(257);
    EXPECT_FALSE(plat::encode_png(too_many, 1, message));
    EXPECT_FALSE(plat::encode_png(stripes(8, 2, 4), 0, message)) << "scale 0";
    EXPECT_FALSE(plat::encode_png(plat::IndexedImage{}, 1, message));
}
