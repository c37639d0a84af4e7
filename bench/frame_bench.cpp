// A headless frame of the real game against the bare SDL2 floor, side by side in one run: the
// home screen of a returning player, and Million tickets scratched off as a finger does.
// Read the "ratio" counter: game median over floor median. The frames a player notices (a panel
// opening, a scene change, a settlement) are in worst_frame_bench.cpp.

#include "BareFloor.h"
#include "FingerStrokes.h"
#include "GameRun.h"
#include "SideBySide.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/engine/InputScript.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "player/Database.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

std::string floorPicture() {
    return bench::assetPicture("Sprites/Home/background");
}

void BM_HomeFrameVsFloor(benchmark::State& state) {
    bench::GameRun game(1);
    game.play(bench::NEW_PLAYER);
    bench::BareFloor floor(540, 960, floorPicture());
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.step(
            state, [&] { game.frame(); }, [&] { floor.frame(); });
    }
    timing.report(state);
}
BENCHMARK(BM_HomeFrameVsFloor)->UseManualTime()->MinTime(2.0);

// What the home screen's idle confetti costs: the same home screen with and without its layer,
// frame for frame. "confetti_pct" is its share of the home frame, "of_60hz_pct" of a 60 Hz one.
void BM_HomeConfettiShare(benchmark::State& state) {
    bench::GameRun with(1);
    with.play(bench::NEW_PLAYER);
    bench::GameRun without(1);
    without.play(bench::NEW_PLAYER);
    engine::SceneObject* layer = without.engine().scene().findPath("Canvas/ConfettiLayer");
    if (layer == nullptr) {
        state.SkipWithError("no confetti layer on the home screen");
        return;
    }
    layer->setActive(false);
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.step(
            state, [&] { with.frame(); }, [&] { without.frame(); });
    }
    timing.report(state);
    const double share = state.counters["ratio"].value - 1.0;
    state.counters["confetti_pct"] = share * 100.0;
    state.counters["of_60hz_pct"] =
        share * state.counters["floor_ms"].value / (1000.0 / 60.0) * 100.0;
}
BENCHMARK(BM_HomeConfettiShare)->UseManualTime()->MinTime(2.0);

// A finger scratching a Million ticket off: every cell in turn, in strokes back and forth a
// brush apart at a finger's pace, so each stroke clears fresh cover and throws its flakes. Once
// the ticket has settled (untimed) the player goes home and buys the next one. The floor uploads
// a brush square into a cover and draws it over the ticket's background.
void BM_TicketScratchFrameVsFloor(benchmark::State& state) {
    bench::GameRun game(4);
    game.play(bench::NEW_PLAYER);
    bench::BareFloor floor(
        540, 960,
        {bench::assetPicture("Sprites/MillionLottery/background"), {}, std::nullopt, true, {}});
    bench::SideBySide timing;
    std::vector<engine::Vec2> path;
    std::size_t at = 0;
    int tickets = 0;
    for (auto _ : state) {
        if (at >= path.size()) {
            game.engine().input().setButton(0, false);
            bench::toFreshTicket(game);
            path = bench::fingerPath(engine::targetRects(game.engine(), "Amount*"));
            at = 0;
            ++tickets;
            if (path.empty()) {
                state.SkipWithError("no cells on the ticket");
                return;
            }
        }
        game.engine().input().setPointer(path[at++]);
        game.engine().input().setButton(0, true);
        timing.step(
            state, [&] { game.frame(); }, [&] { floor.frame(); });
    }
    timing.report(state);
    state.counters["tickets"] = tickets;
}
BENCHMARK(BM_TicketScratchFrameVsFloor)->UseManualTime()->Iterations(2400);

// The first Million ticket of a run with this seed wins nothing: its settlement goes home.
constexpr std::uint64_t LOSING_MILLION_SEED = 1;
constexpr int HISTORY_ROWS = 100;

// A returning player's round, every frame timed: the history opened on a full list and closed,
// a Million ticket bought, scratched to its settlement, and home again. The frame in which a
// scene changes is counted apart from the frames that follow a scene's first frame.
void BM_ScriptedRunWorstFrame(benchmark::State& state) {
    std::vector<double> worstAfterFirst;
    std::vector<double> worstChange;
    std::vector<double> over;
    std::vector<double> floorMedian;
    for (auto _ : state) {
        bench::GameRun game(LOSING_MILLION_SEED);
        game.play(bench::NEW_PLAYER);
        Database store(game.engine().device().persistentDataPath(), false);
        for (int i = 1; i < HISTORY_ROWS; ++i) {
            store.insertRecord(Database::TABLE_LOG, Database::historyRow("2026/12/22", "09:00:00",
                                                                         i, 0, "Earlier points"));
        }
        bench::BareFloor floor(540, 960, floorPicture());
        bench::SideBySide timing;
        std::vector<double> floorFrames;
        double worst = 0;
        double worstScene = 0;
        int slow = 0;
        const engine::Scene* last = &game.engine().scene();
        std::string lastName = last->name();
        const auto step = [&] {
            timing.time(floorFrames, [&] { floor.frame(); });
            const auto t0 = std::chrono::steady_clock::now();
            game.frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            const engine::Scene* now = &game.engine().scene();
            if (now != last || now->name() != lastName) {
                worstScene = std::max(worstScene, ms);
                last = now;
                lastName = now->name();
                return;
            }
            worst = std::max(worst, ms);
            slow += ms > 1000.0 / 60.0 ? 1 : 0;
        };
        game.play("tap ButtonHistory\n"
                  "wait 1\n"
                  "tap ButtonCloseLog\n"
                  "wait 1\n"
                  "tap ButtonMillion\n"
                  "wait 2.5\n"
                  "tap ButtonPlay\n"
                  "wait 0.6\n"
                  "scratch Amount*\n"
                  "wait 6\n",
                  step);
        worstAfterFirst.push_back(worst);
        worstChange.push_back(worstScene);
        over.push_back(slow);
        floorMedian.push_back(bench::SideBySide::median(floorFrames));
    }
    state.counters["worst_ms"] = bench::SideBySide::median(worstAfterFirst);
    state.counters["worst_scene_change_ms"] = bench::SideBySide::median(worstChange);
    state.counters["frames_over_16_7ms"] = bench::SideBySide::median(over);
    state.counters["floor_ms"] = bench::SideBySide::median(floorMedian) * 1e3;
}
BENCHMARK(BM_ScriptedRunWorstFrame)->Iterations(5);

} // namespace
