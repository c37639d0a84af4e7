#pragma once
// The UI event dispatcher: turns the pointer into presses, clicks, focus, typing and scrolling
// on the scene's UI, in the input phase of each frame. One per scene does the work.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"

#include <optional>
#include <vector>

namespace engine {

class SceneObject;

class EventSystem : public Component {
public:
    std::string typeName() const override { return "EventSystem"; }

    // Objects with a ray-cast target under a screen point, topmost first.
    std::vector<SceneObject*> raycastAll(Vec2 screenPoint) const;
    // Whether the pointer is over any UI ray-cast target now.
    bool isPointerOverGameObject() const;
    // Whether a screen point lies on a UI ray-cast target, as the UI stood at this frame's first
    // such question. Every scratch cell asks this for every stamp; laying out and walking the
    // whole canvas each time cost more than the cells' own work. A change to the UI made later
    // in the same frame shows from the next frame on.
    bool isPointOverUi(Vec2 screenPoint) const;

    // One frame of pointer and keyboard; called by the engine.
    void process();

private:
    // A ray-cast target frozen for the frame: its screen-to-local transform, its rectangle and
    // the clip of its nearest mask.
    struct Target {
        Affine2D toLocal;
        Rect rect;
        std::optional<Rect> clip;
    };
    mutable std::vector<Target> targets_;
    mutable long targetsFrame_ = -1;

    ObjectRef pressed_;    // the button the current press began on
    ObjectRef dragScroll_; // the scroll view being dragged
    ObjectRef focused_;    // the input field being typed into
    Vec2 pressPosition_;
    Vec2 lastPointer_;
    bool dragging_ = false;
};

} // namespace engine
