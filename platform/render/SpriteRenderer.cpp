/*
 * Measures a sprite for its scene object: the world rectangle follows the transform's position and
 * scale, while the drawn size leaves the transform out.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneObject.h"

#include <cmath>

namespace engine {

Rect SpriteRenderer::worldBounds() const {
    if (!sprite) {
        return {};
    }
    const Vec3 p = gameObject().transform().position();
    const Vec2 s = gameObject().transform().lossyScale();
    const Vec2 size = sprite->size();
    // A mirrored object has a negative scale; its size stays positive: 2 units at scale -3 give 6.
    const float w = size.x * std::fabs(s.x);
    const float h = size.y * std::fabs(s.y);
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

std::optional<Vec2> SpriteRenderer::drawnSize() const {
    // No sprite gives no value, which callers can tell from a zero size.
    if (!sprite) {
        return std::nullopt;
    }
    return sprite->size();
}

} // namespace engine
