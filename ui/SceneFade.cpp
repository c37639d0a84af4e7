/*
 * Covers the scene with a full-screen image on awake and thins it on every update until it can be
 * destroyed. The two share the veil reference and the elapsed time; once the veil is gone, update
 * returns at once.
 */
#include "ui/SceneFade.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/render/LastFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <algorithm>

// Falls in a straight line: at 0.05 of 0.2 seconds the veil is 0.75 opaque, and from 0.2 on the
// clamp holds it at 0.
float SceneFade::veilAlpha(float elapsed) {
    return std::clamp(1.0f - elapsed / FADE_SECONDS, 0.0f, 1.0f);
}

void SceneFade::awake() {
    engine::SceneObject& root = scene().createObject("SceneFadeVeil");
    root.addComponent<engine::Canvas>().sortingOrder = SORTING_ORDER;
    engine::SceneObject& cover = scene().createObject("Veil", &root);
    cover.addComponent<engine::RectTransform>().stretchToParent();
    auto& image = cover.addComponent<engine::Image>();
    image.raycastTarget = false;
    if (auto oldLook = scene().host().services().get<engine::LastFrame>().take()) {
        image.sprite = engine::Sprite{std::move(oldLook), "last frame"};
        // White leaves the picture's own colours as they are; only the alpha fades.
        image.color = {1.0f, 1.0f, 1.0f, veilAlpha(0.0f)};
    } else {
        image.color = {0.0f, 0.0f, 0.0f, veilAlpha(0.0f)};
    }
    veil = root.ref();
}

void SceneFade::update() {
    engine::SceneObject* root = veil.get();
    if (root == nullptr) {
        return;
    }
    // With steps capped at 1/30 second, the 0.2 second fade takes at least six updates, however
    // slow the frames.
    elapsed += std::min(time().unscaledDeltaTime, LONGEST_STEP);
    const float alpha = veilAlpha(elapsed);
    if (alpha <= 0.0f) {
        scene().destroy(*root);
        veil = {};
        return;
    }
    if (engine::SceneObject* cover = root->findChild("Veil")) {
        cover->getComponent<engine::Image>()->color.a = alpha;
    }
}
