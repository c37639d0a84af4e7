/*
 * Works out the rectangle from the anchors, pivot and offsets on every call and caches nothing.
 * size needs the parent's rectangle, which needs its own parent's, so each query climbs until it
 * meets an object without a RectTransform. The world queries then put the local rectangle through
 * the object's matrix.
 */
#include "platform/core/RectTransform.h"

#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect RectTransform::parentRect() const {
    const SceneObject* parent = gameObject().transform().parent();
    if (parent != nullptr && parent->rectTransform() != nullptr) {
        return parent->rectTransform()->rect();
    }
    // With an empty parent rectangle the anchors drop out: the size is sizeDelta and the pivot
    // sits at anchoredPosition.
    return {};
}

Vec2 RectTransform::size() const {
    const Rect p = parentRect();
    // A parent 200 wide, anchors at 0.25 and 0.75 and a delta of 10 give 200 * 0.5 + 10 = 110.
    return {p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    // Width 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::localPivotPosition() const {
    const Rect p = parentRect();
    // The reference point lies between the anchors at the pivot's fraction: parent x -100, width
    // 200, anchors 0 and 1 and pivot 0.25 give -50.
    const Vec2 anchor{p.x + p.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                      p.y + p.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    return anchor + anchoredPosition;
}

void RectTransform::setLocalPivotPosition(Vec2 local) {
    // Shifts only the offset by the distance still missing, so anchors, size and pivot stay as
    // they are.
    anchoredPosition = anchoredPosition + (local - localPivotPosition());
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
    const Affine2D m = gameObject().transform().localToWorld();
    const Rect r = rect();
    return {m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}),
            m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
}

Rect RectTransform::worldBounds() const {
    const auto c = worldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    // Once the object is turned, any corner can be the outermost, so all four are compared.
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::containsWorldPoint(Vec2 p) const {
    const Affine2D m = gameObject().transform().localToWorld();
    // A determinant this close to zero leaves no usable inverse for the step below.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) {
        return false; // scaled to nothing: hidden
    }
    // Testing in the object's own space keeps the answer exact for a turned rectangle, where
    // worldBounds would be too large.
    const Vec2 local = m.inverse().apply(p);
    return rect().contains(local);
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

} // namespace engine
