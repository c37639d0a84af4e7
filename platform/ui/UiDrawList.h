#pragma once
// The UI objects of a scene in drawing order: canvases by sorting order (then creation), each
// canvas's tree depth-first with children in order. Shared by the renderer and UI ray casts so
// that what is hit is what is seen on top.

#include "platform/core/Math.h"

#include <optional>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

struct UiDrawItem {
    SceneObject* object = nullptr;
    std::optional<Rect> clip; // screen rectangle of the nearest mask, if any
};

std::vector<UiDrawItem> uiDrawList(const Scene& scene);

} // namespace engine
