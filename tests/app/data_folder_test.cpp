// A data folder the game cannot use ends the start with the reason and exit code 1, before a
// window opens or anything is written. Without --data-dir the game keeps its data where the
// desktop's rules say.

#include "support/GameBinary.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Each case runs a valid two-frame script, which leaves the data folder as the reason for exit
// code 1.
TEST(DataFolder, OneThatCannotBeCreatedOrWrittenIsAStartUpError) {
    const enginetest::TempDir work;
    work.write("plain-file", "not a folder");
    work.write("script.txt", "frames 2\nquit\n");
    struct Case {
        const char* label;
        std::filesystem::path dataDir;
        const char* reason;
    };
    // One path needs a folder inside a plain file, the other is the plain file itself; both must
    // give the same reason.
    const Case cases[] = {
        {"below a file", work / "plain-file" / "data", "cannot be created"},
        {"a file", work / "plain-file", "cannot be created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        enginetest::GameRun run;
        run.dataDir = c.dataDir;
        run.script = work / "script.txt";
        run.output = work / "output.txt";
        EXPECT_EQ(enginetest::runGame(run), 1);
        const std::string output = enginetest::readWholeFile(run.output);
        EXPECT_THAT(output, HasSubstr("The game cannot start: The data folder '" +
                                      c.dataDir.string() + "' " + c.reason));
        // The file must keep its text, which shows the game did not replace it to make room for a
        // folder, and the next case relies on it still being there.
        EXPECT_EQ(enginetest::readWholeFile(work / "plain-file"), "not a folder");
    }
}

// The real binary, started the way a desktop starts it (no --data-dir), with XDG_DATA_HOME
// set to what the case gives: empty and relative values count as unset.
TEST(DataFolder, WithoutADataDirTheStoreLiesInTheXdgDataFolder) {
    const enginetest::TempDir work;
    work.write("script.txt", "frames 5\ntap ButtonRelevantAds\ntap InputName\ntype Ann\n"
                             "tap ButtonConfirm\nframes 5\nquit\n");
    const std::filesystem::path home = work / "home";
    std::filesystem::create_directories(work / "cwd");
    struct Case {
        const char* label;
        std::string xdgDataHome;
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {"empty", "", home / ".local/share"},
        {"relative", "rel/share", home / ".local/share"},
        {"absolute", (work / "xdg").string(), work / "xdg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(work / "xdg");
        std::vector<std::pair<std::string, std::string>> environment =
            enginetest::headlessEnvironment();
        environment.insert(environment.end(),
                           {{"HOME", home.string()}, {"XDG_DATA_HOME", c.xdgDataHome}});
        const auto played = enginetest::runProcess(
            {.program = SCRATCH_BINARY,
             .arguments = {"--headless", "--input", (work / "script.txt").string()},
             .environment = environment,
             .workingDir = work / "cwd"});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        EXPECT_TRUE(std::filesystem::is_regular_file(c.folder / "Fizzgrove/ScratchGame/scratch.db"))
            << played.output;
        EXPECT_TRUE(std::filesystem::is_empty(work / "cwd")) << "nothing beside a relative value";
    }
}

} // namespace
