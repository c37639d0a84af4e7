#pragma once
// One run of the game: sets up the engine, its services and a backend, loads the first scene
// and runs frames until the player quits or the input script ends.

#include "app/AppOptions.h"
#include "platform/core/LogFile.h"

#include <exception>
#include <memory>
#include <optional>

class GameWiring;
class FrameLoop;
namespace engine {
class Engine;
}

// A run frame by frame, for a loop that is not ours to own (the browser calls a function once
// per display frame): update() reads the input and runs the scripts, draw() shows the result.
class GameRun {
public:
    // The run, set up with its first scene loaded; null when it cannot start (`exitCode` then
    // says why: 1, and the terminal and log have the reason).
    static std::unique_ptr<GameRun> start(const AppOptions& options, int& exitCode);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // False when the run ends instead of making a frame (quit, end of script, frame limit).
    bool update();
    // False when the frame asked the game to quit.
    bool draw();
    // The exit code once the run has ended.
    int finish();
    // The run's engine, for the page's test hooks.
    engine::Engine& engine();
    // Whether a text field takes the keys (a phone's page then brings up its keyboard).
    bool typing();

    // Tells the terminal and the log why the game cannot go on.
    static void cannotStart(const std::exception& e);

private:
    explicit GameRun(const AppOptions& options);
    AppOptions options_;
    std::optional<engine::LogFile> logFile_;
    std::unique_ptr<GameWiring> game_;
    std::unique_ptr<FrameLoop> loop_;
};

// Returns the process exit code: 0 on a normal end, 1 when start-up fails, 3 when an input
// script met problems.
int runApp(const AppOptions& options);
