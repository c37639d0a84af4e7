/*
 * Decodes an image file with SDL_image into packed RGBA bytes, converting whatever format it has
 * to four bytes a pixel, so that single pixels can be looked up and colours compared with some
 * tolerance.
 */
#include "support/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

namespace enginetest {

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::optional<PngImage> PngImage::load(const std::filesystem::path& file) {
    using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    SurfacePtr loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!loaded) {
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                    SDL_FreeSurface);
    if (!rgba) {
        return std::nullopt;
    }
    PngImage image;
    image.width_ = rgba->w;
    image.height_ = rgba->h;
    image.rgba_.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    // SDL may pad its rows, so pitch can exceed w * 4; copying row by row drops the padding.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  image.rgba_.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    return image;
}

Rgba PngImage::at(int x, int y) const {
    // Outside the picture the answer is rgba(0, 0, 0, 0), the same as a fully transparent black
    // pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    // In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

} // namespace enginetest
