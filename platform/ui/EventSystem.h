#pragma once
// The UI event dispatcher: turns the pointer into presses, clicks, focus, typing and scrolling
// on the scene's UI, in the input phase of each frame. One per scene does the work.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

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

    // One frame of pointer and keyboard; called by the engine.
    void process();

private:
    ObjectRef pressed_;    // the button the current press began on
    ObjectRef dragScroll_; // the scroll view being dragged
    ObjectRef focused_;    // the input field being typed into
    Vec2 pressPosition_;
    Vec2 lastPointer_;
    bool dragging_ = false;
};

} // namespace engine
