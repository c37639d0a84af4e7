#pragma once
// Toasts take turns: one band on screen at a time, each for its whole time, the next shown as
// the one before it goes. Lives on the canvas the toasts are built on; the first toast adds it.
// The band on screen is kept where it covers no button the player can press (see
// ToastPlacement.h), also when the screen below changes while it shows.

#include "platform/core/ObjectRef.h"
#include "platform/core/Script.h"

#include <deque>

namespace engine {
class SceneObject;
}

class ToastQueue : public engine::Script {
public:
    SCENE_TYPE_NAME(ToastQueue)

    // The queue of the canvas object `canvas`, added to it when it has none.
    static ToastQueue& of(engine::SceneObject& canvas);

    // Queues `band` (built inactive) for `seconds` of scaled game time on screen; shown at once
    // when no other band is waiting or showing.
    void add(engine::SceneObject& band, float seconds);
    // Shortens the band's time: gone at most `seconds` from now when it shows now, on screen
    // at most `seconds` when it is still waiting.
    void limit(const engine::SceneObject& band, float seconds);

    void update() override;

private:
    struct Turn {
        engine::ObjectRef band;
        float usualCentre = 0.0f; // where the band goes when no button is in the way
        float left = 0.0f;        // seconds on screen still to come
        bool shown = false;
    };
    void showFront();
    std::deque<Turn> turns;
};
