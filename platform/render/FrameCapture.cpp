// Renderer::capture: a frame drawn into a texture target and read back once, for a scene
// change's cross-fade. Rare (once a scene change), so the read-back's stall is affordable.

#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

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
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h),
        SDL_DestroyTexture);
    if (!target || SDL_SetRenderTarget(renderer_, target.get()) != 0) {
        Log::error(std::string("Cannot draw a scene into a picture: ") + SDL_GetError());
        return nullptr;
    }
    // A target starts at scale 1; the frame is laid out in the logical size.
    SDL_RenderSetScale(renderer_, sx, sy);
    render(scene, resources);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    const std::string readError = read ? std::string() : std::string(SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
    if (!read) {
        Log::error("Cannot read a scene's picture back: " + readError);
        return nullptr;
    }
    auto picture = std::make_shared<Texture>(w, h, std::move(rgba));
    picture->name = "last frame";
    return picture;
}

} // namespace engine
