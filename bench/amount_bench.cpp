// The scratch cell's cost per frame: the brush alone, a whole frame with one cell being scratched,
// and a frame of a Million ticket's seven cells with the finger on one of them.

#include "FixedIterations.h"

#include "app/GameScripts.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "ticket/Amount.h"
#include "ticket/ScratchBrush.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class BenchEngine {
public:
    BenchEngine() {
        engine::Log::setSdlOutput(false);
        engine::EngineConfig config;
        config.assetsDir = SCRATCH_ASSETS_DIR;
        config.dataDir = data_.path();
        engine_ = std::make_unique<engine::Engine>(config);
        registerGameScripts(engine_->registry());
        engine_->scenes().readBuildList();
        // Camera, UI event system, canvas and the sample's one cell at (-1, 1).
        engine_->scenes().loadSceneNow("ScratchSample");
        engine_->frame(FRAME);
    }
    ~BenchEngine() { engine_.reset(); }

    engine::Engine& get() { return *engine_; }

    void addCell(engine::Vec2 world, int id) {
        engine::SceneObject& cell = engine_->scene().instantiate("Prefabs/AmountP");
        Amount& amount = *cell.getComponent<Amount>();
        amount.Cover = engine_->resources().sprite("Sprites/MillionLottery/cover (1)");
        amount.NumberPic = engine_->resources().sprite("Sprites/MillionLottery/number100");
        amount.id = id;
        cell.transform().setPosition({world.x, world.y, 0.0f});
    }

    void holdFire1At(engine::Vec2 world) {
        const auto* camera = engine::Camera::main(engine_->scene());
        engine_->input().setPointer(camera->worldToScreenPoint({world.x, world.y, 0.0f}));
        engine_->input().setButton(0, true);
    }

    static constexpr float FRAME = 1.0f / 60.0f;

private:
    bench::BenchFolder data_;
    std::unique_ptr<engine::Engine> engine_;
};

// 900 pixel writes, their count and one upload.
void BM_BrushStroke(benchmark::State& state) {
    engine::Texture texture(128, 128, engine::Color::white());
    CoverMask mask(128, 128);
    for (auto _ : state) {
        paintSquare(texture, mask, {64.0f, 64.0f}, {BRUSH_SIZE, BRUSH_SIZE},
                    engine::Color::clear());
        texture.apply();
        benchmark::DoNotOptimize(texture.pixels().data());
    }
}
BENCHMARK(BM_BrushStroke)->Apply(fixedIterations);

// A whole frame of the sample scene with Fire1 held on its cell: pointer conversion, point ray
// cast, UI ray cast, brush, upload, sound check, percentage.
void BM_OneCellBrushFrame(benchmark::State& state) {
    BenchEngine game;
    game.holdFire1At({-1.0f, 1.0f});
    for (auto _ : state) {
        game.get().frame(BenchEngine::FRAME);
        game.get().input().setButton(0, true);
    }
}
BENCHMARK(BM_OneCellBrushFrame)->Apply(fixedIterations);

// Seven cells (six main, one bonus), the finger on one: every cell converts and ray-casts, every
// cell ray-casts the UI, one paints.
void BM_SevenCellFrame(benchmark::State& state) {
    BenchEngine game;
    const engine::Vec2 places[] = {{1.5f, 1.0f},  {-1.5f, -0.5f}, {0.0f, -0.5f},
                                   {1.5f, -0.5f}, {-1.5f, 2.5f},  {0.0f, -3.0f}};
    int id = 1;
    for (const engine::Vec2 p : places) {
        game.addCell(p, id++);
    }
    game.get().frame(BenchEngine::FRAME);
    game.holdFire1At({-1.0f, 1.0f});
    for (auto _ : state) {
        game.get().frame(BenchEngine::FRAME);
        game.get().input().setButton(0, true);
    }
}
BENCHMARK(BM_SevenCellFrame)->Apply(fixedIterations);

} // namespace
