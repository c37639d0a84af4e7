/*
 * Works out an object's place in the world from its own values and those of its ancestors, walking
 * the parent links on each call; nothing is cached, so a changed local value shows in the next
 * query. Setting a world position goes back through the inverse of the parent's map. An object
 * with a RectTransform takes x and y from the rect's pivot instead of localPosition. Re-parenting
 * changes both parents' child lists and the object's own link together, so the two directions
 * agree.
 */
#include "platform/core/Transform.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Scales first, then turns, then moves. With 90 degrees and scale (2, 1) the point (1, 0) goes to
// (0, 2) plus t.
Affine2D Affine2D::trs(Vec2 t, float degrees, Vec2 s) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r);
    const float n = std::sin(r);
    return {c * s.x, n * s.x, -n * s.y, c * s.y, t.x, t.y};
}

Affine2D Affine2D::inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses everything to a point; map back to that point.
        return {0, 0, 0, 0, -tx, -ty};
    }
    const float ia = d / det;
    const float ib = -b / det;
    const float ic = -c / det;
    const float id = a / det;
    // The translation is the inverse linear part applied to (-tx, -ty), so the point (tx, ty) maps
    // back to the origin.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Transform::localMatrix() const {
    if (const RectTransform* rect = owner_.rectTransform()) {
        return Affine2D::trs(rect->localPivotPosition(), localRotationZ,
                             {localScale.x, localScale.y});
    }
    return Affine2D::trs(localPosition.xy(), localRotationZ, {localScale.x, localScale.y});
}

Affine2D Transform::localToWorld() const {
    const Affine2D local = localMatrix();
    // The parent's map stands on the left because the right-hand map is applied first.
    return parent_ != nullptr ? parent_->transform().localToWorld() * local : local;
}

Vec3 Transform::position() const {
    const Vec2 p = localToWorld().apply({0, 0});
    float z = localPosition.z;
    for (const SceneObject* o = parent_; o != nullptr; o = o->transform().parent()) {
        // Depth simply adds up along the chain; no ancestor's scale or rotation touches it.
        z += o->transform().localPosition.z;
    }
    return {p.x, p.y, z};
}

void Transform::setPosition(Vec3 world) {
    Vec2 local = world.xy();
    float z = world.z;
    if (parent_ != nullptr) {
        local = parent_->transform().localToWorld().inverse().apply(local);
        z -= parent_->transform().position().z;
    }
    if (RectTransform* rect = owner_.rectTransform()) {
        rect->setLocalPivotPosition(local);
        return;
    }
    localPosition = {local.x, local.y, z};
}

// Multiplies the scales axis by axis and ignores rotation: a parent turned by 90 degrees does not
// swap x and y.
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (const SceneObject* o = parent_; o != nullptr; o = o->transform().parent()) {
        s.x *= o->transform().localScale.x;
        s.y *= o->transform().localScale.y;
    }
    return s;
}

float Transform::worldRotationZ() const {
    float r = localRotationZ;
    for (const SceneObject* o = parent_; o != nullptr; o = o->transform().parent()) {
        r += o->transform().localRotationZ;
    }
    return r;
}

void Transform::setParent(SceneObject* newParent, bool keepWorld) {
    // The walk starts at newParent itself, so an object cannot become its own parent either.
    for (const SceneObject* p = newParent; p != nullptr; p = p->transform().parent()) {
        if (p == &owner_) {
            return; // would make a cycle
        }
    }
    // Must be read before parent_ changes, because position() walks the links.
    const Vec3 world = position();
    if (parent_ != nullptr) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    }
    parent_ = newParent;
    if (parent_ != nullptr) {
        parent_->transform().children_.push_back(&owner_);
    }
    // Only the position is restored; local rotation and scale stay as they are and now act under
    // the new parent.
    if (keepWorld) {
        setPosition(world);
    }
}

int Transform::siblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->transform().children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), &owner_) -
                            siblings.begin());
}

void Transform::setAsLastSibling() {
    if (parent_ != nullptr) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
        siblings.push_back(&owner_);
    }
}

} // namespace engine
