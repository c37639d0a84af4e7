// Crash consistency of the player store: the real binary is killed (SIGKILL, by its test-only
// kill point) right after every store write of two days of scripted play and at random frames,
// restarted on what the kill left behind, and the ledger is checked each time.

#include "support/GameBinary.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using enginetest::GameRun;
using enginetest::KillPoint;
using enginetest::KillTrial;

// One run of the game in the play: its clock, and the script a player would follow.
struct Session {
    std::string name;
    std::string clock;
    std::string script;
};

// Day one: consent, name entry (welcome bonus), a Million ticket that wins (seed 3: 25 and a
// bonus 50), sign-in, two friends invited, a wall post. Day two: the daily reward and a
// Half-Million ticket that wins 30.
const std::vector<Session> PLAY{
    {"day one", "2026/12/23 10:00:00",
     "frames 5\ntap ButtonNPAads\ntap InputName\ntype Ann\ntap ButtonConfirm\nframes 5\n"
     "tap ButtonMillion\nwait 2.5\ntap ButtonPlay\nwait 0.6\nscratch Amount*\nwait 1\n"
     "tap ButtonClose\nframes 10\n"
     "tap ButtonGetPoints\ntap ButtonFBLogin\nframes 3\ntap ButtonDialogConfirm\nframes 3\n"
     "tap ButtonInvite\nframes 3\ntap Friend1\ntap Friend3\ntap ButtonDialogConfirm\nframes 3\n"
     "tap ButtonGetPoints\ntap ButtonShare\nframes 3\ntap ButtonDialogConfirm\nframes 10\nquit\n"},
    {"day two", "2026/12/24 09:00:00",
     "frames 10\ntap ButtonHalfMillion\nwait 2.5\ntap ButtonPlay\nwait 0.6\nscratch Amount*\n"
     "wait 1\ntap ButtonClose\nframes 10\nquit\n"},
};

// After a kill the player starts again and, should the welcome panel be up, enters a name.
const std::string RESTART = "frames 5\ntap ButtonNPAads\ntap InputName\ntype Kim\n"
                            "tap ButtonConfirm\nframes 5\nquit\n";

constexpr std::uint64_t SEED = 3;
constexpr int RANDOM_FRAME_KILLS_PER_SESSION = 20;
constexpr int PARALLEL_TRIALS = 4;

// A folder with one trial's data, script and output.
struct Trial {
    Trial(const std::filesystem::path& root, int index, const std::filesystem::path& startData)
        : dir(root / ("trial-" + std::to_string(index))) {
        std::filesystem::create_directories(dir);
        if (std::filesystem::exists(startData)) {
            std::filesystem::copy(startData, dir / "data",
                                  std::filesystem::copy_options::recursive);
        }
    }
    GameRun run(const std::string& clock, const std::string& script, const char* name) const {
        const auto file = dir / (std::string(name) + ".txt");
        std::ofstream(file) << script;
        GameRun game;
        game.dataDir = dir / "data";
        game.script = file;
        game.clock = clock;
        game.seed = SEED;
        return game;
    }
    std::filesystem::path dir;
};

struct PlannedTrial {
    const Session* session;
    std::filesystem::path startData;
    KillPoint point;
    std::string what; // the store write, or the frame
};

TEST(CrashConsistency, EveryKillLeavesTheLedgerWhole) {
    const enginetest::TempDir work;
    std::vector<PlannedTrial> plan;
    std::mt19937 random(20261223);

    // A clean pass through the play lists each session's store writes and frames, and leaves
    // the state every later session starts from.
    std::filesystem::path before = work / "start-empty";
    int index = 0;
    for (const Session& session : PLAY) {
        const Trial clean(work.path(), index++, before);
        GameRun run = clean.run(session.clock, session.script, "clean");
        run.arguments = {"--stats", (clean.dir / "stats").string()};
        const enginetest::KilledRun pass =
            enginetest::runWithKillPoint(run, {KillPoint::Kind::AfterStoreWrite, 0});
        ASSERT_EQ(pass.exitCode, 0) << session.name << ":\n" << pass.output;
        ASSERT_THAT(enginetest::ledgerViolations(run.dataDir), ::testing::IsEmpty());
        for (std::size_t n = 1; n <= pass.storeWrites.size(); ++n) {
            plan.push_back({&session,
                            before,
                            {KillPoint::Kind::AfterStoreWrite, static_cast<long>(n)},
                            pass.storeWrites[n - 1]});
        }
        const std::string stats = enginetest::readWholeFile(clean.dir / "stats");
        const long frames = std::count(stats.begin(), stats.end(), '\n');
        ASSERT_GT(frames, 20);
        std::uniform_int_distribution<long> frame(1, frames);
        for (int i = 0; i < RANDOM_FRAME_KILLS_PER_SESSION; ++i) {
            const long n = frame(random);
            plan.push_back({&session, before, {KillPoint::Kind::AtFrame, n}, "a random frame"});
        }
        before = run.dataDir;
    }
    // The play must reach every kind of posting, or the points above miss some.
    std::string all;
    for (const PlannedTrial& p : plan) {
        all += p.what + "\n";
    }
    for (const char* sql :
         {"insert into settings", "update settings set lastlogindate", "insert into log",
          "update settings set totalamount", "commit", "first-run marker"}) {
        EXPECT_THAT(all, ::testing::HasSubstr(sql));
    }

    std::vector<KillTrial> results(plan.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < PARALLEL_TRIALS; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < plan.size(); i = next++) {
                const PlannedTrial& p = plan[i];
                const Trial trial(work.path(), static_cast<int>(100 + i), p.startData);
                results[i] = enginetest::killRestartAndCheck(
                    trial.run(p.session->clock, p.session->script, "play"), p.point,
                    trial.run(p.session->clock, RESTART, "restart"));
            }
        });
    }
    for (std::thread& t : workers) {
        t.join();
    }

    int kills = 0;
    int writePoints = 0;
    int violations = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedTrial& p = plan[i];
        const KillTrial& r = results[i];
        kills += r.killed ? 1 : 0;
        writePoints += p.point.kind == KillPoint::Kind::AfterStoreWrite ? 1 : 0;
        violations += static_cast<int>(r.violations.size());
        const std::string where =
            p.session->name + ", killed " + enginetest::describe(p.point) + " (" + p.what + ")";
        if (p.point.kind == KillPoint::Kind::AfterStoreWrite) {
            EXPECT_TRUE(r.killed) << where << ": the kill point was not reached";
        }
        EXPECT_THAT(r.violations, ::testing::IsEmpty()) << where;
    }
    std::cout << "crash consistency: " << kills << " kills, " << writePoints
              << " store-write points and " << plan.size() - writePoints << " frame points, "
              << violations << " violations\n";
}

} // namespace
