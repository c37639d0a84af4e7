#pragma once
// The platform services of one run as the game wires them: the local social network with its
// dialogs drawn on the game's canvas, the local advertising, and the banner they show. Made
// after the engine and gone before it.

#include "platform/dialogs/BannerView.h"

#include <filesystem>
#include <memory>

namespace engine {
class CanvasSocialDialogs;
class Engine;
class LocalAdvertising;
class LocalSocialNetwork;
} // namespace engine

class GameServices {
public:
    GameServices(engine::Engine& engine, bool bannerAvailable);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // A banner shown or moved during a frame is drawn in it.
    void syncBanner() { banner_->sync(); }

private:
    std::shared_ptr<engine::LocalSocialNetwork> social_;
    std::shared_ptr<engine::CanvasSocialDialogs> dialogs_;
    std::shared_ptr<engine::LocalAdvertising> ads_;
    std::unique_ptr<engine::BannerView> banner_;
};
