#pragma once
// The real game binary, headless, on a work folder of its own: a data folder, an input script
// and a log. Runs are plain child processes, so what the player store and the screenshots hold
// afterwards is what a player's run leaves behind.

#include "support/GameBinary.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace enginetest {

// The clock every run starts from, so dates in the store are known.
inline constexpr std::string_view START_CLOCK = "2026/12/23 10:00:00";
inline constexpr std::string_view START_DATE = "2026/12/23";

// Where tests keep screenshots worth a look after the run: beside the binary in the build
// folder, never in the source tree.
inline std::filesystem::path keptScreenshotsDir() {
    const auto dir = std::filesystem::path(SCRATCH_BINARY).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

class HeadlessGame {
public:
    struct Options {
        std::optional<std::uint64_t> seed{};
        std::string scene{};                  // empty: scene 0, the home scene
        std::vector<std::string> arguments{}; // more of the binary's options
    };

    // Runs the input script to its end; returns the binary's exit code (3: a tap or scratch
    // target was missing), 128 + the signal when one ended it, -1 when it could not start.
    int run(std::string_view script) const { return run(script, Options{}); }
    int run(std::string_view script, const Options& options) const {
        work_.write("script.txt", script);
        GameRun game;
        game.dataDir = dataDir();
        game.script = work_ / "script.txt";
        game.log = logFile();
        game.output = work_ / "output.txt";
        game.clock = std::string(START_CLOCK);
        game.seed = options.seed;
        game.scene = options.scene;
        game.arguments = options.arguments;
        return runGame(game);
    }
    // Missing until a run (or writeData) makes it, as on a player's first start.
    std::filesystem::path dataDir() const { return work_ / "data"; }
    std::filesystem::path dbFile() const { return dataDir() / "scratch.db"; }
    std::filesystem::path logFile() const { return work_ / "log.txt"; }
    // A file in the work folder, gone with it (screenshots that need no keeping).
    std::filesystem::path file(std::string_view name) const { return work_ / name; }
    const std::filesystem::path& workDir() const { return work_.path(); }

    // Leaves a file in the data folder before a run, as an earlier session or a fault would.
    void writeData(std::string_view name, std::string_view bytes) const {
        work_.write("data/" + std::string(name), bytes);
    }
    std::string readData(std::string_view name) const {
        return work_.read("data/" + std::string(name));
    }

    // The debug log and what the binary printed, for failure messages.
    std::string log() const { return work_.read("log.txt"); }
    std::string output() const { return work_.read("output.txt"); }

private:
    TempDir work_;
};

} // namespace enginetest
