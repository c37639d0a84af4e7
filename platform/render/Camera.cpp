/*
 * Converts between screen pixels and world units around the camera's position, both directions
 * sharing pixelsPerUnit so that they undo each other in x and y.
 */
#include "platform/render/Camera.h"

#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/device/Device.h"

namespace engine {

Vec2 Camera::screenSize() const {
    Device& d = services().get<Device>();
    return {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())};
}

float Camera::pixelsPerUnit() const {
    // A 960 pixel high screen at size 4.8 gives 960 / 9.6 = 100; a size of zero or less yields 1
    // instead of dividing by it.
    return orthographicSize > 0.0f ? screenSize().y / (2.0f * orthographicSize) : 1.0f;
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
    const Vec2 half = screenSize() * 0.5f;
    const Vec3 c = gameObject().transform().position();
    const float ppu = pixelsPerUnit();
    return {c.x + (screen.x - half.x) / ppu, c.y + (screen.y - half.y) / ppu, 0.0f};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec2 half = screenSize() * 0.5f;
    const Vec3 c = gameObject().transform().position();
    const float ppu = pixelsPerUnit();
    return {half.x + (world.x - c.x) * ppu, half.y + (world.y - c.y) * ppu};
}

Camera* Camera::main(const Scene& scene) {
    for (SceneObject* o : scene.findWithTag("MainCamera")) {
        // A tagged object without a Camera is passed over.
        if (auto* cam = o->getComponent<Camera>()) {
            return cam;
        }
    }
    return scene.findComponent<Camera>();
}

} // namespace engine
