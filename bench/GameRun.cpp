/*
 * Builds a headless game from a seed and steps it at a fixed 1/60 s. The constructor wires the
 * engine to the backend's renderer through callbacks and then loads the first scene of the build
 * list. From there play() lets an input script act before each frame, and frame() carries that
 * input through the engine, the banner and the renderer.
 */
#include "GameRun.h"

#include "app/GameScripts.h"
#include "app/GameServices.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"

#include <stdexcept>

namespace bench {

GameRun::GameRun(std::uint64_t seed) {
    engine::Log::setSdlOutput(false);
    engine::Random::seed(seed);
    engine::EngineConfig config;
    config.assetsDir = SCRATCH_ASSETS_DIR;
    config.dataDir = folder_.path();
    backend_ = engine::makeHeadlessBackend(config.screenWidth, config.screenHeight, FRAME);
    engine_ = std::make_unique<engine::Engine>(config);
    // Set before the services and the first scene exist, so both start from this fixed time and
    // not the machine's.
    engine_->device().setClock(engine::Clock(*engine::parseLocalDateTime("2026/12/23 10:00:00")));
    registerGameScripts(engine_->registry());
    services_ = std::make_unique<GameServices>(*engine_, true);
    // A scene change keeps the old scene's look for the cross-fade, as the app does.
    engine_->setFrameCapture([this](const engine::Scene& old) {
        return backend_->renderer().capture(old, engine_->resources());
    });
    engine_->setPicturesReleased([this] { backend_->renderer().dropExpired(); });
    engine_->resources().setPlacement(
        [this](const std::shared_ptr<engine::Texture>& texture, const engine::DecodeInto& decode) {
            return backend_->renderer().placeDecode(texture, decode);
        });
    engine_->scenes().readBuildList();
    engine_->scenes().loadSceneNow(engine_->scenes().buildList().at(0));
}

GameRun::~GameRun() {
    // Reverse order of construction: the services were built on a reference to the engine, and the
    // engine's callbacks reach into backend_.
    services_.reset();
    engine_.reset();
    backend_.reset();
}

void GameRun::play(const std::string& script, const std::function<void()>& step) {
    engine::InputScriptDriver driver(engine::parseInputScript(script), FRAME);
    while (driver.beforeFrame(*engine_, &backend_->renderer())) {
        if (step) {
            step();
        } else {
            frame();
        }
    }
    // Problems surface only once the script has ended, and only the first is reported.
    if (!driver.problems().empty()) {
        throw std::runtime_error("bench script: " + driver.problems().front());
    }
}

void GameRun::frame() {
    // Events go in before the engine's step so this frame sees them; the banner is synced after
    // it, so the drawing shows this step's state.
    backend_->pumpEvents(engine_->input());
    engine_->frame(FRAME);
    services_->syncBanner();
    backend_->renderer().render(engine_->scene(), engine_->resources());
    backend_->present();
    backend_->renderer().prepare(engine_->scene(), 1);
}

} // namespace bench
