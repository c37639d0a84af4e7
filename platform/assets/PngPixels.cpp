#include "platform/assets/PngPixels.h"

#include <png.h>

#include <memory>
#include <string>

namespace engine {

PngPixels decodePng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state on every way out, whether or not the read began.
    const std::unique_ptr<png_image, decltype(&png_image_free)> reading(&image, png_image_free);
    PngPixels out;
    if (png_image_begin_read_from_file(&image, file.string().c_str()) == 0) {
        out.error = image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        out.error = image.message;
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    return out;
}

std::string decodePngInto(const std::filesystem::path& file, int width, int height,
                          std::uint8_t* rows, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::unique_ptr<png_image, decltype(&png_image_free)> reading(&image, png_image_free);
    if (png_image_begin_read_from_file(&image, file.string().c_str()) == 0) {
        return image.message;
    }
    // The file can have changed since its header was read: never write past the memory given.
    if (static_cast<long long>(image.width) != width ||
        static_cast<long long>(image.height) != height || pitch < width * 4) {
        return "it is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " now, not " + std::to_string(width) + " x " + std::to_string(height);
    }
    image.format = PNG_FORMAT_BGRA;
    // The stride counts components, which are bytes at 8 bits a channel.
    if (png_image_finish_read(&image, nullptr, rows, static_cast<png_int_32>(pitch), nullptr) ==
        0) {
        return image.message;
    }
    return {};
}

} // namespace engine
