#pragma once
// Runs the real game binary headless as a child process: input script in, data folder, log and
// printed output out. What the store and the screenshots hold afterwards is what a player's run
// leaves behind.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace enginetest {

// One argument for /bin/sh, whatever characters it holds.
std::string shellQuoted(std::string_view text);

struct GameRun {
    std::filesystem::path dataDir;
    std::filesystem::path script;
    std::filesystem::path log;
    std::filesystem::path output;              // empty: thrown away
    std::string clock = "2026/12/23 10:00:00"; // empty: the real clock
    std::optional<std::uint64_t> seed;
    std::string scene;          // empty: scene 0
    std::string extraArguments; // appended as they stand
    // Environment settings for this run only (name, value), beside the headless ones.
    std::vector<std::pair<std::string, std::string>> environment;
};

// A whole file's bytes; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// The binary's exit code (3: an input-script target was missing); -1 when it did not exit
// normally.
int runGame(const GameRun& run);

} // namespace enginetest
