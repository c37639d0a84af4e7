#include "platform/backend/Backend.h"
#include "platform/backend/SdlHandles.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

class WindowBackend final : public Backend {
public:
    WindowBackend(const std::string& title, int width, int height) : height_(height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("Cannot start video: ") + SDL_GetError());
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) {
            throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
        }
        sdl_.reset(SDL_CreateRenderer(window_.get(), -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!sdl_) {
            Log::warning(std::string("No accelerated renderer, using software: ") + SDL_GetError());
            sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!sdl_) {
            throw std::runtime_error(std::string("Cannot make a renderer: ") + SDL_GetError());
        }
        SDL_RenderSetLogicalSize(sdl_.get(), width, height);
        renderer_ = std::make_unique<Renderer>(sdl_.get(), width, height);
        SDL_StartTextInput();
        last_ = SDL_GetPerformanceCounter();
    }

    ~WindowBackend() override {
        SDL_StopTextInput();
        renderer_.reset();
        sdl_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool pumpEvents(Input& input) override {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e) != 0) {
            switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEMOTION:
                input.setPointerFromTouch(e.motion.which == SDL_TOUCH_MOUSEID);
                input.setPointer(toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A finger also arrives as the mouse, which keeps buttons working by touch;
                // it scratches through its own finger events.
                input.setPointerFromTouch(e.button.which == SDL_TOUCH_MOUSEID);
                input.setPointer(toScreen(e.button.x, e.button.y));
                if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
                    input.setButton(e.button.button == SDL_BUTTON_LEFT ? 0 : 1,
                                    e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_MOUSEWHEEL:
                input.addScroll(static_cast<float>(e.wheel.y));
                break;
            case SDL_TEXTINPUT:
                input.addText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    input.pressKey(Key::Backspace);
                } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    input.pressKey(Key::Return);
                } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                    input.pressKey(Key::Escape);
                }
                break;
            case SDL_FINGERDOWN:
                input.fingerDown(fingerId(e.tfinger), fingerPoint(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                input.fingerMove(fingerId(e.tfinger), fingerPoint(e.tfinger));
                break;
            case SDL_FINGERUP:
                input.fingerUp(fingerId(e.tfinger), fingerPoint(e.tfinger));
                break;
            default:
                break;
            }
        }
        return open;
    }

    void present() override { SDL_RenderPresent(sdl_.get()); }
    Renderer& renderer() override { return *renderer_; }

    float frameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        // A stall (window dragged, debugger) must not leap game time forward.
        return static_cast<float>(dt > 0.1 ? 0.1 : dt);
    }

private:
    static long fingerId(const SDL_TouchFingerEvent& f) {
        // Finger ids are only unique per touch device.
        return static_cast<long>(f.touchId) * 1000 + static_cast<long>(f.fingerId);
    }

    // Finger positions come as fractions of the window; the game's view is letterboxed in it.
    Vec2 fingerPoint(const SDL_TouchFingerEvent& f) const {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
        SDL_Rect view;
        SDL_RenderGetViewport(sdl_.get(), &view);
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        SDL_RenderGetScale(sdl_.get(), &scaleX, &scaleY);
        // Output pixel = (logical + viewport offset) * scale.
        const float x = f.x * static_cast<float>(w) / scaleX - static_cast<float>(view.x);
        const float y = f.y * static_cast<float>(h) / scaleY - static_cast<float>(view.y);
        return {x, static_cast<float>(height_) - y};
    }

    Vec2 toScreen(int x, int y) const {
        // With a logical size set, SDL already reports logical coordinates.
        return {static_cast<float>(x), static_cast<float>(height_ - y)};
    }

    int height_;
    WindowPtr window_;
    RendererPtr sdl_;
    std::unique_ptr<Renderer> renderer_;
    Uint64 last_ = 0;
};

} // namespace

std::unique_ptr<Backend> makeWindowBackend(const std::string& title, int width, int height) {
    return std::make_unique<WindowBackend>(title, width, height);
}

} // namespace engine
