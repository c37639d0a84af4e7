// Smaller start-up faults of the real binary, one table: what it is given, how it ends, what it
// says.

#include "support/GameBinary.h"
#include "support/LinkedAssets.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The game's assets with an empty build list.
std::filesystem::path assetsWithEmptyBuildList(const enginetest::TempDir& work) {
    // The listed file is removed before the new one is written, because if the copy holds links,
    // writing through one would change the file it points to instead of this copy.
    const auto copy = enginetest::linkedAssets(work / "assets");
    std::filesystem::remove(copy / "Scenes" / "BuildList.json");
    work.write("assets/Scenes/BuildList.json", "[]\n");
    return copy;
}

TEST(CommandLine, StartUpFaultsAreRefusedWithTheReason) {
    const enginetest::TempDir work;
    // The three bytes of the UTF-8 byte-order mark, put in front of a script's first command.
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* label;
        std::string script;
        std::vector<std::string> arguments;
        int exitCode;
        std::string says; // empty: nothing asked of the output
    };
    // The seed rows sit on both sides of the limit: 18446744073709551615, which is 2^64 - 1, runs
    // and exits 0, while one more is refused with 1. Opening /dev/full succeeds but each write to
    // it fails for lack of space, so those rows exercise the write error rather than a bad path. A
    // failed stats file ends with 1, a failed screenshot with 3.
    const Case cases[] = {
        {"seed -1",
         "quit\n",
         {"--seed", "-1"},
         1,
         "--seed wants a whole number from 0 to 18446744073709551615, not '-1'"},
        {"seed 2^64",
         "quit\n",
         {"--seed", "18446744073709551616"},
         1,
         "--seed wants a whole number from 0 to 18446744073709551615"},
        {"seed with a tail", "quit\n", {"--seed", "12x"}, 1, "--seed wants a whole number"},
        {"largest seed", "frames 2\nquit\n", {"--seed", "18446744073709551615"}, 0, ""},
        {"stats to a full device",
         "frames 3\nquit\n",
         {"--stats", "/dev/full"},
         1,
         "The stats file '/dev/full' could not be written"},
        {"screenshot to a full device",
         "frames 3\nscreenshot /dev/full\nquit\n",
         {},
         3,
         "screenshot '/dev/full' was not written"},
        {"byte-order mark and CRLF", bom + "frames 2\r\n# a comment\r\nquit\r\n", {}, 0, ""},
        {"empty build list",
         "quit\n",
         {"--assets", assetsWithEmptyBuildList(work).string()},
         1,
         "The game cannot start: "},
    };
    // The cases share one work folder and one data folder, so each run after the first may start
    // on data an earlier one left; only the script is rewritten each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        work.write("script.txt", c.script);
        enginetest::GameRun run;
        run.dataDir = work / "data";
        run.script = work / "script.txt";
        run.output = work / "output.txt";
        run.arguments = c.arguments;
        EXPECT_EQ(enginetest::runGame(run), c.exitCode);
        const std::string output = enginetest::readWholeFile(run.output);
        // An empty `says` is found in any text, so the rows that expect success pass here whatever
        // they print.
        EXPECT_THAT(output, HasSubstr(c.says));
        // This row needs a second phrase, found by its label, so a renamed label must be changed
        // here too.
        if (std::string(c.label) == "empty build list") {
            EXPECT_THAT(output, HasSubstr("lists no scenes"));
        }
    }
}

// SIGTERM and SIGINT end a run as closing the window does: exit 0, every frame's timings and
// the log written out, the store closed whole.
TEST(CommandLine, StopSignalsEndTheRunAsTheWindowsCloseDoes) {
    for (const char* setting : {"SCRATCH_SIGTERM_AT_FRAME", "SCRATCH_SIGINT_AT_FRAME"}) {
        SCOPED_TRACE(setting);
        const enginetest::TempDir work;
        // Far more frames than the signal's 40, so the script's own quit cannot be what ends the
        // run.
        work.write("script.txt", "frames 100000\nquit\n");
        enginetest::GameRun run;
        run.dataDir = work / "data";
        run.script = work / "script.txt";
        run.output = work / "output.txt";
        run.log = work / "log.txt";
        run.arguments = {"--stats", (work / "stats.txt").string()};
        run.environment = {{setting, "40"}};
        EXPECT_EQ(enginetest::runGame(run), 0) << enginetest::readWholeFile(run.output);
        const std::string stats = enginetest::readWholeFile(work / "stats.txt");
        // With the signal set for frame 40, the stats hold the 39 frames before it, one line each.
        // The check for a final newline catches a cut-off last line, which the count alone would
        // miss.
        EXPECT_EQ(std::count(stats.begin(), stats.end(), '\n'), 39);
        EXPECT_TRUE(stats.ends_with("\n"));
        EXPECT_THAT(enginetest::readWholeFile(run.log), HasSubstr("Create schema : "));
        EXPECT_TRUE(std::filesystem::exists(work / "data" / "scratch.db"));
        // SQLite's rollback journal lies beside the database while a write transaction is open, so
        // one left behind would mean a transaction was not finished.
        EXPECT_FALSE(std::filesystem::exists(work / "data" / "scratch.db-journal"));
    }
}

} // namespace
