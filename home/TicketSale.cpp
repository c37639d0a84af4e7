#include "home/TicketSale.h"

#include "platform/assets/ResourceCheck.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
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
#include <utility>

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

namespace {

// What the sale needs once its posting has landed.
struct SaleInFlight {
    engine::Engine& engine;
    engine::Scene& scene;
    Database db;
    std::shared_ptr<SettingsClass> settings;
    TicketOffer offer;
    engine::BannerState banner;
    std::int32_t balance = 0;
};

// Shown while the purchase waits for the disk, over the home screen or the finished ticket.
constexpr const char* LOADING_CIRCLE = "Prefabs/LoadingCircle";

engine::Routine saleLands(SaleInFlight sale, Posting posted, bool& selling) {
    engine::ObjectRef circle;
    while (!posted.poll()) {
        if (!circle.get()) {
            circle = sale.engine.instantiate(sale.scene, LOADING_CIRCLE, nullptr).ref();
        }
        co_await engine::nextFrame();
    }
    if (engine::SceneObject* shown = circle.get()) {
        sale.scene.destroy(*shown);
    }
    try {
        posted.outcome();
    } catch (const StoreError& error) {
        selling = false;
        // The transaction rolled back: nothing was taken, and the screen is put back.
        engine::Log::error(std::string("The ticket purchase was not saved: ") + error.what());
        Toast(sale.scene, refusalText(TICKET_NOT_BOUGHT, error, TICKET_NOT_BOUGHT_AFTERWARDS),
              Toast::DURATION_LONG);
        engine::Advertising* ads = sale.engine.advertising();
        if (ads != nullptr && sale.banner.visible) {
            ads->showBanner(sale.banner.position);
        }
        // Something else may have changed the stored balance: the next try starts from it.
        try {
            sale.settings->amount = sale.db.getSettings().amount;
        } catch (const StoreError& reread) {
            engine::Log::error(std::string("The balance could not be read again: ") +
                               reread.what());
        }
        co_return;
    }
    sale.settings->amount = sale.balance;
    CrossSceneClass::settings = sale.settings;
    sale.engine.scenes().loadScene(sale.offer.sceneName);
}

} // namespace

bool sellTicket(engine::Script& seller, TicketSeller& sale, const Database& db,
                const std::shared_ptr<SettingsClass>& settings, const TicketOffer& offer) {
    if (sale.selling) {
        return false; // a tap while the last one's purchase is on its way
    }
    engine::Engine& engine = seller.engine();
    engine::Scene& scene = seller.scene();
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
    Posting posted = sale.postings.post(
        [store = Database(db), balance, price = offer.price,
         info = Database::LOG_INFO_BOUGHT_SCRATCH + offer.infoSuffix, kind = offer.kind,
         date = engine.device().now().date(), time = engine.device().now().timeOfDay()]() mutable {
            postTicketBought(store, balance, price, info, kind, date, time);
        });
    sale.selling = true;
    seller.startRoutine(saleLands(SaleInFlight{engine, scene, db, settings, offer, banner, balance},
                                  std::move(posted), sale.selling),
                        "saleLands");
    return true;
}
