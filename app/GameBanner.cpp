#include "app/GameBanner.h"

#include "platform/dialogs/CanvasSocialDialogs.h"
#include "platform/engine/Engine.h"
#include "ui/PanelOddsScript.h"

std::unique_ptr<engine::BannerView>
makeGameBanner(engine::Engine& engine, const engine::Advertising& ads,
               std::shared_ptr<const engine::CanvasSocialDialogs> dialogs) {
    auto banner = std::make_unique<engine::BannerView>(engine, ads);
    banner->setSuppressed([dialogs] { return dialogs != nullptr && dialogs->isOpen(); });
    // The house banner advertises the tickets: its press shows what they pay and how often.
    banner->setOnClick([&engine] {
        if (engine::Scene* scene = engine.currentScene()) {
            PanelOddsScript::showIn(*scene);
        }
    });
    return banner;
}
