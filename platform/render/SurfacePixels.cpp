#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::vector<std::uint8_t> rgbaPixels(SDL_Surface* surface) {
    // A PNG with alpha decodes as RGBA bytes already: copy its rows without a converted twin.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> converted(nullptr, SDL_FreeSurface);
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        rgba = converted.get();
    }
    if (rgba == nullptr) {
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rowBytes, pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return pixels;
}

std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface) {
    auto pixels = rgbaPixels(surface);
    if (pixels.empty() && surface->w > 0 && surface->h > 0) {
        return nullptr;
    }
    return std::make_shared<Texture>(surface->w, surface->h, std::move(pixels));
}

} // namespace engine
