#pragma once
// A vertically scrolling view: its child "Viewport" clips, the viewport's child "Content" moves.
// Dragging or the wheel scrolls, kept within the content's height.

#include "platform/core/Component.h"
#include "platform/render/UiDrawList.h"

namespace engine {

class SceneObject;

class ScrollRect : public Component {
public:
    SCENE_TYPE_NAME(ScrollRect)

    float wheelStep = 60.0f;
    // 1 = top of the content in view, 0 = bottom.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    void scrollBy(float pixels);

    SceneObject* viewport() const;
    SceneObject* content() const;

private:
    float maxOffset() const;
};

// Stacks the active children of its object from the top down and sets its own height to fit
// them, so a list grows as rows are added.
class VerticalLayoutGroup : public Component, public UiLayout {
public:
    SCENE_TYPE_NAME(VerticalLayoutGroup)

    float spacing = 4.0f;
    float paddingTop = 4.0f;
    float paddingBottom = 4.0f;
    float paddingLeft = 4.0f;
    float paddingRight = 4.0f;
    bool fitHeight = true;

    void layout() override;
};

// Children are drawn and hit only inside this object's rectangle.
class RectMask2D : public Component, public UiMask {
public:
    SCENE_TYPE_NAME(RectMask2D)
};

} // namespace engine
