#include "home/TicketSale.h"

#include "platform/assets/ResourceCheck.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Advertising.h"
#include "player/CrossSceneClass.h"
#include "player/StoreError.h"
#include "player/StoreErrorReason.h"
#include "player/TicketPosting.h"
#include "ui/Toast.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::vector<std::string> resourcesOf(const TicketKind& kind) {
    std::vector<std::string> resources{std::string(AMOUNT_TEMPLATE), std::string(WIN_GLOW_PICTURE)};
    for (int n = 1; n <= kind.totalNumbers; ++n) {
        resources.push_back(coverResource(kind, n));
    }
    for (const PrizeRow& row : kind.prizeRows) {
        resources.push_back(pictureResource(kind, row.pictureName));
    }
    if (kind.hasBonus) {
        resources.push_back(bonusCoverResource(kind));
        resources.push_back(nothingPictureResource(kind));
    }
    return resources;
}

} // namespace

TicketOffer ticketOffer(const TicketKind& kind) {
    TicketOffer offer{kind.price,
                      " - HalfMillion Game",
                      std::string(kind.sceneName),
                      "You do not have enough points to play...",
                      resourcesOf(kind),
                      std::string(kind.key)};
    if (kind.id == TicketKindId::Million) {
        offer.infoSuffix = " - Million Game";
        offer.refusal = "You do not have enough points to play ...";
    }
    return offer;
}

bool sellTicket(engine::Engine& engine, engine::Scene& scene, Database& db,
                const std::shared_ptr<SettingsClass>& settings, const TicketOffer& offer) {
    if (settings->amount < offer.price) {
        Toast(scene, offer.refusal, Toast::DURATION_SHORT);
        return false;
    }
    // A ticket that cannot open must not be paid for: a scene missing from the build or a
    // broken scene file is an error here, before anything is taken.
    const auto& scenes = engine.scenes().buildList();
    if (std::find(scenes.begin(), scenes.end(), offer.sceneName) == scenes.end()) {
        throw std::runtime_error("The scene \"" + offer.sceneName + "\" is not in the build list");
    }
    engine.loader().validate("Scenes/" + offer.sceneName);
    // What is named here decodes at the scene change, once the home scene's pictures have gone.
    engine.resources().holdDecodes();
    // Everything the ticket scene loads, however deep, and what its code loads besides.
    engine::requireLoadable(engine.resources(), "Scenes/" + offer.sceneName);
    for (const std::string& resource : offer.resources) {
        if (resource.starts_with("Prefabs/")) {
            engine::requireLoadable(engine.resources(), resource);
        } else {
            engine::requirePicture(engine.resources(), resource);
        }
    }

    engine::Advertising* ads = engine.advertising();
    const engine::BannerState banner = ads != nullptr ? ads->banner() : engine::BannerState{};
    if (ads != nullptr) {
        ads->hideBanner();
    }
    const std::int32_t balance = settings->amount - offer.price;
    const std::string date = engine.device().now().date();
    const std::string time = engine.device().now().timeOfDay();
    try {
        postTicketBought(db, balance, offer.price,
                         Database::LOG_INFO_BOUGHT_SCRATCH + offer.infoSuffix, offer.kind, date,
                         time);
    } catch (const StoreError& error) {
        // The transaction rolled back: nothing was taken, and the screen is put back.
        engine::Log::error(std::string("The ticket purchase was not saved: ") + error.what());
        Toast(scene, refusalText(TICKET_NOT_BOUGHT, error, TICKET_NOT_BOUGHT_AFTERWARDS),
              Toast::DURATION_LONG);
        if (ads != nullptr && banner.visible) {
            ads->showBanner(banner.position);
        }
        // Something else may have changed the stored balance: the next try starts from it.
        try {
            settings->amount = db.getSettings().amount;
        } catch (const StoreError& reread) {
            engine::Log::error(std::string("The balance could not be read again: ") +
                               reread.what());
        }
        return false;
    }
    settings->amount = balance;
    CrossSceneClass::settings = settings;
    engine.scenes().loadScene(offer.sceneName);
    return true;
}
