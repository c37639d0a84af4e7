// PNG files of every colour type decode to RGBA rows, top row first; a file that is not a whole
// PNG says why instead.

#include "platform/assets/PngPixels.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using enginetest::TempDir;

// Writes a width x 2 picture in `format` from `pixels` (and, for a colour-mapped one, `map`).
bool writePng(const std::string& file, png_uint_32 format, int width,
              const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& map = {}) {
    // libpng's simplified interface needs the struct zeroed and its version set before any call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = 2;
    image.format = format;
    // A map entry is four bytes, so the palette case's 8 bytes make 2 entries; an empty map gives
    // 0.
    image.colormap_entries = static_cast<png_uint_32>(map.size() / 4);
    // The first 0 asks for no conversion to 8 bits, the second for rows packed without padding.
    // The pixels must therefore fill two whole rows in the given format, as their size is not
    // checked here.
    const int ok = png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0,
                                           map.empty() ? nullptr : map.data());
    png_image_free(&image);
    return ok != 0;
}

// The pixels are laid out as the format wants them: one index a pixel for a palette, one to four
// channels otherwise. The map stays empty except for a palette.
struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> map;
    std::vector<std::uint8_t> rgba; // what it decodes to
};

TEST(PngPixelsTest, EveryColourTypeDecodesToRgbaRowsTopFirst) {
    // The top and bottom rows differ in every case, so rows in the wrong order would show. Formats
    // without alpha come out opaque: grey 90 becomes 90, 90, 90, 255. Colour is not multiplied by
    // alpha: grey 90 with alpha 0 keeps its 90s. Palette index 1 picks the map's second entry,
    // 250, 200, 10, 255.
    const Case cases[] = {
        {"rgba",
         PNG_FORMAT_RGBA,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40},
         {},
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}},
        {"rgb",
         PNG_FORMAT_RGB,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30},
         {},
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}},
        {"grey",
         PNG_FORMAT_GRAY,
         {0, 90, 180, 255},
         {},
         {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255, 255, 255, 255, 255}},
        {"grey with alpha",
         PNG_FORMAT_GA,
         {90, 255, 90, 0, 200, 64, 0, 255},
         {},
         {90, 90, 90, 255, 90, 90, 90, 0, 200, 200, 200, 64, 0, 0, 0, 255}},
        {"palette",
         PNG_FORMAT_RGBA_COLORMAP,
         {1, 0, 0, 1},
         {0, 0, 255, 255, 250, 200, 10, 255},
         {250, 200, 10, 255, 0, 0, 255, 255, 0, 0, 255, 255, 250, 200, 10, 255}},
    };
    const TempDir dir;
    for (const Case& c : cases) {
        const auto file = dir / (std::string(c.name) + ".png");
        ASSERT_TRUE(writePng(file.string(), c.format, 2, c.pixels, c.map)) << c.name;
        const engine::PngPixels png = engine::decodePng(file);
        EXPECT_EQ(png.error, "") << c.name;
        EXPECT_EQ(png.width, 2) << c.name;
        EXPECT_EQ(png.height, 2) << c.name;
        EXPECT_EQ(png.rgba, c.rgba) << c.name;
    }
}

TEST(PngPixelsTest, AFileThatIsNotAWholePngSaysWhy) {
    const TempDir dir;
    const auto whole = dir / "whole.png";
    // 64 x 2 pixels of four bytes are the 512 bytes given.
    ASSERT_TRUE(writePng(whole.string(), PNG_FORMAT_RGBA, 64, std::vector<std::uint8_t>(512, 7)));
    const std::string bytes = dir.read("whole.png");
    ASSERT_FALSE(bytes.empty());
    // The first half still starts with a real PNG signature, so this fails later in decoding than
    // the text file does.
    dir.write("cut.png", bytes.substr(0, bytes.size() / 2));
    dir.write("text.png", "not a picture");
    // The last name was never written, which makes a missing file fail in the same way as a broken
    // one: no pixels, and a reason in error.
    for (const char* name : {"cut.png", "text.png", "missing.png"}) {
        const engine::PngPixels png = engine::decodePng(dir / name);
        EXPECT_TRUE(png.rgba.empty()) << name;
        EXPECT_NE(png.error, "") << name;
    }
}

} // namespace
