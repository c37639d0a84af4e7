/*
 * Turns a store error into a log entry and a red panel on the scene's canvas. showStoreError gets
 * the reason from the error, finds or builds the panel by name, then writes storeErrorMessage into
 * its label. No state is kept here: the panel in the scene is the only sign that a notice was
 * shown.
 */
#include "ui/StoreErrorNotice.h"

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/StoreError.h"

#include <stdexcept>

namespace {

constexpr const char* PANEL = "StoreErrorNotice";
constexpr float PANEL_WIDTH = 512.0f;
constexpr float PANEL_HEIGHT = 150.0f;
constexpr float BELOW_TOP = 110.0f; // clear of the top bar
constexpr int FONT_SIZE = 22;
const engine::Color PANEL_RED{0.45f, 0.05f, 0.08f, 0.92f};

} // namespace

std::string storeErrorMessage(const std::string& reason) {
    return "Your saved points cannot be used: " + reason +
           ". Nothing has been changed; tickets and rewards wait until this is put right.";
}

std::string showStoreError(engine::Scene& scene, const StoreError& error) {
    const std::string reason = storeErrorReason(error);
    // Logged before the canvas is looked for, so the error is on record even when the throw below
    // follows.
    engine::Log::error(std::string("The player store cannot be used: ") + error.what());
    engine::SceneObject* canvas = scene.find("Canvas");
    if (canvas == nullptr) {
        throw std::runtime_error("The scene has no \"Canvas\" to tell of the store on");
    }
    engine::SceneObject* panel = canvas->findChild(PANEL);
    // Built only the first time; a later error in the same scene reuses the panel instead of
    // stacking another on it.
    if (panel == nullptr) {
        panel = &scene.createObject(PANEL, canvas);
        auto& rect = panel->addComponent<engine::RectTransform>();
        rect.anchorMin = {0.5f, 1.0f};
        rect.anchorMax = {0.5f, 1.0f};
        rect.pivot = {0.5f, 1.0f};
        // Anchor and pivot are both at the top centre, so the panel reaches from 110 to 260 below
        // the canvas's top edge.
        rect.anchoredPosition = {0.0f, -BELOW_TOP};
        rect.sizeDelta = {PANEL_WIDTH, PANEL_HEIGHT};
        panel->addComponent<engine::Image>().color = PANEL_RED;

        engine::SceneObject& label = scene.createObject("Label", panel);
        auto& box = label.addComponent<engine::RectTransform>();
        box.anchorMin = {0.0f, 0.0f};
        box.anchorMax = {1.0f, 1.0f};
        // Leaves a rim around the words: the label is 488 by 134 inside the 512 by 150 panel.
        box.sizeDelta = {-24.0f, -16.0f};
        auto& text = label.addComponent<engine::Text>();
        text.fontSize = FONT_SIZE;
        text.color = engine::Color::white();
        text.alignment = engine::TextAnchor::MiddleCenter;
    }
    panel->setActive(true);
    if (engine::SceneObject* label = panel->findChild("Label")) {
        label->getComponent<engine::Text>()->text = storeErrorMessage(reason);
    }
    return reason;
}
