// Two copies of the game on one data folder: the real binary twice, started together. Each
// would post balances from its own memory and lose the other's points; one game at a time holds
// the folder, and the second start says so and ends.

#include "platform/device/GameLock.h"
#include "support/GameBinary.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

using enginetest::GameRun;

const std::string CLOCK = "2026/12/23 10:00:00";
const std::string IN_USE = "The game is already running with the data folder";

// A returning player with points for a few tickets and the advertising choice made.
std::filesystem::path preparedPlayer(const enginetest::TempDir& work) {
    const auto data = work / "prepared";
    const auto script = work / "prepare.txt";
    std::ofstream(script) << "frames 5\ntap ButtonNPAads\ntap InputName\ntype Ann\n"
                             "tap ButtonConfirm\nframes 5\nquit\n";
    GameRun run;
    run.dataDir = data;
    run.script = script;
    run.clock = CLOCK;
    run.output = work / "prepare-output.txt";
    if (enginetest::runGame(run) != 0) {
        throw std::runtime_error("the player could not be prepared: " +
                                 enginetest::readWholeFile(run.output));
    }
    return data;
}

// Buys and settles two Million tickets, as the report's two copies did. A lost ticket goes home
// by itself and has no win panel to close: such a run ends with 3 (a target not there).
const char* TWO_TICKETS = "frames 5\n"
                          "tap ButtonMillion\nwait 2.5\ntap ButtonPlay\nwait 0.6\n"
                          "scratch Amount*\nwait 1\ntap ButtonClose\nframes 10\n"
                          "tap ButtonMillion\nwait 2.5\ntap ButtonPlay\nwait 0.6\n"
                          "scratch Amount*\nwait 1\ntap ButtonClose\nframes 10\nquit\n";

bool played(int exitCode) {
    return exitCode == 0 || exitCode == 3;
}

// `lag` seconds of game time before the first ticket, so that two copies' postings interleave.
GameRun copyOfTheGame(const std::filesystem::path& dir, const std::filesystem::path& data,
                      const std::string& name, std::uint64_t seed, float lag = 0.0f) {
    const auto script = dir / (name + ".txt");
    std::ofstream(script) << "wait " << lag << "\n" << TWO_TICKETS;
    GameRun run;
    run.dataDir = data;
    run.script = script;
    run.clock = CLOCK;
    run.seed = seed;
    run.output = dir / (name + "-output.txt");
    // The store is what is looked at, not the screen.
    run.environment = {{"SCRATCH_KILL_TRIAL_NO_DRAWING", "1"}};
    return run;
}

// What the store's files hold: the file and its write-ahead log, where postings land first.
std::string storeFiles(const std::filesystem::path& data) {
    std::string bytes = enginetest::readWholeFile(data / "scratch.db");
    if (std::filesystem::exists(data / "scratch.db-wal")) {
        bytes += enginetest::readWholeFile(data / "scratch.db-wal");
    }
    return bytes;
}

TEST(TwoCopies, AStartOnADataFolderInUseSaysSoAndEndsWithoutTouchingIt) {
    const enginetest::TempDir work;
    const auto data = preparedPlayer(work);
    const std::string before = storeFiles(data);
    {
        // Held as a running game holds it.
        const engine::GameLock running(data);
        const GameRun second = copyOfTheGame(work.path(), data, "second", 2);
        EXPECT_EQ(enginetest::runGame(second), 1);
        EXPECT_THAT(enginetest::readWholeFile(second.output),
                    ::testing::HasSubstr(IN_USE + " '" + data.string() + "'"));
        EXPECT_EQ(storeFiles(data), before);
        // Within one process too, a second hold of the same folder is refused.
        EXPECT_THROW(engine::GameLock{data}, engine::DataFolderInUse);
    }
    // Once the folder is free again the game plays on it.
    const GameRun later = copyOfTheGame(work.path(), data, "later", 3);
    EXPECT_TRUE(played(enginetest::runGame(later))) << enginetest::readWholeFile(later.output);
    EXPECT_NE(storeFiles(data), before);
    EXPECT_THAT(enginetest::ledgerViolations(data), ::testing::IsEmpty());
}

// Started together, again and again: whichever copy gets the folder plays, the other one says
// so, and the ledger always adds up. Split in segments so the suite runs them side by side.
class TwoCopiesTogether : public ::testing::TestWithParam<int> {};

constexpr int PAIRS_PER_SEGMENT = 8;

TEST_P(TwoCopiesTogether, OneOfThemPlaysAndTheLedgerHolds) {
    const enginetest::TempDir work;
    const auto prepared = preparedPlayer(work);
    int refused = 0;
    for (int pair = 0; pair < PAIRS_PER_SEGMENT; ++pair) {
        const auto dir = work / ("pair-" + std::to_string(pair));
        std::filesystem::create_directories(dir);
        const auto data = dir / "data";
        std::filesystem::copy(prepared, data, std::filesystem::copy_options::recursive);
        const std::uint64_t seed = static_cast<std::uint64_t>(GetParam() * 100 + pair * 2);
        const GameRun a = copyOfTheGame(dir, data, "a", seed);
        const GameRun b =
            copyOfTheGame(dir, data, "b", seed + 1, 0.5f * static_cast<float>(pair % 4));
        int exitA = -1;
        int exitB = -1;
        std::thread first([&] { exitA = enginetest::runGame(a); });
        std::thread second([&] { exitB = enginetest::runGame(b); });
        first.join();
        second.join();

        SCOPED_TRACE("pair " + std::to_string(pair));
        refused += (played(exitA) ? 0 : 1) + (played(exitB) ? 0 : 1);
        const std::string outA = enginetest::readWholeFile(a.output);
        const std::string outB = enginetest::readWholeFile(b.output);
        EXPECT_TRUE(played(exitA) || played(exitB)) << outA << "\n---\n" << outB;
        for (const auto& [code, output] : {std::pair{exitA, outA}, std::pair{exitB, outB}}) {
            if (!played(code)) {
                EXPECT_EQ(code, 1) << output;
                EXPECT_THAT(output, ::testing::HasSubstr(IN_USE));
            }
        }
        EXPECT_THAT(enginetest::ledgerViolations(data), ::testing::IsEmpty());
    }
    std::cout << "two copies: " << PAIRS_PER_SEGMENT << " pairs started together, " << refused
              << " second starts refused\n";
}

INSTANTIATE_TEST_SUITE_P(Segments, TwoCopiesTogether, ::testing::Range(0, 4));

} // namespace
