#include "platform/backend/Backend.h"
#include "platform/backend/SdlHandles.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int width, int height, float frameSeconds) : frameSeconds_(frameSeconds) {
        // ARGB8888: the format SDL's fast blitters copy and blend into.
        surface_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) {
            throw std::runtime_error(std::string("Cannot make a surface: ") + SDL_GetError());
        }
        sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!sdl_) {
            throw std::runtime_error(std::string("Cannot make a software renderer: ") +
                                     SDL_GetError());
        }
        renderer_ = std::make_unique<Renderer>(sdl_.get(), width, height);
    }

    bool pumpEvents(Input&) override { return true; }
    void present() override {}
    Renderer& renderer() override { return *renderer_; }
    float frameSeconds() override { return frameSeconds_; }

private:
    float frameSeconds_;
    SurfacePtr surface_;
    RendererPtr sdl_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace

std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, float frameSeconds) {
    return std::make_unique<HeadlessBackend>(width, height, frameSeconds);
}

} // namespace engine
