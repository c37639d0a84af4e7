#pragma once
// The flakes a scratch throws off: where the brush clears cover, a few small bits of the cover's
// colours fall and fade. One per scene, made by the first cell that needs it; a fixed pool of
// flakes drawn above the cells, so a long scratch never makes more than MAX_FLAKES at once and
// costs nothing when nobody scratches. Flakes draw from a generator of their own, never from the
// game's random numbers.

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Script.h"
#include "platform/core/Xorshift.h"
#include "platform/render/Sprite.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

class ScratchFlakes : public engine::Script {
public:
    static constexpr int MAX_FLAKES = 48;
    // Above the covers (2) and the number pictures.
    static constexpr int SORTING_ORDER = 20;
    static constexpr float LIFE_SECONDS = 0.8f;

    SCENE_TYPE_NAME(ScratchFlakes)

    // The scene's flakes, made on first use as the object "ScratchFlakes".
    static ScratchFlakes& of(engine::Scene& scene);

    // Throws `count` flakes of `colour` from a world point; the oldest make way when the pool is
    // full. Transparent colours throw nothing.
    void emit(engine::Vec2 world, engine::Color colour, int count);
    // Flakes in the air now.
    int liveCount() const;

    // Moves and fades the flakes by the frame's scaled time.
    void update() override;

private:
    struct Flake {
        engine::ObjectRef object;
        engine::Vec2 position;
        engine::Vec2 velocity;
        engine::Color colour;
        float age = 0.0f;
        bool live = false;
    };
    Flake& nextSlot();
    float random(float low, float high);

    std::array<Flake, MAX_FLAKES> flakes_;
    int next_ = 0;
    bool made_ = false;
    engine::Xorshift32 bits_{0x9E3779B9u};
    engine::Sprite sprite_;
};
