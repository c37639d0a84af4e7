#pragma once
// Frame time, sampled once per frame by the engine and handed to everything that needs it.

#include <algorithm>

namespace engine {

// The longest step one frame may take: a stall (a dragged window, a debugger stop) must not leap
// game time forward.
inline constexpr double MAX_FRAME_SECONDS = 0.1;

// The game time a frame advances by for the wall time it took.
inline float frameStep(double elapsedSeconds) {
    return static_cast<float>(std::clamp(elapsedSeconds, 0.0, MAX_FRAME_SECONDS));
}

struct Time {
    double time = 0.0;         // scaled game time since start, in seconds
    double unscaledTime = 0.0; // real (or fixed-step) time since start
    float deltaTime = 0.0f;    // scaled duration of the current frame
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f; // 0 stops every wait, toast countdown and spinner
    long frameCount = 0;    // number of the current frame, from 1

    // Starts a frame of `unscaledDt` seconds.
    void advance(float unscaledDt) {
        ++frameCount;
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        unscaledTime += unscaledDt;
        time += deltaTime;
    }
};

} // namespace engine
