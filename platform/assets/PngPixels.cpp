#include "platform/assets/PngPixels.h"

#include <png.h>

#include <memory>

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

} // namespace engine
