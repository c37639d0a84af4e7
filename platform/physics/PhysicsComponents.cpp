/*
 * Registers the box collider with a loader that copies only the properties present; without a size
 * it stays empty and bounds() picks one.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& r) {
    r.add<BoxCollider2D>([](BoxCollider2D& c, const ComponentProps& p, LoadContext&) {
        if (p.contains("size")) {
            c.size = readVec2(p["size"]);
        }
        if (p.contains("offset")) {
            c.offset = readVec2(p["offset"]);
        }
    });
}

} // namespace engine
