#pragma once
// The advertising banner as the game shows it: kept off the screen while a social network
// dialog covers the game, and a press opens the odds panel of the scene it is shown on.

#include "platform/dialogs/BannerView.h"

#include <memory>

namespace engine {
class Advertising;
class CanvasSocialDialogs;
class Engine;
} // namespace engine

std::unique_ptr<engine::BannerView>
makeGameBanner(engine::Engine& engine, const engine::Advertising& ads,
               std::shared_ptr<const engine::CanvasSocialDialogs> dialogs);
