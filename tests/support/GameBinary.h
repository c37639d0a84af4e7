#pragma once
// Runs the real game binary headless as a child process: input script in, data folder, log and
// printed output out. What the store and the screenshots hold afterwards is what a player's run
// leaves behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

struct GameRun {
    std::filesystem::path dataDir;
    std::filesystem::path script;
    std::filesystem::path log;
    std::filesystem::path output;              // empty: thrown away
    std::string clock = "2026/12/23 10:00:00"; // empty: the real clock
    std::optional<std::uint64_t> seed;
    std::string scene;                  // empty: scene 0
    std::vector<std::string> arguments; // appended as they stand, one argument each
    // Environment settings for this run only (name, value), beside the headless ones.
    std::vector<std::pair<std::string, std::string>> environment;
};

// A whole file's bytes; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// The environment every headless child runs in: no window, no sound device.
std::vector<std::pair<std::string, std::string>> headlessEnvironment();

// The binary's exit code (3: an input-script target was missing; 128 + the signal when one
// ended it); -1 when it could not be started.
int runGame(const GameRun& run);

} // namespace enginetest
