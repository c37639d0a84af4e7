#pragma once
// An orthographic camera looking down -z: the screen shows 2 * orthographicSize world units
// from bottom to top, centred on the camera's position.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Texture;

class Camera : public Component {
public:
    SCENE_TYPE_NAME(Camera)

    float orthographicSize = 4.8f;
    Color backgroundColor{0.1f, 0.1f, 0.18f, 1.0f};
    // A picture (resource path) that fills a window of another shape than the view all round,
    // the view centred on it; empty: the background colour does. Loaded only where it shows.
    std::string backdrop;
    // Gives the backdrop's picture, asked for only when it shows; set with `backdrop` by the
    // scene loader.
    std::function<std::shared_ptr<Texture>()> backdropPicture;

    // Screen pixels (origin bottom-left) to world; z of the result is 0.
    Vec3 screenToWorldPoint(Vec2 screen) const;
    Vec2 worldToScreenPoint(Vec3 world) const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // The camera of the object tagged "MainCamera", or the first camera.
    static Camera* main(const class Scene& scene);

private:
    Vec2 screenSize() const;
};

} // namespace engine
