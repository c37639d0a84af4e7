#pragma once
// An axis-aligned box the pointer can hit. Without an explicit size it takes the size of the
// object's sprite, so a cell's collider always matches its picture.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace engine {

class BoxCollider2D : public Component {
public:
    SCENE_TYPE_NAME(BoxCollider2D)

    std::optional<Vec2> size; // world units before scale; none = the sprite's size
    Vec2 offset;
    bool enabled = true;

    // The box in world space.
    Rect bounds() const;
};

} // namespace engine
