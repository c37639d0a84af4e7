/*
 * Draws frames into a memory surface through SDL's software renderer, with no window, no input and
 * a fixed time step. The constructor builds a chain: a surface of the scaled size, an SDL renderer
 * that draws into it, then the engine's Renderer over that. Drawing code keeps using width x
 * height coordinates whatever the scale. A scale out of range or a failed SDL creation throws.
 */
#include "platform/backend/Backend.h"
#include "platform/device/SdlHandles.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int width, int height, float frameSeconds, float scale)
        : frameSeconds_(frameSeconds) {
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // rejected too.
        if (!(scale >= 0.25f && scale <= 8.0f)) {
            throw std::invalid_argument("A headless scale must lie between 0.25 and 8, not " +
                                        std::to_string(scale));
        }
        const bool scaled = scale != 1.0f;
        if (scaled) {
            // Pictures scaled smoothly, as the window backend draws them.
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        }
        // A width of 405 at scale 0.25 is 101.25 and rounds to 101 pixels.
        const int pixelsWide = static_cast<int>(std::lround(static_cast<float>(width) * scale));
        const int pixelsHigh = static_cast<int>(std::lround(static_cast<float>(height) * scale));
        // ARGB8888: the format SDL's fast blitters copy and blend into.
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, pixelsWide, pixelsHigh, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) {
            throw std::runtime_error(std::string("Cannot make a surface: ") + SDL_GetError());
        }
        sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!sdl_) {
            throw std::runtime_error(std::string("Cannot make a software renderer: ") +
                                     SDL_GetError());
        }
        if (scaled) {
            SDL_RenderSetLogicalSize(sdl_.get(), width, height);
        }
        renderer_ = std::make_unique<Renderer>(sdl_.get(), width, height);
    }

    bool pumpEvents(Input&) override { return true; }
    void present() override {}
    Renderer& renderer() override { return *renderer_; }
    float frameSeconds() override { return frameSeconds_; }

private:
    float frameSeconds_;
    // Declared in order of dependence: members are destroyed in reverse, so the Renderer goes
    // before the SDL renderer it uses, and that before its surface.
    SurfacePtr surface_;
    RendererPtr sdl_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, float frameSeconds,
                                             float scale) {
    return std::make_unique<HeadlessBackend>(width, height, frameSeconds, scale);
}

} // namespace engine
