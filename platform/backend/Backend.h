#pragma once
// The two ends a run can have: a real window or a headless surface. Both draw through the
// same Renderer; they differ in where input comes from and where pictures go.

#include <memory>
#include <string>

namespace engine {

class Input;
class Renderer;

class Backend {
public:
    virtual ~Backend() = default;
    // Moves this frame's device events into `input`; false when the player closed the window.
    virtual bool pumpEvents(Input& input) = 0;
    virtual void present() = 0;
    virtual Renderer& renderer() = 0;
    // Seconds this frame lasted (fixed for headless runs).
    virtual float frameSeconds() = 0;
    // Between a window and the whole screen; a headless run has neither.
    virtual void toggleFullscreen() {}
    virtual bool isFullscreen() const { return false; }
};

struct WindowOptions {
    std::string title;
    int viewWidth = 540; // the game's view; the window keeps its shape
    int viewHeight = 960;
    std::string iconFile; // PNG for the window's icon; empty or unreadable: SDL's own
    // The browser's canvas rather than a desktop window: the page sizes it, and SDL keeps its
    // pixels at the device's pixel ratio.
    bool pageCanvas = false;
};

// SDL window with the accelerated renderer (software when that fails), content scaled with its
// aspect kept, first sized to fit the display. Throws std::runtime_error when no window can be
// made.
std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options);
// Software renderer into a surface; no window, no event source. `scale` makes the surface that
// many times the view's size, drawn as a HiDPI window's drawable is (the view stays
// width x height for layout and input; screenshots come out at the surface's size).
std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, float frameSeconds,
                                             float scale = 1.0f);

} // namespace engine
