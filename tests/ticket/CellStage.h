#pragma once
// A scene of the test's own for scratch cells and small UI scripts: a main camera at the origin
// (100 screen pixels a world unit on the 540 x 960 screen), a UI event system and an empty
// canvas, over the game's real templates, pictures and sounds. Frames run at a fixed 1/60 s.

#include "support/TempDir.h"

#include "app/GameScripts.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "ticket/Amount.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class CellStage {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit CellStage(std::string_view extraObjects = "") {
        namespace fs = std::filesystem;
        engine::Log::setSdlOutput(false);
        const fs::path game = fs::path(SCRATCH_SOURCE_DIR) / "assets";
        for (const char* folder : {"Prefabs", "Sprites", "Sounds", "Animations", "Fonts"}) {
            fs::create_directory_symlink(game / folder, assets_.path() / folder);
        }
        fs::create_directory(assets_.path() / "Scenes");
        std::ofstream(assets_.path() / "Scenes" / "CellStage.json") << R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}]})" << extraObjects
                                                                    << "\n]}";
        engine::EngineConfig config;
        config.assetsDir = assets_.path();
        config.dataDir = data_.path();
        engine_ = std::make_unique<engine::Engine>(config);
        registerGameScripts(engine_->registry());
        engine_->scenes().setBuildList({"CellStage"});
        engine_->scenes().loadSceneNow("CellStage");
    }
    ~CellStage() { engine_.reset(); } // before the log capture, which onDestroy may write to

    // Makes one of the game's own scene files loadable here.
    void linkScene(std::string_view name) {
        namespace fs = std::filesystem;
        const std::string file = std::string(name) + ".json";
        fs::create_symlink(fs::path(SCRATCH_SOURCE_DIR) / "assets" / "Scenes" / file,
                           assets_.path() / "Scenes" / file);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::Input& input() { return engine_->input(); }
    const engine::LogCapture& log() const { return log_; }

    void frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) {
            engine_->frame(dt);
        }
    }

    // A cell made the way the ticket controllers make one: template, pictures, id, position.
    // Its set-up has not run yet.
    engine::SceneObject& makeCell(engine::Vec2 world, int id,
                                  std::optional<std::string> cover = "Sprites/cover1",
                                  std::string number = "Sprites/200") {
        engine::SceneObject& cell = scene().instantiate("Prefabs/AmountP");
        Amount& amount = *cell.getComponent<Amount>();
        amount.Cover = cover ? engine_->resources().sprite(*cover) : std::nullopt;
        amount.NumberPic = engine_->resources().sprite(number);
        amount.id = id;
        cell.transform().setPosition({world.x, world.y, 0.0f});
        return cell;
    }

    // Screen pixel (origin bottom-left) of a world point.
    engine::Vec2 toScreen(engine::Vec2 world) {
        return engine::Camera::main(scene())->worldToScreenPoint({world.x, world.y, 0.0f});
    }

    // Holds a button (0 = "Fire1", 1 = "Fire2") over a world point for `count` frames, then lets
    // go for one more frame.
    void hold(int button, engine::Vec2 world, int count) {
        input().setPointer(toScreen(world));
        input().setButton(button, true);
        frames(count);
        input().setButton(button, false);
        frames(1);
    }

private:
    enginetest::TempDir assets_;
    enginetest::TempDir data_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

// The cover's display and the texture it shows (the cell's own copy once set up).
inline engine::SceneObject& coverOf(engine::SceneObject& cell) {
    for (engine::SceneObject* child : cell.transform().children()) {
        if (child->name().starts_with("Cover")) {
            return *child;
        }
    }
    throw std::logic_error("cell without a cover");
}

inline const engine::Texture& coverTexture(engine::SceneObject& cell) {
    return *coverOf(cell).getComponent<engine::SpriteRenderer>()->sprite->texture;
}
