#pragma once
// Draws a sprite at its object's transform, tinted by a colour; higher sorting orders draw on top.

#include "platform/core/Component.h"
#include "platform/core/DrawnShape.h"
#include "platform/core/Math.h"
#include "platform/core/Tinted.h"
#include "platform/render/Sprite.h"

#include <optional>

namespace engine {

class SpriteRenderer : public Component, public DrawnShape, public Tinted {
public:
    SCENE_TYPE_NAME(SpriteRenderer)

    std::optional<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool enabled = true;

    // World-space rectangle the sprite covers (axis-aligned, rotation ignored).
    Rect worldBounds() const;

    std::optional<Vec2> drawnSize() const override;
    int drawnOrder() const override { return sortingOrder; }
    Color& tint() override { return color; }
};

} // namespace engine
