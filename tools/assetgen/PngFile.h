#pragma once

#include "Image.h"

#include "platform/assets/PngSlices.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

inline unsigned char toByte(float v) {
    return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f));
}

namespace detail {

// libpng reports a fault by a long jump: nothing with a destructor lives between the setjmp and
// the jump. Empty on success, else what went wrong.
inline std::string writeRows(std::FILE* out, int width, int height,
                             const std::vector<png_bytep>& rows, const std::string& slices) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start libpng";
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed";
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Rows unfiltered and deflated hard: a picture decodes two to five times faster than with
    // libpng's adaptive filters (undoing Paeth rows is most of a decode), for files a tenth or
    // so larger. Pictures decode at every start; they are written once.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    // Before the pixels, right after the header: the game reads it with the header.
    static std::string key(engine::SLICES_KEYWORD); // libpng takes a char*, and only reads it
    png_text text{};
    if (!slices.empty()) {
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = key.data();
        text.text = const_cast<char*>(slices.c_str()); // libpng only reads it
        text.text_length = slices.size();
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return {};
}

} // namespace detail

// A pixel as the file stores it: fully transparent pixels are transparent black, so nothing
// invisible differs between runs or tools.
inline std::array<unsigned char, 4> storedBytes(const Rgba& c) {
    const unsigned char a = toByte(c.a);
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    return {toByte(c.r), toByte(c.g), toByte(c.b), a};
}

// Writes the picture as an 8-bit RGBA PNG. `slices`: the "Slices" text of a picture stored as
// its slices (see Slices.h), empty for any other.
inline void savePng(const Image& img, const std::filesystem::path& file,
                    const std::string& slices = {}) {
    const auto rowBytes = static_cast<std::size_t>(img.width()) * 4;
    std::vector<unsigned char> bytes(rowBytes * static_cast<std::size_t>(img.height()));
    std::vector<png_bytep> rows(static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        unsigned char* row = bytes.data() + static_cast<std::size_t>(y) * rowBytes;
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < img.width(); ++x) {
            const auto px = storedBytes(img.at(x, y));
            std::copy(px.begin(), px.end(), row + x * 4);
        }
    }
    std::filesystem::create_directories(file.parent_path());
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) {
        throw std::runtime_error("cannot write " + file.string());
    }
    const std::string failure = detail::writeRows(out, img.width(), img.height(), rows, slices);
    const bool closed = std::fclose(out) == 0;
    if (!failure.empty() || !closed) {
        throw std::runtime_error("cannot write " + file.string() + ": " +
                                 (failure.empty() ? "the file did not close" : failure));
    }
}

} // namespace assetgen
