// Renderer::capture: a frame drawn into a texture target that is itself the picture, for a scene
// change's cross-fade. It stays on the GPU side: no read-back, no CPU copy, no second texture,
// since the fade only ever draws it whole with one alpha.

#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Pixels a band of a screen copy holds.
constexpr int COPY_BAND_PIXELS = 128 * 128;
// The headless surface's format. A picture without an alpha channel (RGB888) lays out its
// pixels the same way, so the screen's rows are copied as they are.
constexpr Uint32 SURFACE_FORMAT = SDL_PIXELFORMAT_ARGB8888;

} // namespace

std::shared_ptr<Texture> Renderer::capture(const Scene& scene, Resources& resources) {
    if (SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
        Log::warning("The renderer cannot draw into a picture; scene changes do not fade out");
        return nullptr;
    }
    // The scale the screen is drawn at (a HiDPI window's 2), so the picture is as sharp.
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * sy)));
    // A frame is opaque. SDL's software renderer copies a picture without an alpha channel at one
    // alpha fast, and one with an alpha channel per pixel slowly; a GPU does either for free.
    const Uint32 format = softwareRenderer_ ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)
                                            : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> target(
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h), SDL_DestroyTexture);
    if (!target) {
        Log::error(std::string("Cannot draw a scene into a picture: ") + SDL_GetError());
        return nullptr;
    }
    if (!copyScreenInto(scene, target.get(), format, w, h)) {
        if (SDL_SetRenderTarget(renderer_, target.get()) != 0) {
            Log::error(std::string("Cannot draw a scene into a picture: ") + SDL_GetError());
            return nullptr;
        }
        // A target starts at scale 1; the frame is laid out in the logical size.
        SDL_RenderSetScale(renderer_, sx, sy);
        appliedClip_.reset();
        // Drawn whole, beside the screen's frames: what the screen holds stays as it was.
        record(scene, resources);
        clearToBackground();
        replay(std::nullopt);
        recorded_.clear();
        SDL_SetRenderTarget(renderer_, nullptr);
        appliedClip_.reset();
    }
    // Its pixels are read back only if something asks for them (a copy to paint on).
    const std::weak_ptr<Renderer*> self = self_;
    SDL_Texture* const drawn = target.get();
    auto picture = std::make_shared<Texture>(w, h, [self, drawn, w, h] {
        const auto renderer = self.lock();
        return renderer ? (*renderer)->readBack(drawn, w, h) : std::vector<std::uint8_t>();
    });
    picture->name = "last frame";
    keepDrawn(picture, target.release(), format == SDL_PIXELFORMAT_RGB888);
    return picture;
}

bool Renderer::copyScreenInto(const Scene& scene, SDL_Texture* target, Uint32 format, int w,
                              int h) {
    // A surface that keeps its pixels holds the scene's last frame whole: copying it costs a
    // fraction of drawing the scene again, in the frame that changes the scene.
    int outputWidth = 0;
    int outputHeight = 0;
    if (screen_ != Screen::Kept || !softwareRenderer_ || wholeNext_ || lastScene_ != &scene ||
        SDL_BITSPERPIXEL(format) != 32 || lastSceneName_ != scene.name() ||
        SDL_GetRenderTarget(renderer_) != nullptr ||
        SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0 ||
        outputWidth != w || outputHeight != h) {
        return false;
    }
    // In bands of rows through the upload buffer, so no whole second screen is held.
    const int band = std::max(1, COPY_BAND_PIXELS / w);
    upload_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(std::min(band, h)));
    // The read is in output pixels: the logical scale would scale its rectangle.
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    bool copied = viewport.x == 0 && viewport.y == 0;
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    for (int y = 0; copied && y < h; y += band) {
        const SDL_Rect rows{0, y, w, std::min(band, h - y)};
        copied =
            SDL_RenderReadPixels(renderer_, &rows, SURFACE_FORMAT, upload_.data(), w * 4) == 0 &&
            SDL_UpdateTexture(target, &rows, upload_.data(), w * 4) == 0;
    }
    SDL_RenderSetScale(renderer_, sx, sy);
    return copied;
}

std::vector<std::uint8_t> Renderer::readBack(SDL_Texture* texture, int width, int height) {
    SDL_Texture* const current = SDL_GetRenderTarget(renderer_);
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    const bool read = SDL_SetRenderTarget(renderer_, texture) == 0 &&
                      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                           width * 4) == 0;
    const std::string readError = read ? std::string() : std::string(SDL_GetError());
    SDL_SetRenderTarget(renderer_, current);
    if (current != nullptr) {
        SDL_RenderSetScale(renderer_, sx, sy);
    }
    reapplyClip();
    if (!read) {
        Log::error("Cannot read a scene's picture back: " + readError);
        return {};
    }
    return rgba;
}

} // namespace engine
