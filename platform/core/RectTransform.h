#pragma once
// The layout rectangle of a UI object inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), an anchored position (pivot offset from the anchor
// point) and a size delta (size beyond the anchors' span). The object's Transform keeps scale
// and rotation; its position follows from these.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>

namespace engine {

class RectTransform : public Component {
public:
    SCENE_TYPE_NAME(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // Width and height in the parent's units.
    Vec2 size() const;
    // The rectangle in the object's own space: the pivot is at the origin.
    Rect rect() const;
    // Where the pivot sits in the parent's space.
    Vec2 localPivotPosition() const;
    void setLocalPivotPosition(Vec2 local);
    // Corners in world (for screen canvases: screen pixel) space: bottom-left, top-left,
    // top-right, bottom-right.
    std::array<Vec2, 4> worldCorners() const;
    // The axis-aligned box around the corners.
    Rect worldBounds() const;
    // Whether a world point lies inside the (possibly scaled or turned) rectangle.
    bool containsWorldPoint(Vec2 p) const;

    // Sets anchors to stretch over the parent with no margin.
    void stretchToParent();

private:
    Rect parentRect() const;
};

} // namespace engine
