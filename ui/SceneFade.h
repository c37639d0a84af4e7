#pragma once
// A scene's fade: over FADE_SECONDS of real time (a paused game still fades) a veil over the
// whole screen clears, then goes. After a scene change the veil is the old scene's last look, so
// the old scene fades out over the new one (a cross-fade); the first scene of a run fades in from
// black. The veil is made at creation time, so the new scene's first frame is already covered,
// and it never takes a tap: the new scene answers from its first frame and loads as at once as
// it ever did.

#include "platform/core/Script.h"

#include <string>

class SceneFade : public engine::Script {
public:
    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr int SORTING_ORDER = 950; // over the game and its banner, under the dialogs
    // A longer frame counts as this long: the frame that loaded the scene must not use up the
    // fade before it is seen.
    static constexpr float LONGEST_STEP = 1.0f / 30.0f;

    SCENE_TYPE_NAME(SceneFade)
    void awake() override;
    void update() override;

    // The veil's opacity `elapsed` seconds into the fade.
    static float veilAlpha(float elapsed);

private:
    engine::ObjectRef veil;
    float elapsed = 0.0f;
};
