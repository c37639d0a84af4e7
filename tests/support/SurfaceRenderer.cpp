/*
 * Builds a software surface, an SDL renderer over it and the game's renderer on top, then reads
 * frames back as RGBA bytes, which firstDifference compares up to the first unequal pixel.
 */
#include "support/SurfaceRenderer.h"

#include <SDL.h>

#include <cmath>
#include <stdexcept>

namespace enginetest {

SurfaceRenderer::SurfaceRenderer(int viewWidth, int viewHeight, float scale,
                                 engine::Renderer::Screen screen) {
    const int w = static_cast<int>(std::lround(static_cast<float>(viewWidth) * scale));
    const int h = static_cast<int>(std::lround(static_cast<float>(viewHeight) * scale));
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        throw std::runtime_error(SDL_GetError());
    }
    // Draws into surface_ without owning it; sdl_ is declared after surface_, so it is destroyed
    // first.
    sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdl_) {
        throw std::runtime_error(SDL_GetError());
    }
    // Callers keep drawing in view units while SDL scales them to the surface's size.
    if (scale != 1.0f) {
        SDL_RenderSetLogicalSize(sdl_.get(), viewWidth, viewHeight);
    }
    renderer_ = std::make_unique<engine::Renderer>(sdl_.get(), viewWidth, viewHeight, screen);
}

std::vector<std::uint8_t> SurfaceRenderer::pixels() const {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!renderer_->readPixels(rgba, w, h)) {
        throw std::runtime_error("cannot read the surface");
    }
    return rgba;
}

std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            int width) {
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            // Four bytes a pixel: at width 540, byte 2170 belongs to pixel 542, reported as "pixel
            // 2,1".
            const std::size_t p = i / 4;
            return "pixel " + std::to_string(p % static_cast<std::size_t>(width)) + "," +
                   std::to_string(p / static_cast<std::size_t>(width));
        }
    }
    return {};
}

} // namespace enginetest
