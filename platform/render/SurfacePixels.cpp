/*
 * Copies an SDL surface into tightly packed RGBA bytes and builds a Texture from them. An ARGB8888
 * surface that needs no locking takes a short path on little-endian machines, swapping channels
 * during the copy. Other formats are converted by SDL first, unless they are RGBA32 already. The
 * caller keeps ownership of the surface passed in.
 */
#include "platform/render/SurfacePixels.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

void swapRedAndBlue(const std::uint8_t* from, std::ptrdiff_t pitch, int width, int rows,
                    std::uint8_t* to) {
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* in = from + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* out = to + static_cast<std::ptrdiff_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, in + static_cast<std::ptrdiff_t>(x) * 4, 4);
            // Alpha and green stay in place while red and blue trade ends: 0xFF112233 becomes
            // 0xFF332211, which little-endian memory holds as 11 22 33 FF, in RGBA order.
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 4, &v, 4);
        }
    }
}

std::vector<std::uint8_t> rgbaPixels(SDL_Surface* surface) {
    if constexpr (std::endian::native == std::endian::little) {
        // Text comes as ARGB8888: swapped into RGBA bytes at once, without a converted twin.
        if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_MUSTLOCK(surface) == 0) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(surface->w) *
                                             static_cast<std::size_t>(surface->h) * 4);
            swapRedAndBlue(static_cast<const std::uint8_t*>(surface->pixels), surface->pitch,
                           surface->w, surface->h, pixels.data());
            return pixels;
        }
    }
    // A PNG with alpha decodes as RGBA bytes already: copy its rows without a converted twin.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> converted(nullptr, SDL_FreeSurface);
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The converted surface is freed on every return path, while the caller's own surface
        // never enters this pointer.
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        rgba = converted.get();
    }
    if (rgba == nullptr) {
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    // SDL may pad rows, so pitch can exceed rowBytes; copying row by row leaves the padding out.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rowBytes, pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return pixels;
}

std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface) {
    auto pixels = rgbaPixels(surface);
    // A surface with no area also gives no bytes, so emptiness means failure only when both sides
    // are positive.
    if (pixels.empty() && surface->w > 0 && surface->h > 0) {
        return nullptr;
    }
    return std::make_shared<Texture>(surface->w, surface->h, std::move(pixels));
}

} // namespace engine
