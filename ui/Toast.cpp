#include "ui/Toast.h"

#include "platform/assets/Resources.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CrossSceneClass.h"
#include "ui/ToastQueue.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int FONT_SIZE = 26;
constexpr int BAND_HEIGHT = 100;
constexpr int BAND_LIFT = 100; // the 100-high band's centre sits this far above its own height
// A taller band keeps the bottom edge of the 100-high one and grows upwards.
constexpr int BAND_BOTTOM = BAND_HEIGHT + BAND_LIFT - BAND_HEIGHT / 2;
constexpr int TEXT_MARGIN = 16; // keeps wrapped lines off the screen edges and the band's rims
const engine::Color BAND_GREY{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace

Toast::Toast(engine::Scene& scene, const std::string& message, int duration) {
    height = BAND_HEIGHT;
    cWidth = CrossSceneClass::screenWidtch;
    CreateCanvas(scene);
    CreatePanel(scene);
    SetText(scene, message);
    fitBandToText(scene);
    this->duration = duration;
    // Toasts take turns, so that none hides another: this one shows once those before it went.
    ToastQueue::of(c->gameObject()).add(*p, static_cast<float>(duration));
}

void Toast::closePanel(int duration) {
    if (engine::SceneObject* band = p.get(); band != nullptr && c) {
        ToastQueue::of(c->gameObject()).limit(*band, static_cast<float>(duration));
    }
}

void Toast::CreateCanvas(engine::Scene& scene) {
    // An inactive dispatcher still counts: the scene already decided how it handles input.
    if (scene.findComponents<engine::EventSystem>(true).empty()) {
        scene.createObject("EventSystem").addComponent<engine::EventSystem>();
    }
    engine::SceneObject* canvasObject = scene.find("Canvas");
    if (canvasObject == nullptr) {
        canvasObject = &scene.createObject("Canvas");
        canvasObject->addComponent<engine::Canvas>();
    }
    auto* canvas = canvasObject->getComponent<engine::Canvas>();
    if (canvas == nullptr || canvasObject->rectTransform() == nullptr) {
        throw std::runtime_error("The object \"Canvas\" has no canvas to show a toast on");
    }
    c = canvasObject->getComponentRef<engine::Canvas>();
    cHeight = static_cast<int>(canvasObject->rectTransform()->size().y);
}

void Toast::CreatePanel(engine::Scene& scene) {
    engine::SceneObject& band = scene.createObject("Toast", &c->gameObject());
    band.addComponent<engine::RectTransform>();
    auto& image = band.addComponent<engine::Image>();
    image.color = BAND_GREY;
    // A message, not a control: for its seconds on screen the buttons under it still answer.
    image.raycastTarget = false;
    p = band.ref();
    placeBand();
}

void Toast::placeBand() {
    engine::SceneObject& band = *p;
    band.rectTransform()->sizeDelta = {static_cast<float>(cWidth), static_cast<float>(height)};
    const float centreY = height <= BAND_HEIGHT
                              ? static_cast<float>(height + BAND_LIFT)
                              : static_cast<float>(BAND_BOTTOM) + static_cast<float>(height) * 0.5f;
    band.transform().setPosition({static_cast<float>(cWidth / 2), centreY, 0.0f});
}

void Toast::fitBandToText(engine::Scene& scene) {
    // A message that wraps to more lines than the band holds would be drawn over whatever lies
    // above and below it, where it cannot be read: the band grows to hold every line.
    auto* text = l->getComponent<engine::Text>();
    const auto glyphs =
        text->glyphs(scene.host().services().get<engine::Resources>(),
                     text->lineWidth(static_cast<int>(l->rectTransform()->size().x)));
    if (!glyphs) {
        return;
    }
    const int needed = static_cast<int>(std::ceil(glyphs->screenSize().y)) + 2 * TEXT_MARGIN;
    if (needed > height) {
        height = needed;
        placeBand();
    }
}

void Toast::SetText(engine::Scene& scene, const std::string& message) {
    engine::SceneObject& label = scene.createObject("Label", p.get());
    auto& rect = label.addComponent<engine::RectTransform>();
    auto& text = label.addComponent<engine::Text>();
    text.text = message;
    rect.sizeDelta = {static_cast<float>(cWidth), static_cast<float>(cHeight)};
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    text.font.clear(); // the first font the engine loaded
    rect.anchoredPosition = {0.5f, 0.5f};
    text.fontSize = FONT_SIZE;
    text.color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    text.alignment = engine::TextAnchor::MiddleCenter;
    // The box is twice the screen's width; wrap at the screen's so no words fall off its edges.
    text.maxLineWidth = std::max(1, cWidth - 2 * TEXT_MARGIN);
    l = label.ref();
}
