// PNG files of every colour type decode to RGBA rows, top row first; a file that is not a whole
// PNG says why instead.

#include "platform/assets/PngPixels.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using enginetest::TempDir;

// Writes a width x 2 picture in `format` from `pixels` (and, for a colour-mapped one, `map`).
bool writePng(const std::string& file, png_uint_32 format, int width,
              const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& map = {}) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = 2;
    image.format = format;
    // A map entry is four bytes, R, G, B, A, so 8 bytes make two entries; an empty map gives 0, as
    // the formats without a colour map need.
    image.colormap_entries = static_cast<png_uint_32>(map.size() / 4);
    // The first 0 asks for no reduction to 8 bits, the second says the rows are packed without
    // padding. For a colour-mapped format the pixels are one-byte indexes into the map.
    const int ok = png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0,
                                           map.empty() ? nullptr : map.data());
    png_image_free(&image);
    return ok != 0;
}

// One 2 x 2 picture: the bytes handed to the writer, and the 16 RGBA bytes that must come back.
struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> map;
    std::vector<std::uint8_t> rgba; // what it decodes to
};

TEST(PngPixelsTest, EveryColourTypeDecodesToRgbaRowsTopFirst) {
    // Formats without alpha come back with 255, and grey is repeated in all three colours. In the
    // palette case the indexes 1, 0, 0, 1 pick the map's second, first, first and second entry.
    // The pixels with alpha 0 keep their colour, so decoding must not multiply it by the alpha.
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

// A 3 x 3 RGBA picture written with libpng's own interface, Adam7-interlaced or with a gamma
// (gAMA) of its own when asked.
bool writeRgbaPng(const std::string& file, bool interlaced, double gamma,
                  std::vector<std::uint8_t> pixels) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The checks run from left to right, so the jump buffer is touched only when both structs and
    // the file exist. With no error handler given, libpng reports an error by jumping back here.
    const bool made = out != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (made) {
        png_init_io(png, out);
        png_set_IHDR(png, info, 3, 3, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // A gamma of 0 stands for none, and the file then carries no gAMA chunk.
        if (gamma > 0) {
            png_set_gAMA(png, info, gamma);
        }
        // A row is 3 x 4 = 12 bytes, hence the offsets 0, 12 and 24.
        png_bytep rows[3] = {&pixels[0], &pixels[12], &pixels[24]};
        png_set_rows(png, info, rows);
        // Writes everything from header to end chunk out of info, so the header, gamma and rows
        // must be set before it. It also makes the interlacing passes itself.
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    }
    // Runs on failure too: libpng accepts structs that were never created, while the file needs
    // its own check.
    png_destroy_write_struct(&png, &info);
    if (out != nullptr) {
        std::fclose(out);
    }
    return made;
}

// libpng's simplified reading to RGBA, sRGB: what every picture must decode to.
std::vector<std::uint8_t> libpngRgba(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> rgba;
    if (png_image_begin_read_from_file(&image, file.c_str()) != 0) {
        // The format has to be chosen between the two reading steps: the first fills in width and
        // height, and the buffer's size is worked out from these together with the format.
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
            // A failed read returns an empty vector, never half a picture, and the caller's size
            // check then stops the test.
            rgba.clear();
        }
    }
    png_image_free(&image);
    return rgba;
}

// Every kind of file decodes to libpng's own reading, in both byte orders: the usual one read
// row by row, the rest (16 bits a channel, interlaced, another gamma) as libpng converts them.
TEST(PngPixelsTest, EveryKindOfFileDecodesAsLibpngReadsIt) {
    std::vector<std::uint8_t> rgba(3 * 3 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // The cast wraps at 256, which spreads the values over the range: index 7 gives 270,
        // stored as 14. Alpha varies along with the colours.
        rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    std::vector<std::uint16_t> deep(rgba.size());
    for (std::size_t i = 0; i < deep.size(); ++i) {
        // Wraps at 65536 in the same way: index 14 gives 70049, stored as 4513.
        deep[i] = static_cast<std::uint16_t>(i * 5003 + 7);
    }
    const TempDir dir;
    struct Kind {
        const char* name;
        std::function<bool(const std::string&)> write;
    };
    const Kind kinds[] = {
        {"plain", [&](const std::string& f) { return writeRgbaPng(f, false, 0, rgba); }},
        {"interlaced", [&](const std::string& f) { return writeRgbaPng(f, true, 0, rgba); }},
        {"linear gamma", [&](const std::string& f) { return writeRgbaPng(f, false, 1.0, rgba); }},
        {"sixteen bits",
         [&](const std::string& f) {
             png_image image{};
             image.version = PNG_IMAGE_VERSION;
             image.width = 3;
             image.height = 3;
             image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
             // The buffer holds 16-bit channels, and the 0 after the name keeps the file at that
             // depth instead of reducing it to 8 bits.
             const int ok = png_image_write_to_file(&image, f.c_str(), 0, deep.data(), 0, nullptr);
             png_image_free(&image);
             return ok != 0;
         }},
    };
    for (const Kind& kind : kinds) {
        const std::string file = (dir / (std::string(kind.name) + ".png")).string();
        ASSERT_TRUE(kind.write(file)) << kind.name;
        // The expectation is read back from the file and not taken from rgba, because a gamma or
        // 16-bit channels change the values on the way to 8-bit sRGB.
        const std::vector<std::uint8_t> expected = libpngRgba(file);
        ASSERT_EQ(expected.size(), rgba.size()) << kind.name;

        const engine::PngPixels png = engine::decodePng(file);
        EXPECT_EQ(png.error, "") << kind.name;
        EXPECT_EQ(png.rgba, expected) << kind.name;

        // Into rows with room to spare after each, as B, G, R, A.
        constexpr int PITCH = 3 * 4 + 4;
        // Each row has 12 bytes of pixels and 4 to spare. The filler value lets the test see
        // whether the decoder wrote past a row's pixels.
        std::vector<std::uint8_t> rows(PITCH * 3, 0xee);
        EXPECT_EQ(engine::decodePngInto(file, 3, 3, rows.data(), PITCH), "") << kind.name;
        std::vector<std::uint8_t> swapped;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                const std::uint8_t* p = &rows[static_cast<std::size_t>(y * PITCH + x * 4)];
                // Swaps the first and third byte back, so the B, G, R, A rows can be compared with
                // the same expected RGBA bytes.
                swapped.insert(swapped.end(), {p[2], p[1], p[0], p[3]});
            }
            EXPECT_EQ(rows[static_cast<std::size_t>(y * PITCH + 12)], 0xee) << kind.name;
        }
        EXPECT_EQ(swapped, expected) << kind.name;
        // The picture is 3 high, so asking for 4 must be answered with an error. The buffer has
        // room for three rows only, and a decoder that went on to a fourth would run past its end.
        EXPECT_NE(engine::decodePngInto(file, 3, 4, rows.data(), PITCH), "") << kind.name;
    }
}

TEST(PngPixelsTest, AFileThatIsNotAWholePngSaysWhy) {
    const TempDir dir;
    const auto whole = dir / "whole.png";
    // 64 x 2 pixels of four bytes are the 512 bytes given.
    ASSERT_TRUE(writePng(whole.string(), PNG_FORMAT_RGBA, 64, std::vector<std::uint8_t>(512, 7)));
    const std::string bytes = dir.read("whole.png");
    ASSERT_FALSE(bytes.empty());
    dir.write("cut.png", bytes.substr(0, bytes.size() / 2));
    dir.write("text.png", "not a picture");
    // A byte of the pixels' data changed: its chunk's checksum no longer matches.
    std::string flipped = bytes;
    const std::size_t data = flipped.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // The chunk's four-letter type is skipped with + 4, and + 3 then lands on the fourth byte of
    // its data. Flipping a single bit there always changes a CRC-32, while the header and the
    // picture's size stay readable.
    flipped[data + 4 + 3] = static_cast<char>(flipped[data + 4 + 3] ^ 0x40);
    dir.write("flipped.png", flipped);
    for (const char* name : {"cut.png", "text.png", "missing.png", "flipped.png"}) {
        const engine::PngPixels png = engine::decodePng(dir / name);
        // No pixels may come back beside an error, even where the start of the file could be
        // decoded, as in the cut one.
        EXPECT_TRUE(png.rgba.empty()) << name;
        EXPECT_NE(png.error, "") << name;
        // The size asked for is that of the whole picture, so for the cut and the flipped file the
        // error has to come from their data and not from a mismatch in size.
        std::vector<std::uint8_t> rows(64 * 2 * 4);
        EXPECT_NE(engine::decodePngInto(dir / name, 64, 2, rows.data(), 64 * 4), "") << name;
    }
}

} // namespace
