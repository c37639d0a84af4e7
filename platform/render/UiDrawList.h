#pragma once
// The UI objects of a scene in drawing order: UI roots by layer (then creation), each root's tree
// depth-first with children in order. Shared by the renderer and UI ray casts so that what is hit
// is what is seen on top. The widgets that make a tree (canvases, masks, layout groups) stand
// above the renderer: it knows them only by the small interfaces here.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

// A tree of UI objects drawn over the sprites (a canvas). Only a root object's counts.
class UiRoot : public Component {
public:
    // Higher layers draw later, on top.
    virtual int drawLayer() const = 0;
};

// The children of an object with one are drawn and hit only inside its rectangle.
class UiMask {
protected:
    virtual ~UiMask() = default;
};

// Arranges its object's children; run before hits and drawing.
class UiLayout {
public:
    virtual void layout() = 0;

protected:
    ~UiLayout() = default;
};

struct UiDrawItem {
    SceneObject* object = nullptr;
    std::optional<Rect> clip; // screen rectangle of the nearest mask, if any
};

std::vector<UiDrawItem> uiDrawList(const Scene& scene);

// Arranges every layout of a scene; the engine calls it before hits and drawing.
void layoutScene(const Scene& scene);

} // namespace engine
