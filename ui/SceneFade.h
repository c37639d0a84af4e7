#pragma once
// A scene's fade-in: a black veil over the whole screen that clears over FADE_SECONDS of real
// time (a paused game still fades in), then goes. It never takes a tap.

#include "platform/core/Script.h"

#include <string>

class SceneFade : public engine::Script {
public:
    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr int SORTING_ORDER = 950; // over the game and its banner, under the dialogs

    std::string typeName() const override { return "SceneFade"; }
    void start() override;
    void update() override;

    // The veil's opacity `elapsed` seconds into the fade.
    static float veilAlpha(float elapsed);

private:
    engine::ObjectRef veil;
    float elapsed = 0.0f;
};
