// A headless frame of the real game against the bare SDL2 floor, side by side in one run: the
// home screen of a returning player, and a Million ticket with the finger scratching a cell.
// Read the "ratio" counter: game median over floor median.

#include "BareFloor.h"
#include "GameRun.h"
#include "SideBySide.h"

#include "platform/engine/InputScript.h"
#include "platform/input/Input.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string floorPicture() {
    return std::string(SCRATCH_ASSETS_DIR) + "/Sprites/Home/background.png";
}

void BM_HomeFrameVsFloor(benchmark::State& state) {
    bench::GameRun game(1);
    game.play(bench::NEW_PLAYER);
    bench::BareFloor floor(540, 960, floorPicture());
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.step(
            state, [&] { game.frame(); }, [&] { floor.frame(false); });
    }
    timing.report(state);
}
BENCHMARK(BM_HomeFrameVsFloor)->UseManualTime()->MinTime(2.0);

// The finger held down and moving back and forth over the first cell, a stroke every frame.
void BM_TicketScratchFrameVsFloor(benchmark::State& state) {
    bench::GameRun game(4);
    game.play(std::string(bench::NEW_PLAYER) + bench::OPEN_MILLION);
    const auto cells = engine::targetRects(game.engine(), "Amount1*");
    if (cells.empty()) {
        state.SkipWithError("no first cell on the ticket");
        return;
    }
    const engine::Rect cell = cells.front();
    bench::BareFloor floor(540, 960, floorPicture());
    bench::SideBySide timing;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        const float t = static_cast<float>(step < 20 ? step : 40 - step) / 20.0f;
        game.engine().input().setPointer(
            {cell.x + cell.width * (0.1f + 0.8f * t), cell.y + cell.height * 0.5f});
        game.engine().input().setButton(0, true);
        timing.step(
            state, [&] { game.frame(); }, [&] { floor.frame(true); });
    }
    timing.report(state);
}
BENCHMARK(BM_TicketScratchFrameVsFloor)->UseManualTime()->MinTime(2.0);

} // namespace
