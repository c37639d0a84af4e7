// A scratch frame of the real Million ticket scene: the draw is done, seven cells lie under the
// finger's path, and Fire1 is held while the finger moves a little along the first cell each
// frame. What is measured is the whole engine frame (its scripts are nearly all of it).
//
// Instruction counts: bash bench/count_instructions.sh (callgrind over fixed iteration counts).

#include "FixedIterations.h"

#include "app/GameScripts.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "player/CrossSceneClass.h"
#include "player/Database.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TicketStage {
public:
    TicketStage() {
        engine::Log::setSdlOutput(false);
        {
            Database db(data_.path().string(), true);
            db.insertRecord(Database::TABLE_SETTINGS,
                            {{Database::SETTINGS_USER, "Ann"},
                             {Database::SETTINGS_LAST_LOGIN_DATE, "2026/12/23"},
                             {Database::SETTINGS_TOTAL_AMOUNT, "500"}});
            CrossSceneClass::settings = std::make_shared<SettingsClass>(db.getSettings());
        }
        engine::EngineConfig config;
        config.assetsDir = SCRATCH_ASSETS_DIR;
        config.dataDir = data_.path();
        engine_ = std::make_unique<engine::Engine>(config);
        registerGameScripts(engine_->registry());
        engine_->scenes().readBuildList();
        engine::Random::seed(7);
        engine_->scenes().loadSceneNow("MillionLottery");
        for (int i = 0; i < 180; ++i) { // the draw, the loading indicator
            engine_->frame(FRAME);
        }
    }
    ~TicketStage() {
        engine_.reset();
        CrossSceneClass::reset();
    }

    engine::Engine& get() { return *engine_; }

    // Screen box of the first cell's cover.
    engine::Rect firstCover() {
        for (engine::SceneObject* cell : engine_->scene().findWithTag("Amounts")) {
            for (engine::SceneObject* child : cell->transform().children()) {
                if (auto* box = child->getComponent<engine::BoxCollider2D>()) {
                    const engine::Rect w = box->bounds();
                    const auto* camera = engine::Camera::main(engine_->scene());
                    const engine::Vec2 a = camera->worldToScreenPoint({w.x, w.y, 0.0f});
                    const engine::Vec2 b =
                        camera->worldToScreenPoint({w.x + w.width, w.y + w.height, 0.0f});
                    return {a.x, a.y, b.x - a.x, b.y - a.y};
                }
            }
        }
        return {};
    }

private:
    bench::BenchFolder data_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_TicketSceneScratchFrame(benchmark::State& state) {
    TicketStage stage;
    const engine::Rect cover = stage.firstCover();
    if (cover.width <= 0.0f) {
        state.SkipWithError("no cell on the ticket");
        return;
    }
    engine::Input& input = stage.get().input();
    float step = 0.0f;
    input.setPointer({cover.x + cover.width * 0.2f, cover.y + cover.height * 0.5f});
    input.setButton(0, true);
    for (auto _ : state) {
        // Back and forth over the middle of the cover, 6 screen pixels a frame.
        step = step >= 60.0f ? 0.0f : step + 6.0f;
        const float x = cover.x + cover.width * 0.2f + (step <= 30.0f ? step : 60.0f - step);
        input.setPointer({x, cover.y + cover.height * 0.5f});
        input.setButton(0, true);
        stage.get().frame(FRAME);
    }
}
BENCHMARK(BM_TicketSceneScratchFrame)->Apply(fixedIterations);

} // namespace
