#pragma once
// Position, scale and z rotation of a scene object relative to its parent, and the ordered
// child list. The transform lives inside its SceneObject; parent and children are
// non-owning links that the scene keeps consistent when objects are destroyed.

#include "platform/core/Math.h"

#include <vector>

namespace engine {

class SceneObject;

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    static Affine2D trs(Vec2 t, float degrees, Vec2 s);
    Affine2D inverse() const;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotationZ = 0.0f; // degrees, counter-clockwise

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }

    // Map from this object's space to its parent's.
    Affine2D localMatrix() const;
    // World-space map (position, rotation, scale of all ancestors applied).
    Affine2D localToWorld() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec2 lossyScale() const;
    float worldRotationZ() const;
    void rotate(float degreesZ) { localRotationZ += degreesZ; }

    // Re-parents as the last child; keepWorld keeps the world position as it was.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    int siblingIndex() const;
    // Moves to the end of the parent's children: drawn last, so on top.
    void setAsLastSibling();

private:
    friend class Scene;
    SceneObject& owner_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
};

} // namespace engine
