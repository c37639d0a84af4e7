// Command line of the game. Players start it without options; the options drive it for tests
// and bug reports.

#include "app/App.h"
#include "platform/device/SdlLibrary.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The decode pool, the sound device and the store's saver are threads of their own: glibc
    // would give each its own heap, megabytes apart, for a few small allocations.
    mallopt(M_ARENA_MAX, 2);
    // The mmap threshold stays glibc's own. Fixed low, it gave the window's GL driver fresh
    // mappings for its per-frame buffers every frame (a sixth of the window's CPU), and the peak
    // was no lower.
#endif
    CLI::App cli{"Scratch & Win: scratch tickets for points"};
    cli.set_version_flag("--version", std::string("scratchgame ") + SCRATCH_VERSION);
    AppOptions options;
    std::string seedText;
    cli.add_flag("--headless", options.headless,
                 "Run without a window: software rendering, no sound");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the player's data (default: the per-user folder)");
    cli.add_option("--assets", options.assetsDir, "Folder of the game's assets");
    cli.add_option("--input", options.inputFile, "Input script to play (see README)")
        ->check(CLI::ExistingFile);
    auto* seedOption =
        cli.add_option("--seed", seedText, "Seed for the random draws, 0 to 18446744073709551615");
    cli.add_option("--clock", options.clock,
                   "Fixed start of the local clock, \"yyyy/MM/dd HH:mm:ss\"");
    cli.add_option("--stats", options.statsFile,
                   "Write frame timings: frame, script us, render us, total us");
    cli.add_option("--log", options.logFile, "Write the whole debug log to this file");
    cli.add_flag("--verbose", options.verbose,
                 "Show the debug log on the terminal, not only warnings and errors");
    cli.add_option("--scene", options.scene, "Start in this scene instead of scene 0");
    cli.add_option("--frames", options.maxFrames, "Stop after this many frames");
    cli.add_flag("--no-banner", options.noBanner, "The advertising package offers no banner");
    cli.add_option("--scale", options.scale,
                   "With --headless: draw at this many pixels per screen unit, 2 as a HiDPI "
                   "screen does (screenshots come out that much larger; taps stay in screen units)")
        ->check(CLI::Range(0.5f, 4.0f));
    CLI11_PARSE(cli, argc, argv);
    if (seedOption->count() > 0) {
        // Digits only and in range: "-1" or 2^64 must not wrap round into some other seed.
        std::uint64_t seed = 0;
        const char* end = seedText.data() + seedText.size();
        const auto [at, error] = std::from_chars(seedText.data(), end, seed);
        if (seedText.empty() || seedText.front() == '-' || error != std::errc() || at != end) {
            std::cerr << "--seed wants a whole number from 0 to 18446744073709551615, not '"
                      << seedText << "'\n";
            return 1;
        }
        options.seed = seed;
    }
    const engine::SdlLibrary sdl;
    if (!sdl.ready()) {
        return 1;
    }
    return runApp(options);
}
