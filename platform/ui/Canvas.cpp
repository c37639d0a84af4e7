/*
 * Keeps a canvas's root rectangle equal to the device's screen; a missing RectTransform is added
 * first, since fitScreen() uses it unchecked.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/device/Device.h"

namespace engine {

void Canvas::onAttached() {
    if (gameObject().rectTransform() == nullptr) {
        gameObject().addComponent<RectTransform>();
    }
    fitScreen();
}

void Canvas::fitScreen() {
    RectTransform* rect = gameObject().rectTransform();
    const float w = static_cast<float>(services().get<Device>().screenWidth());
    const float h = static_cast<float>(services().get<Device>().screenHeight());
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {w, h};
    // With a centred pivot the position is half the size: an 800 by 600 screen gives (400, 300).
    rect->anchoredPosition = {w * 0.5f, h * 0.5f};
}

} // namespace engine
