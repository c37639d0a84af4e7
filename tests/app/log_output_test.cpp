// Where the game's log lines go: the debug lines to the --log file (and the terminal only with
// --verbose), warnings and errors to the terminal always.

#include "support/GameBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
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

namespace {

// What cannot be done is said plainly and ends the run with 1: a log or stats file on a full
// disk (/dev/full takes the open and refuses every write) and a touch ID below 0 in a script.
TEST(PlainFailures, WhatCannotBeDoneIsSaidPlainlyAndEndsWithOne) {
    struct Case {
        const char* label;
        std::string script;
        std::vector<std::string> arguments;
        std::string said;
        std::string notSaid;
    };
    const Case cases[] = {
        {"log file on a full disk",
         "frames 3\nquit\n",
         {"--log", "/dev/full"},
         "Cannot write the log file '/dev/full': the disk is full",
         ""},
        {"stats file on a full disk",
         "frames 3\nquit\n",
         {"--stats", "/dev/full"},
         "The stats file '/dev/full' could not be written: the disk is full",
         ""},
        {"negative touch ID",
         "frames 2\ntouch down -1 10 10\nframes 1\nquit\n",
         {},
         "input script line 2: a touch ID is a whole number from 0, not -1",
         "a negative duration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!std::filesystem::exists("/dev/full") && c.arguments.size() == 2) {
            continue;
        }
        TempDir dir;
        dir.write("s.txt", c.script);
        GameRun run;
        run.dataDir = dir / "data";
        run.script = dir / "s.txt";
        run.output = dir / "terminal.txt";
        run.arguments = c.arguments;
        EXPECT_EQ(enginetest::runGame(run), 1);
        const std::string terminal = readWholeFile(run.output);
        EXPECT_TRUE(has(terminal, c.said)) << terminal;
        if (!c.notSaid.empty()) {
            EXPECT_FALSE(has(terminal, c.notSaid)) << terminal;
        }
    }
}

} // namespace
