// The home screen's ticket sales.

#include "home/HomePostings.h"
#include "home/MainGameController.h"
#include "home/StoreFailure.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Advertising.h"
#include "player/CrossSceneClass.h"
#include "ui/Toast.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void MainGameController::PlayMillionLottery() {
    buyTicket({priceMillionLottery, " - Million Game", "MillionLottery",
               "You do not have enough points to play ..."});
}

void MainGameController::PlayHalfMillionLottery() {
    buyTicket({priceHalfMillionLottery, " - HalfMillion Game", "HalfMillionLottery",
               "You do not have enough points to play..."});
}

void MainGameController::buyTicket(const TicketOffer& offer) {
    if (settingsScratch->amount < offer.price) {
        Toast(scene(), offer.refusal, Toast::DURATION_SHORT);
        return;
    }
    // A ticket that cannot open must not be paid for: a scene missing from the build or a
    // broken scene file is an error here, before anything is taken.
    const auto& scenes = engine().scenes().buildList();
    if (std::find(scenes.begin(), scenes.end(), offer.sceneName) == scenes.end()) {
        throw std::runtime_error(std::string("The scene \"") + offer.sceneName +
                                 "\" is not in the build list");
    }
    engine().loader().validate(std::string("Scenes/") + offer.sceneName);

    engine::Advertising* ads = engine().advertising();
    const engine::BannerState banner = ads != nullptr ? ads->banner() : engine::BannerState{};
    if (ads != nullptr) {
        ads->hideBanner();
    }
    const std::int32_t balance = settingsScratch->amount - offer.price;
    const std::string date = engine().device().now().date();
    const std::string time = engine().device().now().timeOfDay();
    if (!postedOrTold(scene(), "The ticket purchase", PURCHASE_NOT_SAVED, [&] {
            postTicketBought(store(), balance, offer.price,
                             Database::LOG_INFO_BOUGHT_SCRATCH + offer.infoSuffix, date, time);
        })) {
        // The player stays on the home screen as it was.
        if (ads != nullptr && banner.visible) {
            ads->showBanner(banner.position);
        }
        return;
    }
    settingsScratch->amount = balance;
    CrossSceneClass::settings = settingsScratch;
    engine().scenes().loadScene(offer.sceneName);
}
