// The frames a player notices, each against a floor of its own: a bare SDL2 frame that draws the
// same screen whole (and, for a settlement, makes the same kind of store write). Steady: the
// home screen with a panel open and the confetti falling (median frame against the floor that
// draws the same dim). Worst: the frames of a panel opening, of the history opening on 100
// postings, of a scene change either way (from the frame that asks for it to after its
// cross-fade) and of a ticket's settlement; each run's worst frame, the median over runs, over
// the median floor frame. Read "ratio".

#include "BareFloor.h"
#include "BareStore.h"
#include "GameRun.h"
#include "SideBySide.h"

#include "platform/device/Device.h"
#include "player/Database.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The home panels' dim, as the scene gives it (0.02, 0.01, 0.06, 0.72).
constexpr SDL_Color PANEL_DIM{5, 3, 15, 184};
constexpr std::uint64_t LOSING_MILLION_SEED = 1;
constexpr int HISTORY_ROWS = 100;
constexpr int RUNS = 7;

const std::string HOME = bench::assetPicture("Sprites/Home/background");
const std::string TICKET = bench::assetPicture("Sprites/MillionLottery/background");
// A panel copied at its size, in place of the panel the frame opens.
const std::string PANEL = bench::assetPicture("Sprites/UI/panel");

void BM_PanelOpenFrameVsFloor(benchmark::State& state) {
    bench::GameRun game(1);
    game.play(std::string(bench::NEW_PLAYER) + "tap ButtonSettings\nwait 1\n");
    bench::BareFloor floor(540, 960, {HOME, {}, PANEL_DIM, false, {}});
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.step(
            state, [&] { game.frame(); }, [&] { floor.frame(); });
    }
    timing.report(state);
}
BENCHMARK(BM_PanelOpenFrameVsFloor)->UseManualTime()->MinTime(2.0);

// The worst of the frames `script` plays, each after a floor frame, paced at 60 Hz as a
// display paces a player's frames: what a frame hands to the decoding threads has the rest of
// its 16.7 ms to be done, as it has in play.
struct Window {
    double worst = 0.0;
    double floor = 0.0;
};
Window timeFrames(bench::GameRun& game, bench::BareFloor& floor, const std::string& script) {
    bench::SideBySide timing;
    std::vector<double> floors;
    std::vector<double> games;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(bench::FRAME));
    auto next = std::chrono::steady_clock::now();
    game.play(script, [&] {
        next += period;
        timing.time(floors, [&] { floor.frame(); });
        timing.time(games, [&] { game.frame(); });
        std::this_thread::sleep_until(next);
        next = std::max(next, std::chrono::steady_clock::now());
    });
    return {*std::max_element(games.begin(), games.end()), bench::SideBySide::median(floors)};
}

// Runs `setUp` (untimed) then times `script`, RUNS times; the medians of the worst and the floor.
template <class SetUp>
void worstFrames(benchmark::State& state, const bench::FloorFrame& floorFrame, SetUp setUp,
                 const std::string& script, std::uint64_t seed = 1) {
    std::vector<double> worst;
    std::vector<double> floors;
    for (auto _ : state) {
        bench::GameRun game(seed);
        setUp(game);
        bench::BareFloor floor(540, 960, floorFrame);
        const Window w = timeFrames(game, floor, script);
        worst.push_back(w.worst);
        floors.push_back(w.floor);
        state.SetIterationTime(w.worst);
    }
    const double g = bench::SideBySide::median(worst);
    const double f = bench::SideBySide::median(floors);
    state.counters["worst_game_ms"] = g * 1e3;
    state.counters["floor_ms"] = f * 1e3;
    state.counters["ratio"] = f > 0.0 ? g / f : 0.0;
}

void BM_WorstFramePanelOpeningVsFloor(benchmark::State& state) {
    worstFrames(
        state, {HOME, {{PANEL, {30, 160, 480, 640}, 255}}, PANEL_DIM, false, {}},
        [](bench::GameRun& game) { game.play(std::string(bench::NEW_PLAYER) + "wait 1\n"); },
        "tap ButtonSettings\nwait 1\n");
}
BENCHMARK(BM_WorstFramePanelOpeningVsFloor)->UseManualTime()->Iterations(RUNS);

void BM_WorstFrameHistoryOpeningVsFloor(benchmark::State& state) {
    worstFrames(
        state, {HOME, {{PANEL, {30, 160, 480, 640}, 255}}, PANEL_DIM, false, {}},
        [](bench::GameRun& game) {
            game.play(bench::NEW_PLAYER);
            Database store(game.engine().device().persistentDataPath(), false);
            for (int i = 1; i < HISTORY_ROWS; ++i) {
                store.insertRecord(
                    Database::TABLE_LOG,
                    Database::historyRow("2026/12/22", "09:00:00", i, 0, "Earlier points"));
            }
            game.play("wait 1\n");
        },
        "tap ButtonHistory\nwait 1\n");
}
BENCHMARK(BM_WorstFrameHistoryOpeningVsFloor)->UseManualTime()->Iterations(RUNS);

// From the frame that buys the ticket to after the cross-fade; the floor copies the new scene's
// background and the old look over it, blended.
void BM_WorstFrameSceneChangeToTicketVsFloor(benchmark::State& state) {
    worstFrames(
        state, {TICKET, {{HOME, {}, 230}}, std::nullopt, false, {}},
        [](bench::GameRun& game) { game.play(std::string(bench::NEW_PLAYER) + "wait 1\n"); },
        "tap ButtonMillion\nwait 0.4\n");
}
BENCHMARK(BM_WorstFrameSceneChangeToTicketVsFloor)->UseManualTime()->Iterations(RUNS);

// A settled ticket going home by itself, 4 seconds after its settlement.
void BM_WorstFrameSceneChangeToHomeVsFloor(benchmark::State& state) {
    worstFrames(
        state, {HOME, {{TICKET, {}, 230}}, std::nullopt, false, {}},
        [](bench::GameRun& game) {
            game.play(std::string(bench::NEW_PLAYER) + bench::OPEN_MILLION +
                      "scratch Amount*\nwait 3\n");
        },
        "wait 1.6\n", LOSING_MILLION_SEED);
}
BENCHMARK(BM_WorstFrameSceneChangeToHomeVsFloor)->UseManualTime()->Iterations(RUNS);

// The main cells scratched (untimed); timed: the bonus cell scratched to the settlement, the
// covers fading and the result shown. The floor draws the ticket with its seven covers blended
// and writes one posting.
void BM_WorstFrameSettlementVsFloor(benchmark::State& state) {
    static bench::BareStore store;
    std::vector<bench::FloorPicture> covers;
    for (int i = 0; i < 7; ++i) {
        covers.push_back({bench::assetPicture("Sprites/MillionLottery/cover (1)"),
                          {60 + (i % 3) * 150, 300 + (i / 3) * 150, 96, 96},
                          128});
    }
    worstFrames(
        state, {TICKET, covers, std::nullopt, false, [] { store.post(); }},
        [](bench::GameRun& game) {
            game.play(std::string(bench::NEW_PLAYER) + bench::OPEN_MILLION +
                      "scratch Amount1*\nscratch Amount2*\nscratch Amount3*\nscratch Amount4*\n"
                      "scratch Amount5*\nscratch Amount6*\nwait 0.5\n");
        },
        "scratch AmountBonus\nwait 2\n", LOSING_MILLION_SEED);
}
BENCHMARK(BM_WorstFrameSettlementVsFloor)->UseManualTime()->Iterations(RUNS);

} // namespace
