#pragma once
// A UI root drawn over the screen after every sprite. Its rectangle is the screen: one canvas
// unit is one screen pixel, origin bottom-left.

#include "platform/render/UiDrawList.h"

namespace engine {

class Canvas : public UiRoot {
public:
    SCENE_TYPE_NAME(Canvas)
    void onAttached() override;

    int sortingOrder = 0; // higher canvases draw later, on top
    int drawLayer() const override { return sortingOrder; }
    // Fits the root rectangle to the screen; called on attach and whenever the screen changes.
    void fitScreen();
};

} // namespace engine
