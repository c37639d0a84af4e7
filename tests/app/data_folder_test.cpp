// A data folder the game cannot use ends the start with the reason and exit code 1, before a
// window opens or anything is written.

#include "support/GameBinary.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
