// The home screen's advertising consent and banner.

#include "home/MainGameController.h"
#include "home/RequiredParts.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/services/Advertising.h"

#include <stdexcept>

// Runs as the first step of start(), before the store is opened, so it must cope with a missing
// service by returning rather than throwing.
void MainGameController::consentStep() {
    engine::Advertising* ads = engine().advertising();
    if (ads == nullptr) {
        // The rest of the start does not depend on advertising.
        engine::Log::warning("No advertising service: the home screen runs without a banner");
        return;
    }
    // An answer kept from earlier skips the panel. The service is initialized before it is asked
    // for a banner, and having no banner available is not an error.
    if (ads->isConsentSet()) {
        ads->initialize();
        if (ads->isBannerAvailable()) {
            ads->showBanner(engine::BannerPosition::Bottom);
        }
        return;
    }
    requireObject(GDPRpanel, "GDPRpanel").setActive(true);
}

void MainGameController::seeRelevantAds() {
    chooseAds(true);
}

void MainGameController::seeNPAads() {
    chooseAds(false);
}

// The choice is stored before the service is initialized. The panel closes last, so if an earlier
// step throws it stays up and the player can answer again.
void MainGameController::chooseAds(bool personalised) {
    engine::Advertising& ads = advertising();
    ads.setConsent(personalised);
    ads.initialize();
    requireObject(GDPRpanel, "GDPRpanel").setActive(false);
}

// For button handlers that cannot go on without the service.
engine::Advertising& MainGameController::advertising() {
    engine::Advertising* ads = engine().advertising();
    if (ads == nullptr) {
        throw std::runtime_error("No advertising service is installed");
    }
    return *ads;
}
