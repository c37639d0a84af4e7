/*
 * Builds an engine on a temporary data folder, registers the game's scripts and reads the build
 * list, then lets a test drive it by hand. The pointer and text helpers set their input first and
 * run a frame afterwards, so that frame sees it. Between calls no frame runs.
 */
#include "support/EngineFixture.h"

#include "support/TestAssets.h"

#include "app/GameScripts.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"

namespace enginetest {

EngineFixture::EngineFixture() : EngineFixture(realAssetsDir()) {}

EngineFixture::EngineFixture(const std::filesystem::path& assetsDir) {
    engine::Log::setSdlOutput(false);
    engine::EngineConfig config;
    config.assetsDir = assetsDir;
    config.dataDir = data_.path() / "data";
    engine_ = std::make_unique<engine::Engine>(config);
    // Scripts and build list are in place before the constructor returns, so load can be called
    // straight away.
    registerGameScripts(engine_->registry());
    engine_->scenes().readBuildList();
}

// The engine goes first: its scene's onDestroy hooks still write to the captured log.
EngineFixture::~EngineFixture() {
    engine_.reset();
}

engine::Scene& EngineFixture::scene() {
    return engine_->scene();
}

void EngineFixture::load(std::string_view sceneName) {
    engine_->scenes().loadSceneNow(sceneName);
}

void EngineFixture::frame(float dt) {
    engine_->frame(dt);
}

void EngineFixture::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        frame(dt);
    }
}

void EngineFixture::pointerDown(engine::Vec2 screen) {
    // The position is set before the button, so the press lands at the given point and not where
    // the pointer was last.
    engine_->input().setPointer(screen);
    engine_->input().setButton(0, true);
    frame();
}

void EngineFixture::pointerUp(engine::Vec2 screen) {
    engine_->input().setPointer(screen);
    engine_->input().setButton(0, false);
    frame();
}

void EngineFixture::tap(engine::Vec2 screen) {
    pointerDown(screen);
    pointerUp(screen);
    frame();
}

void EngineFixture::type(std::string_view text) {
    engine_->input().addText(text);
    frame();
}

} // namespace enginetest
