/*
 * Creates the local social network, its dialogs, the advertising and the banner, then hands the
 * engine the two services and one poll callback that drives them.
 */
#include "app/GameServices.h"

#include "app/GameBanner.h"
#include "platform/device/Device.h"
#include "platform/dialogs/CanvasSocialDialogs.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalSocialNetwork.h"

GameServices::GameServices(engine::Engine& engine, bool bannerAvailable) {
    const auto& folder = engine.device().persistentDataPath();
    social_ = std::make_shared<engine::LocalSocialNetwork>(folder);
    dialogs_ = std::make_shared<engine::CanvasSocialDialogs>(engine);
    social_->setDialogHost(dialogs_);
    engine::LocalAdvertisingOptions adOptions;
    adOptions.bannerAvailable = bannerAvailable;
    ads_ = std::make_shared<engine::LocalAdvertising>(folder, adOptions);
    engine.setSocialNetwork(social_);
    engine.setAdvertising(ads_);
    // The banner takes the advertising by reference, so ads_ must exist first.
    banner_ = makeGameBanner(engine, *ads_, dialogs_);
    // Both services are polled before the banner syncs, so it sees their latest state.
    engine.setServicePoll([this] {
        social_->poll();
        ads_->poll();
        banner_->sync();
    });
}

GameServices::~GameServices() = default;
