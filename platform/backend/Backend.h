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
};

// SDL window with the accelerated renderer (software when that fails), content scaled with its
// aspect kept. Throws std::runtime_error when no window can be made.
std::unique_ptr<Backend> makeWindowBackend(const std::string& title, int width, int height);
// Software renderer into a surface; no window, no event source.
std::unique_ptr<Backend> makeHeadlessBackend(int width, int height, float frameSeconds);

} // namespace engine
