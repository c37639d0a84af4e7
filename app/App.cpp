#include "app/App.h"

#include "app/GameScripts.h"
#include "app/GameServices.h"
#include "app/StopSignals.h"
#include "platform/assets/AssetFolder.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TtfLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSetting.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SystemError.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/device/GameLock.h"
#include "platform/device/KillPoint.h"
#include "platform/device/MessageBox.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "ui/SoundNotice.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int SCREEN_WIDTH = 540;
constexpr int SCREEN_HEIGHT = 960;
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;
#if defined(__EMSCRIPTEN__)
constexpr bool IN_BROWSER = true; // the window is the page's canvas
#else
constexpr bool IN_BROWSER = false;
#endif

// The folder given on the command line, else the first of the usual places that holds assets.
std::optional<std::filesystem::path> assetsFolder(const AppOptions& options) {
    if (!options.assetsDir.empty()) {
        return std::filesystem::path(options.assetsDir);
    }
    const auto candidates =
        engine::assetFolderCandidates(engine::binaryFolder(), SCRATCH_ASSETS_DIR);
    if (auto found = engine::firstAssetFolder(candidates)) {
        return found;
    }
    std::cerr << "The game's assets are not in any of these folders:\n";
    for (const auto& folder : candidates) {
        std::cerr << "  " << folder.string() << '\n';
    }
    return std::nullopt;
}

enum class Shortcut { None, Quit };

// The keys a desktop program answers wherever the player is: Ctrl+Q quits, F11 and Alt+Return
// switch full screen.
// The scene's event systems, which know whether a text field takes the keys.
std::vector<engine::EventSystem*> eventSystems(engine::Engine& engine) {
    if (!engine.scenes().hasScene()) {
        return {};
    }
    return engine.scene().findComponents<engine::EventSystem>();
}

bool typing(engine::Engine& engine) {
    for (const engine::EventSystem* events : eventSystems(engine)) {
        if (events->isTyping()) {
            return true;
        }
    }
    return false;
}

// A ring `t` thick along the inside of `box`, its corners rounded by `radius`: rows of fills,
// each corner row spanning from the outer circle to the inner one.
void drawRing(engine::Renderer& r, const engine::Rect& box, float radius, float t,
              const engine::Color& colour) {
    radius = std::clamp(radius, 0.0f, std::min(box.width, box.height) * 0.5f);
    const int rows = static_cast<int>(std::ceil(radius));
    const auto inset = [](float circle, float dy) {
        return dy >= circle ? -1.0f : circle - std::sqrt(circle * circle - dy * dy);
    };
    for (int i = 0; i < rows; ++i) {
        // Distance of this row's middle from the corner circles' centre line.
        const float dy = radius - static_cast<float>(i) - 0.5f;
        const float outer = inset(radius, dy);
        const float innerCircle = inset(radius - t, dy);
        const float inner = innerCircle < 0.0f ? box.width * 0.5f : innerCircle + t;
        const float span = std::max(0.0f, inner - outer);
        const float rowHeight = std::min(1.0f, radius - static_cast<float>(i));
        for (const float y : {box.y + box.height - static_cast<float>(i) - rowHeight,
                              box.y + static_cast<float>(i)}) {
            r.fillRect({box.x + outer, y, span, rowHeight}, colour);
            r.fillRect({box.x + box.width - outer - span, y, span, rowHeight}, colour);
        }
    }
    const float straight = box.height - 2.0f * radius;
    if (rows == 0) {
        r.fillRect({box.x, box.y, box.width, t}, colour);
        r.fillRect({box.x, box.y + box.height - t, box.width, t}, colour);
    } else if (box.width > 2.0f * radius) {
        // The flat top and bottom between the corners.
        r.fillRect({box.x + radius, box.y, box.width - 2.0f * radius, t}, colour);
        r.fillRect({box.x + radius, box.y + box.height - t, box.width - 2.0f * radius, t}, colour);
    }
    if (straight > 0.0f) {
        const float y = box.y + radius;
        r.fillRect({box.x, y, t, straight}, colour);
        r.fillRect({box.x + box.width - t, y, t, straight}, colour);
    }
}

// The keyboard's focus ring and the scratch cursor, over the scene's own drawing.
void drawKeyboardMarks(engine::Renderer& r, engine::Engine& engine) {
    const engine::Color gold{1.0f, 0.84f, 0.3f, 1.0f};
    const engine::Color dark{0.05f, 0.02f, 0.1f, 0.9f};
    for (const engine::EventSystem* events : eventSystems(engine)) {
        if (const auto ring = events->focusRing()) {
            drawRing(r, *ring, events->focusRingRadius(), 3.0f, gold);
        }
        if (const auto at = events->scratchCursorPosition()) {
            r.fillRect({at->x - 13.0f, at->y - 3.0f, 26.0f, 6.0f}, dark);
            r.fillRect({at->x - 3.0f, at->y - 13.0f, 6.0f, 26.0f}, dark);
            r.fillRect({at->x - 11.0f, at->y - 1.0f, 22.0f, 2.0f}, gold);
            r.fillRect({at->x - 1.0f, at->y - 11.0f, 2.0f, 22.0f}, gold);
        }
    }
}

Shortcut desktopShortcuts(engine::Engine& engine, engine::Backend& backend) {
    using engine::Key;
    const engine::Input& in = engine.input();
    if (in.getKeyDown(Key::Q, engine::MOD_CTRL)) {
        return Shortcut::Quit;
    }
    if (in.getKeyDown(Key::M, engine::MOD_NONE) && !typing(engine)) {
        engine.sound().toggle();
        // A change with nothing to see would leave the player wondering what M did.
        if (engine.scenes().hasScene()) {
            showSoundNotice(engine.scene(), engine.sound().isOn());
        }
    }
    if (in.getKeyDown(Key::F11, engine::MOD_NONE) || in.getKeyDown(Key::Return, engine::MOD_ALT)) {
        backend.toggleFullscreen();
    }
    return Shortcut::None;
}

using Clock = std::chrono::steady_clock;
long long micros(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

// What the command line asks for, read and checked before anything opens.
struct RunPlan {
    std::vector<engine::InputCommand> commands;
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    std::optional<engine::LocalDateTime> clock;
};

// The plan, or nothing when an option cannot be used (the terminal says which).
std::optional<RunPlan> readPlan(const AppOptions& options) {
    RunPlan plan;
    if (!options.inputFile.empty()) {
        const auto text = engine::Device::readAllText(options.inputFile);
        if (!text) {
            std::cerr << "Cannot read the input script '" << options.inputFile << "'\n";
            return std::nullopt;
        }
        try {
            plan.commands = engine::parseInputScript(*text);
        } catch (const engine::InputScriptError& e) {
            std::cerr << e.what() << '\n';
            return std::nullopt;
        }
    }
    if (!options.clock.empty()) {
        plan.clock = engine::parseLocalDateTime(options.clock);
        if (!plan.clock) {
            std::cerr << "--clock wants \"yyyy/MM/dd HH:mm:ss\", not '" << options.clock << "'\n";
            return std::nullopt;
        }
    }
    const auto assets = assetsFolder(options);
    if (!assets) {
        return std::nullopt;
    }
    plan.assets = *assets;
    plan.dataDir = options.dataDir.empty() ? engine::userDataFolder("Fizzgrove", "ScratchGame")
                                           : std::filesystem::path(options.dataDir);
    return plan;
}

} // namespace

// The backend, the engine, the platform services and the banner of one run, wired together.
// Members are made in this order and go in the reverse: the engine before its backend.
class GameWiring {
public:
    GameWiring(const AppOptions& options, const RunPlan& plan) {
        engine::EngineConfig config;
        config.assetsDir = plan.assets;
        config.dataDir = plan.dataDir;
        engine::ensureWritableFolder(config.dataDir);
        // Before anything opens the store: a second copy on it would lose postings.
        lock = std::make_unique<engine::GameLock>(config.dataDir);
        config.screenWidth = SCREEN_WIDTH;
        config.screenHeight = SCREEN_HEIGHT;
        config.audio = !options.headless;
        backend = options.headless
                      ? engine::makeHeadlessBackend(SCREEN_WIDTH, SCREEN_HEIGHT, HEADLESS_FRAME,
                                                    options.scale)
                      : engine::makeWindowBackend({"Scratch & Win", SCREEN_WIDTH, SCREEN_HEIGHT,
                                                   (plan.assets / "Icons/icon256.png").string(),
                                                   IN_BROWSER});
        engine = std::make_unique<engine::Engine>(config);
        // SDL_ttf loads while the services and the first scene are made; only now, as a thread
        // (the engine's decoding ones) cannot start while a library is being loaded.
        engine::startLoadingTtf();
        // Pictures for the screen's density, before anything loads one: the 2x ones on a HiDPI
        // screen.
        const float outputScale = backend->renderer().outputScale();
        engine->resources().setPixelScale(outputScale);
        engine::Log::info("Output scale " + std::to_string(outputScale));
        if (plan.clock) {
            engine->device().setClock(engine::Clock(*plan.clock));
        }
        registerGameScripts(engine->registry());

        services = std::make_unique<GameServices>(*engine, !options.noBanner);
        engine::Renderer& renderer = backend->renderer();
        // The keyboard's focus ring and scratch cursor go over everything the scene draws.
        renderer.setOverlay([this](engine::Renderer& r) { drawKeyboardMarks(r, *engine); });
        // A scene change keeps the old scene's look for the new scene to fade out over itself.
        if (!drawingSkipped(options)) {
            engine->setFrameCapture([this](const engine::Scene& old) {
                return backend->renderer().capture(old, engine->resources());
            });
        }
        engine->setPicturesReleased([this] { backend->renderer().dropExpired(); });
        // Large pictures decode straight into their textures where the renderer can take them.
        engine->resources().setPlacement([this](const std::shared_ptr<engine::Texture>& texture,
                                                const engine::DecodeInto& decode) {
            return backend->renderer().placeDecode(texture, decode);
        });
    }
    GameWiring(const GameWiring&) = delete;
    GameWiring& operator=(const GameWiring&) = delete;

    // A kill test's headless run that stops drawing to reach its kill point sooner.
    static bool drawingSkipped(const AppOptions& options) {
        return options.headless && engine::killpoint::drawingSkipped();
    }

    std::unique_ptr<engine::GameLock> lock; // released last, once the store is closed
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameServices> services;
};

// Loads the first scene and runs frames until the player quits, the input script or the frame
// limit ends, or a stop signal comes.
class FrameLoop {
public:
    FrameLoop(const AppOptions& options, RunPlan& plan, GameWiring& game)
        : options_(options), game_(game) {
        engine::Engine& engine = *game.engine;
        engine.scenes().readBuildList();
        const std::string first =
            !options.scene.empty() ? options.scene : engine.scenes().buildList().at(0);
        engine.scenes().loadSceneNow(first);
        if (!options.inputFile.empty()) {
            driver_ = std::make_unique<engine::InputScriptDriver>(std::move(plan.commands),
                                                                  HEADLESS_FRAME);
        }
        if (!options.statsFile.empty()) {
            stats_.open(options.statsFile, std::ios::trunc);
            if (!stats_) {
                throw std::runtime_error("Cannot write the stats file '" + options.statsFile + "'");
            }
        }
        catchStopSignals();
    }

    // The next frame's input and scripts; false when the run ends instead.
    bool update() {
        ++frame_;
        if (options_.maxFrames != 0 && frame_ > options_.maxFrames) {
            return false;
        }
        engine::Engine& engine = *game_.engine;
        engine::Backend& backend = *game_.backend;
        engine::killpoint::atFrame(frame_);
        if (stopRequested() || !backend.pumpEvents(engine.input())) {
            return false;
        }
        if (driver_ && !driver_->beforeFrame(engine, &backend.renderer())) {
            return false;
        }
        if (desktopShortcuts(engine, backend) == Shortcut::Quit) {
            return false;
        }
        if (frame_ == 2) {
            // Once the first frame is on screen: loading the mixer and looking for a sound card
            // would hold it up, or share the processor with it.
            engine.audio().open();
        }
        started_ = Clock::now();
        engine.frame(driver_ ? HEADLESS_FRAME : backend.frameSeconds());
        game_.services->syncBanner();
        updated_ = Clock::now();
        return true;
    }

    // Draws and shows the frame update() made; false when the game asked to quit.
    bool draw() {
        engine::Engine& engine = *game_.engine;
        engine::Backend& backend = *game_.backend;
        engine::Renderer& renderer = backend.renderer();
        if (!GameWiring::drawingSkipped(options_)) {
            renderer.render(engine.scene(), engine.resources());
            backend.present();
            // One picture a frame made ready ahead, so a panel's first frame does not
            // decode it; none after the last frame there will be.
            if (options_.maxFrames == 0 || frame_ < options_.maxFrames) {
                renderer.prepare(engine.scene(), 1);
            }
        }
        const auto drawn = Clock::now();
        if (stats_.is_open()) {
            stats_ << frame_ << ' ' << micros(updated_ - started_) << ' '
                   << micros(drawn - updated_) << ' ' << micros(drawn - started_) << '\n';
        }
        return !engine.device().quitRequested();
    }

    // The run's exit code, once it has ended.
    int finish() {
        int exitCode = 0;
        if (driver_ && !driver_->problems().empty()) {
            exitCode = 3;
        }
        // Timings that never reached their file (a full device) are an error, not silence.
        errno = 0;
        if (stats_.is_open() && (!stats_ || !stats_.flush())) {
            const std::string why =
                "The stats file '" + options_.statsFile + "' could not be written: " +
                (errno != 0 ? engine::systemErrorReason(errno) : "the write failed");
            engine::Log::error(why);
            std::cerr << why << '\n';
            exitCode = 1;
        }
        return exitCode;
    }

private:
    const AppOptions& options_;
    GameWiring& game_;
    std::unique_ptr<engine::InputScriptDriver> driver_;
    std::ofstream stats_;
    long frame_ = 0;
    Clock::time_point started_;
    Clock::time_point updated_;
};

GameRun::GameRun(const AppOptions& options) : options_(options) {}

GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::start(const AppOptions& options, int& exitCode) {
    engine::Log::setTerminalLevel(options.verbose ? engine::LogLevel::Info
                                                  : engine::LogLevel::Warning);
    std::unique_ptr<GameRun> run(new GameRun(options));
    exitCode = 1;
    // Held for the whole run: its sink goes on every way out.
    if (!options.logFile.empty()) {
        run->logFile_.emplace(options.logFile);
        // A file that opens can still refuse every line (a full disk): the first one tells.
        engine::Log::info(std::string("scratchgame ") + SCRATCH_VERSION);
        if (!run->logFile_->isOpen() || !run->logFile_->failure().empty()) {
            std::cerr << "Cannot write the log file '" << options.logFile
                      << "': " << run->logFile_->failure() << '\n';
            return nullptr;
        }
    }
    if (options.seed) {
        engine::Random::seed(*options.seed);
    }
    auto plan = readPlan(options);
    if (!plan) {
        return nullptr;
    }
    engine::Log::info("Assets from " + plan->assets.string());
    try {
        run->game_ = std::make_unique<GameWiring>(run->options_, *plan);
        run->loop_ = std::make_unique<FrameLoop>(run->options_, *plan, *run->game_);
    } catch (const engine::DataFolderInUse& e) {
        engine::Log::error(e.what());
        std::cerr << e.what() << '\n';
        if (!options.headless) {
            engine::showMessageBox("Scratch & Win", e.what());
        }
        return nullptr;
    } catch (const std::exception& e) {
        cannotStart(e);
        return nullptr;
    }
    exitCode = 0;
    return run;
}

void GameRun::cannotStart(const std::exception& e) {
    engine::Log::error(std::string("The game cannot start: ") + e.what());
    std::cerr << "The game cannot start: " << e.what() << '\n';
}

bool GameRun::update() {
    return loop_->update();
}

bool GameRun::draw() {
    return loop_->draw();
}

int GameRun::finish() {
    int exitCode = loop_->finish();
    // A log that stopped taking lines during the run (the disk filled) is an error too.
    if (logFile_ && !logFile_->failure().empty()) {
        std::cerr << "The log file '" << options_.logFile
                  << "' could not be written: " << logFile_->failure() << '\n';
        exitCode = 1;
    }
    return exitCode;
}

engine::Engine& GameRun::engine() {
    return *game_->engine;
}

bool GameRun::typing() {
    return ::typing(*game_->engine);
}

int runApp(const AppOptions& options) {
    int exitCode = 0;
    const auto run = GameRun::start(options, exitCode);
    if (!run) {
        return exitCode;
    }
    try {
        while (run->update() && run->draw()) {
        }
        return run->finish();
    } catch (const std::exception& e) {
        GameRun::cannotStart(e);
        return 1;
    }
}
