#pragma once
// An engine for one test: a temp data folder, the real assets (or a test's own folder), the
// game's scripts registered, the log captured. Frames are stepped by hand at a fixed 1/60 s.

#include "support/TempDir.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class Scene;
}

namespace enginetest {

inline constexpr float FRAME = 1.0f / 60.0f;

class EngineFixture {
public:
    // Uses the game's real assets folder.
    EngineFixture();
    explicit EngineFixture(const std::filesystem::path& assetsDir);
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene();
    const TempDir& dataDir() const { return data_; }
    const engine::LogCapture& log() const { return log_; }

    // Loads a scene file now (throws LoadError like the engine does).
    void load(std::string_view sceneName);
    void frame(float dt = FRAME);
    void frames(int count, float dt = FRAME);

    // Pointer in screen pixels, origin bottom-left; each call runs one frame.
    void pointerDown(engine::Vec2 screen);
    void pointerUp(engine::Vec2 screen);
    // Down and up over two frames, then one more frame.
    void tap(engine::Vec2 screen);
    // Text typed in one frame.
    void type(std::string_view text);

private:
    TempDir data_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;
};

// A point given as in a screenshot (origin top-left) in the 540x960 screen's own coordinates.
inline engine::Vec2 fromTopLeft(float x, float y) {
    return {x, 960.0f - y};
}

} // namespace enginetest
