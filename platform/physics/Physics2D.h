#pragma once
// Ray casts against the scene's 2D colliders.

#include "platform/core/Math.h"

#include <span>

namespace engine {

class Scene;
class BoxCollider2D;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vec2 point;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    // The collider at a world point: of several, the one drawn on top (highest sorting order,
    // then the one created last). An empty hit when there is none.
    static RaycastHit2D raycast(const Scene& scene, Vec2 worldPoint);
    // The same among colliders gathered once (Scene::findComponents), for a caller that casts
    // at many points within one frame.
    static RaycastHit2D raycast(std::span<BoxCollider2D* const> colliders, Vec2 worldPoint);
};

} // namespace engine
