// A paid ticket is never lost: the real binary is killed (SIGKILL, by its test-only kill points)
// right after the purchase, before and after the draw is decided, mid-scratch and right before
// and after the settlement's posting; the next start offers the ticket, the resumed ticket keeps
// its cells and pays what its draw decided exactly once, and the ledger holds.

#include "support/GameBinary.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"

#include "player/StoreQueries.h"
#include "player/TicketInPlayCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using enginetest::GameRun;
using enginetest::KillPoint;

// Both halves of the draw win with this seed, so the clean play must end with 500 - 25 + 75 = 550
// points.
constexpr std::uint64_t SEED = 3; // the Million ticket wins 25 and a bonus 50
// Frame kills land at frames 24, 48, 72 and so on. A smaller stride hits more moments but adds a
// trial, with two game runs, for each one.
constexpr int FRAME_STRIDE = 24;
constexpr int PARALLEL_TRIALS = 4;
constexpr long long WELCOME_BALANCE = 500;
constexpr long long PRICE = 25;

// Stops before any purchase, so the store it leaves holds a named player and no ticket.
const std::string NAME_ENTRY =
    "frames 5\ntap ButtonNPAads\ntap InputName\ntype Ann\ntap ButtonConfirm\nframes 5\nquit\n";
// The cells are scratched in three steps with waits between them, so that frame kills can find the
// ticket partly uncovered. The closing tap needs the win panel, which this seed's winning draw
// brings up.
const std::string PLAY = "frames 5\ntap ButtonMillion\nwait 2.5\ntap ButtonPlay\nwait 0.6\n"
                         "scratch Amount1*\nwait 0.6\nscratch Amount2*\nwait 0.6\n"
                         "scratch Amount*\nwait 1\ntap ButtonClose\nframes 10\nquit\n";
// What a player does on the next start, by what the kill left (RESUME TICKET once the greeting's
// toast has gone from over it).
const std::string NOTHING_TO_RESUME = "frames 5\nquit\n";
// A ticket whose main draw is stored goes straight back to scratching, so this script has no
// ButtonPlay, unlike the one for an undrawn ticket.
const std::string RESUME_DRAWN =
    "frames 5\nwait 3.5\ntap ButtonResume\nwait 0.5\nscratch Amount*\nwait 1\nframes 5\nquit\n";
const std::string RESUME_UNDRAWN =
    "frames 5\nwait 3.5\ntap ButtonResume\nwait 2.5\ntap "
    "ButtonPlay\nwait 0.6\nscratch Amount*\nwait 1\nframes 5\nquit\n";

// The ticket row as a line, or empty without one.
std::string ticketRow(const std::filesystem::path& dataDir) {
    // In SQL, joining a null to text makes the whole result null, hence the coalesce to '-' on
    // each column that may be unset. A ticket with nothing drawn reads "0|-|-|-|-|0". The
    // scratches themselves are reduced to a 0 or 1 flag.
    const auto rows =
        inspect::strings(dataDir / "scratch.db",
                         "select settled || '|' || coalesce(amountwon, '-') || '|' || "
                         "coalesce(amountwonbonus, '-') || '|' || coalesce(cells, '-') || '|' || "
                         "coalesce(bonuscell, '-') || '|' || (uncovered is not null) from ticket");
    return rows.empty() ? std::string() : rows.front();
}
long long number(const std::filesystem::path& dataDir, const std::string& sql) {
    return inspect::number(dataDir / "scratch.db", sql);
}
// Cuts at the first five bars and takes the rest as the sixth field: settled, main amount, bonus
// amount, main cells, bonus cell, scratches kept. An empty row gives six empty strings, because a
// failed find returns npos and adding 1 wraps it to 0. A ticket that vanished on the restart
// therefore shows up as "not settled" instead of reading out of range.
std::vector<std::string> fields(const std::string& row) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t bar = row.find('|', from);
        out.push_back(row.substr(from, bar - from));
        from = bar + 1;
    }
    out.push_back(row.substr(from));
    return out;
}

// The test sets the point and its description; one worker fills in the rest, and the test reads it
// only after the workers are joined.
struct Trial {
    KillPoint point;
    std::string what;
    // Filled by the trial.
    bool killed = false;
    std::string leftBehind; // "none", "undrawn", "drawn", "scratched", "settled"
    std::vector<std::string> faults;
};

// The script and output are named after the run, so a play and a restart can share a directory
// without overwriting each other. Both use the same data directory, which is how the restart gets
// the store the kill left. The temporary stream closes at the end of its statement, so the script
// is complete on disk before the game reads it.
GameRun gameRun(const std::filesystem::path& dir, const std::string& name,
                const std::string& script) {
    std::ofstream(dir / (name + ".txt")) << script;
    GameRun run;
    run.dataDir = dir / "data";
    run.script = dir / (name + ".txt");
    run.output = dir / (name + ".output");
    run.seed = SEED;
    return run;
}

void runTrial(Trial& trial, const std::filesystem::path& dir, const std::filesystem::path& start) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy(start, dir / "data", std::filesystem::copy_options::recursive);
    const auto killedRun = enginetest::runWithKillPoint(gameRun(dir, "play", PLAY), trial.point);
    trial.killed = killedRun.killed;
    const auto data = dir / "data";
    const std::string before = ticketRow(data);
    std::string restart = NOTHING_TO_RESUME;
    if (before.empty()) {
        trial.leftBehind = "none";
    } else {
        const auto f = fields(before);
        trial.leftBehind = f[0] == "1"   ? "settled"
                           : f[1] == "-" ? "undrawn"
                           : f[5] == "1" ? "scratched"
                                         : "drawn";
        if (f[0] == "0") {
            restart = f[1] == "-" ? RESUME_UNDRAWN : RESUME_DRAWN;
        }
    }
    const int code = enginetest::runGame(gameRun(dir, "restart", restart));
    auto fault = [&](const std::string& what) { trial.faults.push_back(what); };
    if (code != 0) {
        fault("the restart ended with " + std::to_string(code) + " (3: no RESUME TICKET)");
    }
    for (const std::string& v : enginetest::ledgerViolations(data)) {
        fault(v);
    }
    const long long purchases = number(data, "select count(*) from log where info like "
                                             "'You bought%'");
    const long long wins = number(data, "select count(*) from log where info like 'You won%'");
    if (before.empty()) {
        if (purchases != 0 || wins != 0 || !ticketRow(data).empty()) {
            fault("a purchase that never landed left rows behind");
        }
        return;
    }
    if (purchases != 1) {
        fault(std::to_string(purchases) + " purchase rows");
    }
    const auto after = fields(ticketRow(data));
    if (after[0] != "1") {
        fault("the resumed ticket was not settled");
        return;
    }
    const auto was = fields(before);
    if (was[1] != "-" && after[1] != was[1]) {
        fault("the main draw changed on resuming");
    }
    if (was[2] != "-" && after[2] != was[2]) {
        fault("the bonus draw changed on resuming");
    }
    // Settled, the ticket keeps what the ledger shows, not its cells or scratches.
    if (after[3] != "-" || after[4] != "-" || after[5] != "0") {
        fault("the settled ticket still holds its cells or scratches");
    }
    const long long total = std::stoll(after[1]) + std::stoll(after[2]);
    if (wins != (total > 0 ? 1 : 0)) {
        fault(std::to_string(wins) + " win rows for a draw of " + std::to_string(total));
    }
    if (total > 0 && number(data, "select amountp from log where info like 'You won%'") != total) {
        fault("the win row does not pay the draw's " + std::to_string(total));
    }
    if (total > 0 && number(data, "select winlogid = (select id from log where info like "
                                  "'You won%') from ticket") != 1) {
        fault("the ticket does not name its win row");
    }
    if (number(data, "select totalamount from settings") != WELCOME_BALANCE - PRICE + total) {
        fault("the balance is not the welcome bonus less the price plus the draw");
    }
}

// The kill points run in segments that ctest runs in parallel: the store writes of the ticket's
// life in one, and the frames, every FRAME_SEGMENTS-th from the `frames`-th, in each of the
// others. Each segment lists every kill point from a clean play as a whole run would, and runs
// its own.
struct KillSegment {
    std::string name;
    int frames = -1; // -1: the store writes
};

void PrintTo(const KillSegment& s, std::ostream* out) {
    *out << s.name;
}

constexpr int FRAME_SEGMENTS = 5;

bool inSegment(const Trial& t, const KillSegment& segment) {
    if (t.point.kind == KillPoint::Kind::AfterStoreWrite) {
        return segment.frames < 0;
    }
    return segment.frames >= 0 && (t.point.n / FRAME_STRIDE - 1) % FRAME_SEGMENTS == segment.frames;
}

class TicketKillPoints : public ::testing::TestWithParam<KillSegment> {};

TEST_P(TicketKillPoints, EveryInterruptedTicketResumesAndPaysItsDrawOnce) {
    const KillSegment& segment = GetParam();
    const enginetest::TempDir work;
    const auto prepared = work / "prepared";
    std::filesystem::create_directories(prepared);
    ASSERT_EQ(enginetest::runGame(gameRun(prepared, "name", NAME_ENTRY)), 0);

    // A clean play lists the store writes and the frames there are to aim at.
    const auto clean = work / "clean";
    std::filesystem::create_directories(clean);
    std::filesystem::copy(prepared / "data", clean / "data",
                          std::filesystem::copy_options::recursive);
    GameRun cleanRun = gameRun(clean, "play", PLAY);
    cleanRun.arguments = {"--stats", (clean / "stats").string()};
    const auto pass = enginetest::runWithKillPoint(cleanRun, {KillPoint::Kind::AfterStoreWrite, 0});
    ASSERT_EQ(pass.exitCode, 0) << pass.output;
    ASSERT_EQ(number(clean / "data", "select count(*) from log where info like 'You won%'"), 1);

    std::vector<Trial> trials;
    // Aimed at the writes of the ticket's life: its birth (inside and after the purchase's
    // transaction), each half of the draw, and the settlement's close and commit.
    const std::vector<std::string>& writes = pass.storeWrites;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const std::string& w = writes[i];
        const bool ticketWrite = w.find("ticket") != std::string::npos;
        const bool commitAfterTicket =
            w == "commit" && i > 0 && writes[i - 1].find("ticket") != std::string::npos;
        if ((ticketWrite && w.find("create") == std::string::npos) || commitAfterTicket) {
            trials.push_back(
                {{KillPoint::Kind::AfterStoreWrite, static_cast<long>(i + 1)}, w, false, {}, {}});
        }
    }
    ASSERT_GE(trials.size(), 6u) << ::testing::PrintToString(writes);
    // And at frames all through the play: on the home screen, during the draw, mid-scratch.
    const std::string stats = enginetest::readWholeFile(clean / "stats");
    const long frames = std::count(stats.begin(), stats.end(), '\n');
    ASSERT_GT(frames, 100);
    for (long f = FRAME_STRIDE; f < frames; f += FRAME_STRIDE) {
        trials.push_back({{KillPoint::Kind::AtFrame, f}, "a frame", false, {}, {}});
    }

    std::erase_if(trials, [&](const Trial& t) { return !inSegment(t, segment); });

    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < PARALLEL_TRIALS; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < trials.size(); i = next++) {
                runTrial(trials[i], work / ("trial-" + std::to_string(i)), prepared / "data");
            }
        });
    }
    for (std::thread& t : workers) {
        t.join();
    }

    std::vector<std::string> reached;
    for (const Trial& t : trials) {
        const std::string where = "killed " + enginetest::describe(t.point) + " (" + t.what +
                                  "), leaving " + t.leftBehind;
        EXPECT_TRUE(t.killed) << where;
        EXPECT_THAT(t.faults, ::testing::IsEmpty()) << where;
        reached.push_back(t.leftBehind);
    }
    // Every moment of the ticket's life was hit (the writes alone hit each).
    if (segment.frames < 0) {
        for (const char* state : {"none", "undrawn", "drawn", "scratched", "settled"}) {
            EXPECT_THAT(reached, ::testing::Contains(std::string(state)));
        }
    }
}

std::vector<KillSegment> killSegments() {
    std::vector<KillSegment> out{{"StoreWrites", -1}};
    for (int i = 0; i < FRAME_SEGMENTS; ++i) {
        out.push_back(
            {"Frames" + std::to_string(i + 1) + "of" + std::to_string(FRAME_SEGMENTS), i});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Segments, TicketKillPoints, ::testing::ValuesIn(killSegments()),
                         [](const auto& info) { return info.param.name; });

// Buy, scratch one cell, killed; the next start resumes the ticket with that cell's scratches,
// the rest is scratched and checked, and the win is paid once.
TEST(TicketKill, AKilledTicketIsResumedWithItsScratchesAndPaidOnce) {
    const enginetest::TempDir work;
    const auto dir = work / "game";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(enginetest::runGame(gameRun(dir, "name", NAME_ENTRY)), 0);
    // Left without a quit so that the probe and the killed run can each add their own ending.
    const std::string scratchOne = "frames 5\ntap ButtonMillion\nwait 2.5\ntap ButtonPlay\nwait "
                                   "0.6\nscratch Amount1*\nwait 0.6\n";

    // How many frames that takes, on a copy of the store.
    const auto probe = work / "probe";
    std::filesystem::create_directories(probe);
    std::filesystem::copy(dir / "data", probe / "data", std::filesystem::copy_options::recursive);
    GameRun counted = gameRun(probe, "count", scratchOne + "quit\n");
    counted.arguments = {"--stats", (probe / "stats").string()};
    ASSERT_EQ(enginetest::runGame(counted), 0);
    const std::string stats = enginetest::readWholeFile(probe / "stats");
    const long frames = std::count(stats.begin(), stats.end(), '\n');

    // The long wait keeps the game running past the probe's frame count, so the kill lands just
    // after the first cell's scratching and not after a normal exit.
    const auto killed = enginetest::runWithKillPoint(
        gameRun(dir, "play", scratchOne + "wait 100\nquit\n"), {KillPoint::Kind::AtFrame, frames});
    ASSERT_TRUE(killed.killed) << killed.output;
    const auto kept = inspect::strings(dir / "data" / "scratch.db",
                                       "select hex(uncovered) from ticket where settled = 0");
    ASSERT_EQ(kept.size(), 1u);
    std::vector<std::uint8_t> blob;
    // Two hex digits make one byte: "0AFF" becomes 10 and 255.
    for (std::size_t i = 0; i + 1 < kept[0].size(); i += 2) {
        blob.push_back(static_cast<std::uint8_t>(std::stoi(kept[0].substr(i, 2), nullptr, 16)));
    }
    bool firstCellScratched = false;
    for (const KeptCellState& cell : store::statesFromBlob(blob)) {
        if (cell.name.starts_with("Amount1")) {
            firstCellScratched = std::any_of(cell.uncovered.begin(), cell.uncovered.end(),
                                             [](std::uint8_t b) { return b != 0; });
        }
    }
    EXPECT_TRUE(firstCellScratched);

    ASSERT_EQ(enginetest::runGame(gameRun(dir, "resume",
                                          "frames 5\nwait 3.5\ntap ButtonResume\nwait 0.5\n"
                                          "scratch Amount*\ntap ButtonCheck\nwait 1\nquit\n")),
              0);
    const auto data = dir / "data";
    EXPECT_THAT(enginetest::ledgerViolations(data), ::testing::IsEmpty());
    EXPECT_EQ(number(data, "select count(*) from log where info like 'You bought%'"), 1);
    EXPECT_EQ(number(data, "select count(*) from log where info like 'You won%'"), 1);
    EXPECT_EQ(number(data, "select amountp from log where info like 'You won%'"), 75);
    EXPECT_EQ(number(data, "select settled from ticket"), 1);
    // A second payout would give 625 here instead of 550.
    EXPECT_EQ(number(data, "select totalamount from settings"), WELCOME_BALANCE - PRICE + 75);
}

} // namespace
