#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        return nullptr;
    }
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rowBytes, pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
}

} // namespace engine
