/*
 * Runs the game in an SDL window and turns SDL's events into calls on Input. The constructor
 * starts video, makes a hidden window, attaches an SDL renderer whose logical size is the view,
 * wraps it in the engine's Renderer and then shows the window. After that, pumpEvents drains the
 * event queue, present puts the drawn frame on screen, and frameSeconds measures the time since
 * its previous call. Mouse and finger positions reach Input in view units with y growing upwards,
 * the reverse of SDL.
 */
#include "platform/backend/Backend.h"
#include "platform/backend/SdlKeys.h"
#include "platform/backend/WindowGeometry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/SdlHandles.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include "platform/assets/PngPixels.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// The usable area of the display the window would open on (the whole screen when the window
// manager does not say).
PixelRect usableArea() {
    SDL_Rect r{0, 0, 0, 0};
    // A zero-sized answer counts as a failure too. Both calls ask about display 0; if neither
    // gives an area, the empty rectangle makes the constructor keep the view's own size, centred.
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(0, &r) != 0) {
            return {0, 0, 0, 0};
        }
    }
    return {r.x, r.y, r.w, r.h};
}

class WindowBackend final : public Backend {
public:
    explicit WindowBackend(const WindowOptions& options) : height_(options.viewHeight) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("Cannot start video: ") + SDL_GetError());
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        const int w = options.viewWidth;
        const int h = options.viewHeight;
        const PixelRect usable = options.pageCanvas ? PixelRect{} : usableArea();
        PixelRect first{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                        static_cast<int>(SDL_WINDOWPOS_CENTERED), w, h};
        if (usable.width > 0) {
            first = firstWindowRect(usable, w, h);
        }
        // The page's canvas is drawn by OpenGL ES (WebGL), and a window made for it is not
        // made a second time by the renderer.
        const Uint32 drawnBy = options.pageCanvas ? SDL_WINDOW_OPENGL : 0;
        window_.reset(SDL_CreateWindow(
            options.title.c_str(), first.x, first.y, first.width, first.height,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | drawnBy));
        if (!window_) {
            throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
        }
        if (!options.pageCanvas) {
            const PixelRect least = minimumWindowSize(w, h);
            SDL_SetWindowMinimumSize(window_.get(), least.width, least.height);
            setIcon(options.iconFile);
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
        // The renderer draws at the drawable size (twice the window's on a 2x display) and
        // scales the view to it.
        SDL_RenderSetLogicalSize(sdl_.get(), w, h);
        renderer_ = std::make_unique<Renderer>(sdl_.get(), w, h, Renderer::Screen::Swapped);
        // Shown only now: making the renderer may replace the window, and a player (or a window
        // manager) must see one window, not two.
        SDL_ShowWindow(window_.get());
        SDL_StartTextInput();
        // Starts the first interval here, so the first frameSeconds call does not count from the
        // counter's own zero.
        last_ = SDL_GetPerformanceCounter();
    }

    // Releases in reverse order of creation: the Renderer uses the SDL renderer, which belongs to
    // the window, and all of them need the video subsystem, which therefore stops last.
    ~WindowBackend() override {
        SDL_StopTextInput();
        renderer_.reset();
        sdl_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Returns false once a quit event is seen, but still handles the rest of the queue first.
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
                // The left button becomes 0 and the right 1; other buttons still move the pointer
                // but press nothing.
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
                // A key code with no matching Key comes back empty and is skipped. SDL repeats
                // this event while a key is held, so pressKey is called for the repeats as well.
                if (const auto key = keyFromSdl(e.key.keysym.sym)) {
                    input.pressKey(*key, modifiersFromSdl(e.key.keysym.mod));
                    input.setKeyHeld(*key, true);
                }
                break;
            case SDL_KEYUP:
                if (const auto key = keyFromSdl(e.key.keysym.sym)) {
                    input.setKeyHeld(*key, false);
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Key releases after this go to another window.
                    input.releaseKeys();
                }
                break;
            // Here the textures survive and only the contents of render targets are gone; after
            // the device reset below, the textures themselves are lost too.
            case SDL_RENDER_TARGETS_RESET:
                // The canvas lost what it held.
                renderer_->redrawAll();
                break;
            case SDL_RENDER_DEVICE_RESET:
                renderer_->deviceReset();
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

    // Meant for one call per frame: each call restarts the interval, so a second one would measure
    // only the time between the two. The raw seconds pass through frameStep before they are
    // returned.
    float frameSeconds() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return frameStep(dt);
    }

    void toggleFullscreen() override {
        const Uint32 next =
            isFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
        // A refusal is only logged; isFullscreen asks SDL each time, so it keeps reporting the
        // window's real state.
        if (SDL_SetWindowFullscreen(window_.get(), next) != 0) {
            Log::warning(std::string("Cannot change to or from full screen: ") + SDL_GetError());
        }
    }

    bool isFullscreen() const override {
        // The desktop flag contains the plain full screen bit, so this test is true for either
        // kind of full screen.
        return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

private:
    // Down, move and up events all build the id here, so they match for one finger; device 2 with
    // finger 3 gives 2003.
    static long fingerId(const SDL_TouchFingerEvent& f) {
        // Finger ids are only unique per touch device.
        return static_cast<long>(f.touchId) * 1000 + static_cast<long>(f.fingerId);
    }

    // Finger positions come as fractions of the window; the game's view is letterboxed in it.
    Vec2 fingerPoint(const SDL_TouchFingerEvent& f) const {
        // For a view of 400 x 800 in a 1000 x 1600 output, the scale is 2 and the viewport starts
        // at x = 50. A finger at (0.5, 0.25) gives x = 500 / 2 - 50 = 200 and y = 400 / 2 = 200
        // from the top, returned as 600 from the bottom.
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

    // An empty name means no icon; a failed decode or surface logs a warning and leaves the window
    // as it was.
    void setIcon(const std::string& file) {
        if (file.empty()) {
            return;
        }
        // The surface borrows these pixels instead of copying them, so png must outlive icon;
        // declared first, it is destroyed last.
        PngPixels png = decodePng(file);
        const SurfacePtr icon(png.rgba.empty() ? nullptr
                                               : SDL_CreateRGBSurfaceWithFormatFrom(
                                                     png.rgba.data(), png.width, png.height, 32,
                                                     png.width * 4, SDL_PIXELFORMAT_RGBA32));
        if (!icon) {
            Log::warning("No window icon from '" + file +
                         "': " + (png.rgba.empty() ? png.error : std::string(SDL_GetError())));
            return;
        }
        SDL_SetWindowIcon(window_.get(), icon.get());
    }

    // In a view 800 high, SDL's y of 100 from the top becomes 700 from the bottom.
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

std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options) {
    return std::make_unique<WindowBackend>(options);
}

} // namespace engine
