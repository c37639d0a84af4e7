// The home screen's settings panel and the question before quitting.

#include "home/MainGameController.h"
#include "home/RequiredParts.h"
#include "platform/audio/SoundSetting.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/services/Advertising.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

// Does nothing when the path or its Text is missing, so a scene without the label still runs.
void setCaption(engine::Scene& scene, const char* path, const std::string& caption) {
    if (engine::SceneObject* label = scene.findPath(path)) {
        if (auto* text = label->getComponent<engine::Text>(); text != nullptr) {
            text->text = caption;
        }
    }
}

// The consent is an optional bool, so "not yet answered" differs from "refused". A missing service
// reads as not chosen.
std::string adCaption(const engine::Advertising* ads) {
    if (ads == nullptr || !ads->consent()) {
        return "ADS: NOT CHOSEN";
    }
    return *ads->consent() ? "ADS: PERSONALISED" : "ADS: NOT PERSONALISED";
}

} // namespace

void MainGameController::showQuitPanel() {
    requireObject(refTo(scene().findPath("Canvas/QuitPanel")), "\"QuitPanel\"").setActive(true);
}

void MainGameController::hideQuitPanel() {
    requireObject(refTo(scene().findPath("Canvas/QuitPanel")), "\"QuitPanel\"").setActive(false);
}

// Captions are set before the panel is activated, so it never opens with old text.
void MainGameController::showSettingsPanel() {
    showSettingCaptions();
    requireObject(refTo(scene().findPath("Canvas/SettingsPanel")), "\"SettingsPanel\"")
        .setActive(true);
}

void MainGameController::hideSettingsPanel() {
    requireObject(refTo(scene().findPath("Canvas/SettingsPanel")), "\"SettingsPanel\"")
        .setActive(false);
}

void MainGameController::ToggleSound() {
    engine().sound().toggle();
    showSettingCaptions();
}

// Flips the stored answer: personalised becomes non-personalised and back. With no answer yet,
// value_or(false) counts as a refusal, so the first press gives personalised. Without a service,
// advertising() throws before anything changes.
void MainGameController::ToggleAdConsent() {
    engine::Advertising& ads = advertising();
    // Withdrawing takes one press, as giving did; the package keeps the new choice.
    const bool personalised = !ads.consent().value_or(false);
    ads.setConsent(personalised);
    ads.initialize();
    engine::Log::info(personalised ? "Advertising consent: personalised"
                                   : "Advertising consent: non-personalised");
    showSettingCaptions();
}

// Runs every frame but refreshes only while the panel is active, which picks up changes made
// outside its buttons. A scene without the panel is accepted here, whereas show and hide require
// it.
void MainGameController::update() {
    const engine::SceneObject* panel = scene().findPath("Canvas/SettingsPanel");
    if (panel != nullptr && panel->activeSelf()) {
        showSettingCaptions();
    }
}

// Reads both states afresh from the engine and keeps no copy, so it can be called at any time and
// as often as needed.
void MainGameController::showSettingCaptions() {
    setCaption(scene(), "Canvas/SettingsPanel/Window/ButtonSound/Text",
               engine().sound().isOn() ? "SOUND: ON" : "SOUND: OFF");
    setCaption(scene(), "Canvas/SettingsPanel/Window/ButtonAdConsent/Text",
               adCaption(engine().advertising()));
}
