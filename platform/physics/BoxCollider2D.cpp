/*
 * Computes a collider's world box from its own size, else the drawn shape's, else a unit square.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/DrawnShape.h"
#include "platform/core/SceneObject.h"

#include <cmath>

namespace engine {

Rect BoxCollider2D::bounds() const {
    const Transform& t = gameObject().transform();
    Vec2 local = size.value_or(Vec2{1.0f, 1.0f});
    if (!size) {
        if (const auto* drawn = gameObject().getComponent<DrawnShape>(); drawn != nullptr) {
            local = drawn->drawnSize().value_or(local);
        }
    }
    const Vec2 s = t.lossyScale();
    const Vec3 p = t.position();
    // A mirrored scale keeps the extent positive while the offset flips: size 2, offset 1 and
    // scale -3 give width 6, centred 3 left of the position.
    const float w = local.x * std::fabs(s.x);
    const float h = local.y * std::fabs(s.y);
    const Vec2 c{p.x + offset.x * s.x, p.y + offset.y * s.y};
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

} // namespace engine
