/*
 * Finds the topmost collider under a point by testing each enabled box and comparing drawn orders;
 * the scene overload gathers the colliders and passes them on.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/DrawnShape.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"

namespace engine {

RaycastHit2D Physics2D::raycast(const Scene& scene, Vec2 worldPoint) {
    return raycast(scene.findComponents<BoxCollider2D>(), worldPoint);
}

RaycastHit2D Physics2D::raycast(std::span<BoxCollider2D* const> colliders, Vec2 worldPoint) {
    RaycastHit2D best;
    int bestOrder = 0;
    for (BoxCollider2D* c : colliders) {
        if (!c->enabled || !c->bounds().contains(worldPoint)) {
            continue;
        }
        const auto* drawn = c->gameObject().getComponent<DrawnShape>();
        const int order = drawn != nullptr ? drawn->drawnOrder() : 0;
        // Ties go to the later collider: orders 2, 5, 5 pick the third. The first hit is taken
        // even with an order below 0.
        if (!best || order >= bestOrder) {
            best = {c, worldPoint};
            bestOrder = order;
        }
    }
    return best;
}

} // namespace engine
