// Renderer::capture: a frame drawn into a texture target that is itself the picture, for a scene
// change's cross-fade. It stays on the GPU side: no read-back, no CPU copy, no second texture,
// since the fade only ever draws it whole with one alpha.

#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"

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
    const std::weak_ptr<Renderer*> self = self_;
    makePendingLook();
    if (screenHolds(scene, w, h)) {
        // The surface holds the scene's last frame whole: the look is a copy of it, made when
        // the next frame starts, once the old scene's pictures have gone (SceneManager), so the
        // two are never held at once; and it costs a copy rather than the scene drawn again.
        auto made = std::make_shared<SDL_Texture*>(nullptr);
        auto picture = std::make_shared<Texture>(w, h, [self, made, w, h] {
            const auto renderer = self.lock();
            if (!renderer) {
                return std::vector<std::uint8_t>();
            }
            (*renderer)->makePendingLook();
            return *made != nullptr ? (*renderer)->readBack(*made, w, h)
                                    : std::vector<std::uint8_t>();
        });
        picture->name = "last frame";
        pendingLook_ = PendingLook{picture, made, cache_->frame()};
        return picture;
    }
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> target(
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h), SDL_DestroyTexture);
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) {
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
    // Its pixels are read back only if something asks for them (a copy to paint on).
    SDL_Texture* const drawn = target.get();
    auto picture = std::make_shared<Texture>(w, h, [self, drawn, w, h] {
        const auto renderer = self.lock();
        return renderer ? (*renderer)->readBack(drawn, w, h) : std::vector<std::uint8_t>();
    });
    picture->name = "last frame";
    cache_->keepDrawn(picture, target.release(), format == SDL_PIXELFORMAT_RGB888);
    return picture;
}

bool Renderer::screenHolds(const Scene& scene, int w, int h) const {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    return screen_ == Screen::Kept && softwareRenderer_ && !wholeNext_ && lastScene_ == &scene &&
           lastSceneName_ == scene.name() && SDL_GetRenderTarget(renderer_) == nullptr &&
           SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0 &&
           outputWidth == w && outputHeight == h && viewport.x == 0 && viewport.y == 0;
}

void Renderer::makePendingLook() {
    if (!pendingLook_) {
        return;
    }
    const PendingLook pending = *pendingLook_;
    pendingLook_.reset();
    const auto picture = pending.picture.lock();
    // Only while the screen still holds the frame it was asked for.
    if (!picture || pending.frame != cache_->frame() || wholeNext_) {
        return;
    }
    const int w = picture->width();
    const int h = picture->height();
    SDL_Texture* const made =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (made == nullptr) {
        Log::error(std::string("Cannot keep a scene's look: ") + SDL_GetError());
        return;
    }
    // In bands of rows through the upload buffer, so no whole second screen is held. The read
    // is in output pixels: the logical scale would scale its rectangle.
    const int band = std::max(1, COPY_BAND_PIXELS / w);
    std::vector<std::uint32_t>& rowsRead =
        cache_->buffer(static_cast<std::size_t>(w) * static_cast<std::size_t>(std::min(band, h)));
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    bool copied = true;
    for (int y = 0; copied && y < h; y += band) {
        const SDL_Rect rows{0, y, w, std::min(band, h - y)};
        copied =
            SDL_RenderReadPixels(renderer_, &rows, SURFACE_FORMAT, rowsRead.data(), w * 4) == 0 &&
            SDL_UpdateTexture(made, &rows, rowsRead.data(), w * 4) == 0;
    }
    SDL_RenderSetScale(renderer_, sx, sy);
    if (!copied) {
        Log::error(std::string("Cannot keep a scene's look: ") + SDL_GetError());
        SDL_DestroyTexture(made);
        return;
    }
    cache_->keepDrawn(picture, made, true);
    *pending.made = made;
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
