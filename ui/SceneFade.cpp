#include "ui/SceneFade.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <algorithm>

float SceneFade::veilAlpha(float elapsed) {
    return std::clamp(1.0f - elapsed / FADE_SECONDS, 0.0f, 1.0f);
}

void SceneFade::start() {
    engine::SceneObject& root = scene().createObject("SceneFadeVeil");
    root.addComponent<engine::Canvas>().sortingOrder = SORTING_ORDER;
    engine::SceneObject& black = scene().createObject("Veil", &root);
    black.addComponent<engine::RectTransform>().stretchToParent();
    auto& image = black.addComponent<engine::Image>();
    image.color = {0.0f, 0.0f, 0.0f, veilAlpha(0.0f)};
    image.raycastTarget = false;
    veil = root.ref();
}

void SceneFade::update() {
    engine::SceneObject* root = veil.get();
    if (root == nullptr) {
        return;
    }
    elapsed += time().unscaledDeltaTime;
    const float alpha = veilAlpha(elapsed);
    if (alpha <= 0.0f) {
        scene().destroy(*root);
        veil = {};
        return;
    }
    if (engine::SceneObject* black = root->findChild("Veil")) {
        black->getComponent<engine::Image>()->color.a = alpha;
    }
}
