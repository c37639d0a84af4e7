/*
 * Builds a band with a text child and leaves its removal to the scene's delayed destroy, so
 * nothing has to update it. No state is kept between calls: the band's object name is how a later
 * call finds one that is still showing.
 */
#include "ui/SoundNotice.h"

#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* NOTICE = "SoundNotice";
constexpr float SHOWN_SECONDS = 1.5f;

} // namespace

void showSoundNotice(engine::Scene& scene, bool soundOn) {
    engine::SceneObject* canvas = scene.find("Canvas");
    if (canvas == nullptr || canvas->rectTransform() == nullptr) {
        return;
    }
    if (engine::SceneObject* old = canvas->findChild(NOTICE)) {
        // Renamed first, so that a lookup of NOTICE cannot pick the outgoing band while it awaits
        // destruction.
        old->setName("SoundNoticeGone");
        scene.destroy(*old);
    }
    engine::SceneObject& band = scene.createObject(NOTICE, canvas);
    auto& rect = band.addComponent<engine::RectTransform>();
    // Below the top bar and the ticket's balance, over the logo: nothing to press there.
    rect.anchorMin = {0.5f, 1.0f};
    rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // Anchor and pivot both sit on the top edge, so the band reaches from 112 to 164 units below
    // it.
    rect.anchoredPosition = {0.0f, -112.0f};
    rect.sizeDelta = {220.0f, 52.0f};
    auto& image = band.addComponent<engine::Image>();
    image.color = {0.05f, 0.02f, 0.1f, 0.82f};
    image.raycastTarget = false;

    engine::SceneObject& label = scene.createObject("Text", &band);
    auto& labelRect = label.addComponent<engine::RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    auto& text = label.addComponent<engine::Text>();
    text.text = soundOn ? "SOUND ON" : "SOUND OFF";
    text.fontSize = 24;
    text.fontStyle = engine::FontStyle::Bold;
    text.color = {1.0f, 0.84f, 0.3f, 1.0f};
    text.alignment = engine::TextAnchor::MiddleCenter;
    // The label is the band's child and goes with it.
    scene.destroy(band, SHOWN_SECONDS);
}
