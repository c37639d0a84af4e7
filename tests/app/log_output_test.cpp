// Where the game's log lines go: the debug lines to the --log file (and the terminal only with
// --verbose), warnings and errors to the terminal always.

#include "support/GameBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::GameRun;
using enginetest::readWholeFile;
using enginetest::TempDir;

bool has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

// A first start (the first-run check logs "True") whose script names an object that is not there.
GameRun firstStart(const TempDir& dir, std::vector<std::string> arguments) {
    dir.write("s.txt", "frames 3\ntap NoSuchButton\nquit\n");
    GameRun run;
    run.dataDir = dir / "data";
    run.script = dir / "s.txt";
    run.log = dir / "game.log";
    run.output = dir / "terminal.txt";
    run.arguments = std::move(arguments);
    return run;
}

TEST(LogOutputTest, TheTerminalGetsErrorsButNotTheDebugLinesWhichGoToTheLogFile) {
    TempDir dir;
    const GameRun run = firstStart(dir, {});
    ASSERT_EQ(enginetest::runGame(run), 3);
    const std::string terminal = readWholeFile(run.output);
    const std::string log = readWholeFile(run.log);
    EXPECT_TRUE(has(terminal, "no active object 'NoSuchButton'")) << terminal;
    EXPECT_FALSE(has(terminal, "Assets from")) << terminal;
    EXPECT_FALSE(has(terminal, "True")) << terminal;
    EXPECT_TRUE(has(log, "Assets from")) << log;
    EXPECT_TRUE(has(log, "\nTrue\n")) << log;
    EXPECT_TRUE(has(log, "no active object 'NoSuchButton'")) << log;
}

TEST(LogOutputTest, VerboseShowsTheDebugLinesOnTheTerminal) {
    TempDir dir;
    const GameRun run = firstStart(dir, {"--verbose"});
    ASSERT_EQ(enginetest::runGame(run), 3);
    const std::string terminal = readWholeFile(run.output);
    EXPECT_TRUE(has(terminal, "Assets from")) << terminal;
    EXPECT_TRUE(has(terminal, "True")) << terminal;
    EXPECT_TRUE(has(terminal, "no active object 'NoSuchButton'")) << terminal;
}

} // namespace
