// One run of the game in this process: every way out of it, the early errors among them, takes
// the --log file's sink out of the log, so no later line writes through a file that is gone.

#include "app/App.h"

#include "support/TempDir.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using enginetest::TempDir;

TEST(RunAppTest, EveryEarlyErrorLeavesTheLogAsItFoundIt) {
    const struct {
        const char* name;
        std::function<void(AppOptions&, const TempDir&)> spoil;
    } cases[] = {
        {"bad clock", [](AppOptions& o, const TempDir&) { o.clock = "yesterday"; }},
        {"unreadable input script",
         [](AppOptions& o, const TempDir& dir) { o.inputFile = (dir / "missing.txt").string(); }},
        {"malformed input script",
         [](AppOptions& o, const TempDir& dir) {
             dir.write("s.txt", "wobble 3\n");
             o.inputFile = (dir / "s.txt").string();
         }},
        {"data folder that is a file",
         [](AppOptions& o, const TempDir& dir) {
             dir.write("taken", "x");
             o.dataDir = (dir / "taken").string();
         }},
        {"assets folder without scenes",
         [](AppOptions& o, const TempDir& dir) { o.assetsDir = (dir / "empty").string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        AppOptions options;
        options.headless = true;
        options.dataDir = (dir / "data").string();
        options.logFile = (dir / "game.log").string();
        c.spoil(options, dir);
        const std::size_t sinks = engine::Log::sinkCount();
        EXPECT_EQ(runApp(options), 1);
        EXPECT_EQ(engine::Log::sinkCount(), sinks);
        engine::Log::info("a line after the run");
        EXPECT_EQ(dir.read("game.log").find("a line after the run"), std::string::npos);
    }
}

} // namespace
