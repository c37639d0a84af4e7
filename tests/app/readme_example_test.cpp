// The README's input-script example, run as it stands (only the binary and the data folder are
// swapped for this build's and a temp folder), so the documented commands keep working.

#include "player/StoreQueries.h"
#include "support/GameBinary.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(ReadmeExampleTest, TheInputScriptExampleRunsAsWritten) {
    std::istringstream readme(
        enginetest::readWholeFile(std::filesystem::path(SCRATCH_SOURCE_DIR) / "README.md"));
    std::string line;
    std::string makeScript;
    std::string runGame;
    while (std::getline(readme, line)) {
        if (line.starts_with("    printf '") && line.find("> s.txt") != std::string::npos) {
            makeScript = line;
            std::getline(readme, runGame);
            break;
        }
    }
    ASSERT_FALSE(makeScript.empty()) << "no example in the README";
    ASSERT_TRUE(runGame.starts_with("    build/release/scratchgame ")) << runGame;

    // The README's lines are shell; the swapped-in paths reach them as variables, never
    // spliced into the text.
    enginetest::TempDir dir;
    runGame = replaced(runGame, "build/release/scratchgame", "\"$SCRATCH_BINARY\"");
    runGame = replaced(runGame, "/tmp/d", "\"$DATA_DIR\"");
    auto environment = enginetest::headlessEnvironment();
    environment.emplace_back("SCRATCH_BINARY", SCRATCH_BINARY);
    environment.emplace_back("DATA_DIR", (dir / "d").string());
    const auto run = enginetest::runProcess({.program = "bash",
                                             .arguments = {"-c", makeScript + " &&" + runGame},
                                             .environment = environment,
                                             .workingDir = dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "home.png"));
    EXPECT_EQ(inspect::strings(dir / "d/scratch.db", "SELECT user FROM settings"),
              std::vector<std::string>{"Ann"});
}

} // namespace
