#pragma once
// The home screen's idle animation: a few confetti pieces drifting down behind the buttons,
// swaying and tumbling (their width breathes), wrapping round to the top. Plain filled
// rectangles, unturned, so a frame draws them at the cost of a few small fills. Its own fixed
// sequence places them, so the game's random draws are never touched. With `once` set (the win
// panel), the pieces fall through the rectangle faster, one time, and are gone: a burst that
// lets the panel come to rest.

#include "platform/core/Script.h"

#include <cstdint>
#include <string>
#include <vector>

class ConfettiDrift : public engine::Script {
public:
    static constexpr int PIECES = 24;

    ConfettiDrift();
    SCENE_TYPE_NAME(ConfettiDrift)
    void start() override;
    void update() override;

    // Where piece `index` is `t` seconds into the drift, in the object's rectangle of
    // `width` x `height` (origin bottom-left), and how wide it shows.
    struct Place {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
    };
    Place placeOf(int index, double t, float width, float height) const;

    // Falls one time instead of drifting for good; set in the scene.
    bool once = false;

private:
    struct Piece {
        float startX = 0.0f;
        float startY = 0.0f; // share of the height
        float fallSpeed = 0.0f;
        float swayAmplitude = 0.0f;
        float swaySpeed = 0.0f;
        float phase = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::vector<Piece> pieces;
    std::vector<engine::ObjectRef> shown;
    double elapsed = 0.0;
};
