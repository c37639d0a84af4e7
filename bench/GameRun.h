#pragma once
// The real game in this process, headless, as the app runs it: the real scenes, scripts, local
// platform services and the banner overlay, on a data folder of its own.

#include "BenchFolder.h"
#include "platform/backend/Backend.h"
#include "platform/core/Math.h"
#include "platform/engine/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class GameServices;

namespace bench {

inline constexpr float FRAME = 1.0f / 60.0f;

class GameRun {
public:
    explicit GameRun(std::uint64_t seed);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Plays input-script lines to their end, one frame a step; throws when a target is missing.
    // `step`, when given, runs each frame instead of frame() (and calls it itself).
    void play(const std::string& script, const std::function<void()>& step = {});
    // One whole frame: the engine's step, drawing, present.
    void frame();
    engine::Engine& engine() { return *engine_; }
    engine::Renderer& renderer() { return backend_->renderer(); }

private:
    BenchFolder folder_;
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<GameServices> services_;
};

// A new player's way in: consent, a name, the welcome bonus; then the home screen settles.
inline constexpr const char* NEW_PLAYER = "frames 5\n"
                                          "tap ButtonRelevantAds\n"
                                          "tap InputName\n"
                                          "type Ann\n"
                                          "tap ButtonConfirm\n"
                                          "wait 4\n";
// From the home screen to a Million ticket whose cells are laid out, its info panel put away.
inline constexpr const char* OPEN_MILLION = "tap ButtonMillion\n"
                                            "wait 2.5\n"
                                            "tap ButtonPlay\n"
                                            "wait 0.6\n";

} // namespace bench
