// The README's input-script example, run as it stands (only the binary and the data folder are
// swapped for this build's and a temp folder), so the documented commands keep working.

#include "player/StoreQueries.h"
#include "support/GameBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

using enginetest::shellQuoted;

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

    enginetest::TempDir dir;
    runGame = replaced(runGame, "build/release/scratchgame", shellQuoted(SCRATCH_BINARY));
    runGame = replaced(runGame, "/tmp/d", shellQuoted((dir / "d").string()));
    const std::string command = "cd " + shellQuoted(dir.path().string()) + " &&" + makeScript +
                                " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0" +
                                runGame + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << dir.read("out.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "home.png"));
    EXPECT_EQ(inspect::strings(dir / "d/scratch.db", "SELECT user FROM settings"),
              std::vector<std::string>{"Ann"});
}

} // namespace
