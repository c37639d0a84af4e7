// The engine layer's cost: one frame of a scene with seven cells whose scripts each ray cast at
// the pointer, and a 30 x 30 pixel write on a 128 x 128 texture with its one upload.

#include "platform/backend/Backend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int CELLS = 7;

// What a scratch cell does every frame: where is the pointer in the world, and is it on me?
class PointerProbe : public engine::Script {
public:
    SCENE_TYPE_NAME(PointerProbe)
    void update() override {
        const engine::Camera* camera = engine::Camera::main(scene());
        const engine::Vec3 world = camera->screenToWorldPoint(input().mousePosition());
        const engine::RaycastHit2D hit = engine::Physics2D::raycast(scene(), world.xy());
        onMe = hit && &hit.collider->gameObject() == &gameObject();
        benchmark::DoNotOptimize(hit.collider);
    }
    bool onMe = false;
};

// A scene file of a camera and seven cells with sprite-sized colliders and the probe, in an
// assets folder of its own that borrows the game's sprites.
std::string cellsScene() {
    std::string objects = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera"}]})";
    for (int i = 0; i < CELLS; ++i) {
        const float x = -1.8f + 1.2f * static_cast<float>(i % 4);
        const float y = i < 4 ? 1.0f : -0.5f;
        objects +=
            ",\n{\"name\": \"Amount" + std::to_string(i + 1) + "\", \"position\": [" +
            std::to_string(x) + ", " + std::to_string(y) +
            ", 0], \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": "
            "\"Sprites/200\"}, {\"type\": \"BoxCollider2D\"}, {\"type\": \"PointerProbe\"}]}";
    }
    return "{\"objects\": [" + objects + "]}";
}

void BM_EngineFrameSevenCellsRaycasting(benchmark::State& state) {
    engine::Log::setSdlOutput(false);
    bench::BenchFolder folder;
    const auto assets = folder.path() / "assets";
    std::filesystem::create_directories(assets / "Scenes");
    std::filesystem::create_directory_symlink(std::filesystem::path(SCRATCH_ASSETS_DIR) / "Sprites",
                                              assets / "Sprites");
    std::ofstream(assets / "Scenes" / "Cells.json") << cellsScene();

    engine::EngineConfig config;
    config.assetsDir = assets;
    config.dataDir = folder.path() / "data";
    engine::Engine engine(config);
    engine.registry().addScript<PointerProbe>();
    engine.scenes().loadSceneNow("Cells");
    engine.frame(FRAME);

    // The finger held on the third cell, moving a little every frame.
    const engine::Vec2 third =
        engine::Camera::main(engine.scene())->worldToScreenPoint({0.6f, 1.0f, 0});
    engine.input().setButton(0, true);
    float wiggle = 0.0f;
    for (auto _ : state) {
        wiggle = wiggle > 20.0f ? -20.0f : wiggle + 1.0f;
        engine.input().setPointer({third.x + wiggle, third.y});
        engine.frame(FRAME);
    }
    const auto* probe = engine.scene().find("Amount3")->getComponent<PointerProbe>();
    if (probe == nullptr || !probe->onMe) {
        state.SkipWithError("the probe on the third cell did not see the pointer");
    }
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_EngineFrameSevenCellsRaycasting);

// A brush stroke's worth of writes: a 30 x 30 block that moves over the picture.
void paintBlock(engine::Texture& texture, int step) {
    const int left = (step * 7) % (texture.width() - 30);
    const int bottom = (step * 11) % (texture.height() - 30);
    const engine::Color clear = engine::Color::clear();
    for (int y = bottom; y < bottom + 30; ++y) {
        for (int x = left; x < left + 30; ++x) {
            texture.setPixel(x, y, clear);
        }
    }
    texture.apply();
}

void BM_TexturePaint30x30(benchmark::State& state) {
    engine::Texture texture(128, 128, engine::Color::white());
    int step = 0;
    for (auto _ : state) {
        paintBlock(texture, ++step);
        benchmark::DoNotOptimize(texture.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 900);
}
BENCHMARK(BM_TexturePaint30x30);

// The same writes, each followed by the one upload the software renderer makes when the
// texture is drawn.
void BM_TexturePaint30x30AndUpload(benchmark::State& state) {
    engine::Log::setSdlOutput(false);
    auto backend = engine::makeHeadlessBackend(540, 960, FRAME);
    auto texture = std::make_shared<engine::Texture>(128, 128, engine::Color::white());
    engine::Renderer& renderer = backend->renderer();
    int step = 0;
    for (auto _ : state) {
        paintBlock(*texture, ++step);
        renderer.drawTexture(texture, {206, 416, 128, 128}, engine::Color::white());
    }
    state.SetItemsProcessed(state.iterations() * 900);
}
BENCHMARK(BM_TexturePaint30x30AndUpload);

} // namespace
