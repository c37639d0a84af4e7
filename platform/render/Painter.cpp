/*
 * Reduces a rectangle's four world corners to a centre, size and turn.
 */
#include "platform/render/Painter.h"

#include "platform/core/RectTransform.h"

#include <cmath>

namespace engine {

ScreenQuad screenQuad(const RectTransform& rect) {
    const auto c = rect.worldCorners();
    const Vec2 center{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    // Edge 0 to 3 gives the width and the angle, 0 to 1 the height; c[0] at (0, 0) and c[3] at (0,
    // 100) mean 90 degrees.
    const float w = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    const float h = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const float degrees = std::atan2(c[3].y - c[0].y, c[3].x - c[0].x) * 180.0f / 3.14159265f;
    return {center, {w, h}, degrees};
}

} // namespace engine
