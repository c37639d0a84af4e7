#pragma once
// Frame time, sampled once per frame by the engine and handed to everything that needs it.

namespace engine {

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
