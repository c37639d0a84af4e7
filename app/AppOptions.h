#pragma once
// What a run was asked to do, from the command line.

#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    std::string dataDir;   // empty: the system's per-user data folder
    std::string assetsDir; // empty: next to the binary, the install, then the source tree
    std::string inputFile; // the input script of a self-driving run
    std::optional<std::uint64_t> seed;
    std::string clock; // "yyyy/MM/dd HH:mm:ss": a fixed start for the local clock
    std::string statsFile;
    std::string logFile;   // every line of the debug log goes here too
    bool verbose = false;  // the debug lines on the terminal, not only warnings and errors
    std::string scene;     // start in this scene instead of scene 0
    long maxFrames = 0;    // 0: no limit
    bool noBanner = false; // the advertising package has no banner to offer
    float scale = 1.0f;    // headless: output pixels per screen unit (2 draws as a HiDPI screen)
};
