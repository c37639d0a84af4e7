#pragma once
// Crash-consistency trials on the real binary: run the headless game with a kill point (the
// game's own test-only SIGKILL, see platform/device/KillPoint.h), restart it on the same data
// folder and check that the player store still holds together.
//
// Typical use:
//   const auto writes = storeWritesOf(run);            // the points a clean run offers
//   for (long n = 1; n <= long(writes.size()); ++n) {
//       const KillTrial t = killRestartAndCheck(run, {KillPoint::Kind::AfterStoreWrite, n},
//                                               restart, {myExtraCheck});
//       EXPECT_TRUE(t.killed); EXPECT_THAT(t.violations, IsEmpty()) << describe(t.point);
//   }
// run and restart name the same data folder; each trial needs a data folder of its own (copy a
// prepared one in first when a trial starts from an earlier state). Trial runs draw no frames
// (SCRATCH_KILL_TRIAL_NO_DRAWING): screenshots in their scripts come out blank.

#include "support/GameBinary.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {

struct KillPoint {
    enum class Kind {
        AfterStoreWrite, // right after the game's nth store write (statement, commit, marker)
        AtFrame,         // at the start of the game's nth frame
    };
    Kind kind = Kind::AfterStoreWrite;
    long n = 0; // from 1; AfterStoreWrite with 0 kills nothing and only traces the writes
};

// "after store write 7" or "at frame 120", for failure messages.
std::string describe(const KillPoint& point);

struct KilledRun {
    bool killed = false;                  // the game ended at the kill point
    int exitCode = 0;                     // runGame's code (137 when killed)
    std::vector<std::string> storeWrites; // what each traced store write was, in order
    std::string output;                   // everything the game printed
};

// Runs the game once with the kill point set. The game's output goes to run.output, or to a
// file beside run.script when that is empty.
KilledRun runWithKillPoint(GameRun run, const KillPoint& point);

// The store writes a whole run makes when nothing kills it: one kill point for each.
std::vector<std::string> storeWritesOf(const GameRun& run);

// A check of a store after a trial: one sentence for every fault found, none when it holds.
using StoreCheck = std::function<std::vector<std::string>(const std::filesystem::path& dataDir)>;

// The ledger's invariants on dataDir/"scratch.db": integrity_check is ok; at most one settings
// row; one welcome-bonus row for each settings row; the balance (0 without a settings row) is an
// integer equal to sum(amountp) - sum(amountn); no negative balance. A missing file holds them.
std::vector<std::string> ledgerViolations(const std::filesystem::path& dataDir);

struct KillTrial {
    KillPoint point;
    bool killed = false;
    std::vector<std::string> violations; // empty: the store held
};

// Kills run at point, restarts the game with restart (exit 0, or 3 for script targets a
// restarted game no longer shows, are fine; anything else is a violation), then checks
// ledgerViolations and every extra check on run.dataDir.
KillTrial killRestartAndCheck(const GameRun& run, const KillPoint& point, const GameRun& restart,
                              const std::vector<StoreCheck>& extraChecks = {});

} // namespace enginetest
