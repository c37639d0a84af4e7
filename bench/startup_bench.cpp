// Whole runs of the game binary against the bare SDL2 floor program, in turn, in the same run:
// cold start to the first frame (headless; in a window with and without a sound device), CPU for
// 600 home frames in a window, and the peak memory of a run that scratches a Million ticket.
// Window figures need a display: xvfb-run -a scratch_bench --benchmark_filter=Window.

#include "ChildRun.h"
#include "GameRun.h"
#include "SideBySide.h"

#include "BenchFolder.h"

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

const std::string PICTURE = std::string(SCRATCH_ASSETS_DIR) + "/Sprites/Home/background.png";

// A data folder of a returning player, made once by a run of the game itself.
class PlayerFolder {
public:
    PlayerFolder() {
        std::ofstream(path_ / "new.txt") << "frames 5\ntap ButtonRelevantAds\ntap InputName\n"
                                            "type Ann\ntap ButtonConfirm\nframes 5\nquit\n";
        std::ofstream(path_ / "ticket.txt")
            << "frames 5\ntap ButtonMillion\nwait 2.5\ntap ButtonPlay\nwait 0.6\n"
               "scratch Amount1*\nscratch Amount2*\nquit\n";
        bench::runChild(game({"--headless", "--input", (path_ / "new.txt").string()}),
                        headlessEnv());
    }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    std::vector<std::string> game(std::vector<std::string> extra) const {
        std::vector<std::string> argv{SCRATCH_GAME_BINARY,
                                      "--data-dir",
                                      (path_ / "data").string(),
                                      "--clock",
                                      "2026/12/23 10:00:00",
                                      "--seed",
                                      "4"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }
    const std::filesystem::path& path() const { return path_.path(); }

    static std::map<std::string, std::string> headlessEnv() {
        return {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    }

private:
    bench::BenchFolder path_;
};

std::vector<std::string> floorRun(std::vector<std::string> extra) {
    std::vector<std::string> argv{BARE_FLOOR_BINARY};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(PICTURE);
    return argv;
}

bool hasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d != nullptr && *d != '\0';
}

enum class Figure { Wall, Cpu, Memory };

double pick(const bench::ChildFigures& f, Figure which) {
    switch (which) {
    case Figure::Wall:
        return f.wallSeconds;
    case Figure::Cpu:
        return f.cpuSeconds;
    case Figure::Memory:
        return f.peakMiB;
    }
    return 0;
}

// The game's run and the floor's, in turn, every iteration; medians and their ratio.
void inTurn(benchmark::State& state, const std::vector<std::string>& gameArgv,
            const std::vector<std::string>& floorArgv,
            const std::map<std::string, std::string>& env, Figure which, const char* unit,
            double scale) {
    std::vector<double> game;
    std::vector<double> floor;
    std::vector<double> gameCpu;
    std::vector<double> floorCpu;
    for (auto _ : state) {
        const auto f = bench::runChild(floorArgv, env);
        const auto g = bench::runChild(gameArgv, env);
        if (g.exitCode != 0 || f.exitCode != 0) {
            state.SkipWithError("a run failed");
            return;
        }
        floor.push_back(pick(f, which));
        game.push_back(pick(g, which));
        floorCpu.push_back(f.cpuSeconds);
        gameCpu.push_back(g.cpuSeconds);
        state.SetIterationTime(g.wallSeconds);
    }
    const double gm = bench::SideBySide::median(game);
    const double fm = bench::SideBySide::median(floor);
    state.counters[std::string("game_") + unit] = gm * scale;
    state.counters[std::string("floor_") + unit] = fm * scale;
    state.counters["ratio"] = fm > 0 ? gm / fm : 0;
    if (which == Figure::Wall) {
        // A start's CPU beside its wall time: work on more threads than the floor's shows here.
        const double gc = bench::SideBySide::median(gameCpu);
        const double fc = bench::SideBySide::median(floorCpu);
        state.counters["game_cpu_ms"] = gc * 1e3;
        state.counters["floor_cpu_ms"] = fc * 1e3;
        state.counters["cpu_ratio"] = fc > 0 ? gc / fc : 0;
    }
}

void BM_StartHeadlessVsFloor(benchmark::State& state) {
    const PlayerFolder player;
    inTurn(state, player.game({"--headless", "--frames", "1"}), floorRun({"--frames", "1"}),
           PlayerFolder::headlessEnv(), Figure::Wall, "ms", 1e3);
}
BENCHMARK(BM_StartHeadlessVsFloor)->UseManualTime()->Iterations(21);

// No sound device: SDL tries its drivers and none of them works.
void BM_StartWindowNoSoundVsFloor(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const PlayerFolder player;
    inTurn(state, player.game({"--frames", "1"}), floorRun({"--window", "--frames", "1"}),
           {{"SDL_AUDIODRIVER", ""}}, Figure::Wall, "ms", 1e3);
}
BENCHMARK(BM_StartWindowNoSoundVsFloor)->UseManualTime()->Iterations(15);

// A sound device that opens at once.
void BM_StartWindowWithSoundVsFloor(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const PlayerFolder player;
    inTurn(state, player.game({"--frames", "1"}), floorRun({"--window", "--frames", "1"}),
           {{"SDL_AUDIODRIVER", "dummy"}}, Figure::Wall, "ms", 1e3);
}
BENCHMARK(BM_StartWindowWithSoundVsFloor)->UseManualTime()->Iterations(15);

void BM_Window600HomeFramesCpuVsFloor(benchmark::State& state) {
    if (!hasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const PlayerFolder player;
    inTurn(state, player.game({"--frames", "600"}), floorRun({"--window", "--frames", "600"}),
           {{"SDL_AUDIODRIVER", "dummy"}}, Figure::Cpu, "cpu_s", 1.0);
}
BENCHMARK(BM_Window600HomeFramesCpuVsFloor)->UseManualTime()->Iterations(5);

// The pictures from the game's files that a Million ticket draws in one frame, decoded (4 bytes
// a pixel), at most: the same way into the ticket and the same strokes, played in this process.
double ticketPicturesMiB() {
    bench::GameRun game(4);
    game.play(bench::NEW_PLAYER);
    std::size_t most = 0;
    game.play(std::string(bench::OPEN_MILLION) + "scratch Amount1*\nscratch Amount2*\n", [&] {
        game.frame();
        if (game.engine().scene().name() != "MillionLottery") {
            return;
        }
        std::size_t bytes = 0;
        for (const auto& picture : game.renderer().picturesDrawnLastFrame()) {
            if (picture->name.starts_with("Sprites/")) {
                bytes += static_cast<std::size_t>(picture->width()) *
                         static_cast<std::size_t>(picture->height()) * 4;
            }
        }
        most = std::max(most, bytes);
    });
    return static_cast<double>(most) / (1024.0 * 1024.0);
}

// The goal: the game's peak at most half the floor's again plus the pictures of the scene on
// screen ("budget_MiB"; "within" is 1 when the peak keeps to it).
void BM_PeakMemoryTicketVsFloor(benchmark::State& state) {
    const PlayerFolder player;
    inTurn(state, player.game({"--headless", "--input", (player.path() / "ticket.txt").string()}),
           floorRun({"--ticket", "--frames", "60"}), PlayerFolder::headlessEnv(), Figure::Memory,
           "MiB", 1.0);
    if (state.error_occurred()) {
        return;
    }
    const double pictures = ticketPicturesMiB();
    const double budget = 1.5 * state.counters["floor_MiB"].value + pictures;
    state.counters["pictures_MiB"] = pictures;
    state.counters["budget_MiB"] = budget;
    state.counters["within"] = state.counters["game_MiB"].value <= budget ? 1 : 0;
}
BENCHMARK(BM_PeakMemoryTicketVsFloor)->UseManualTime()->Iterations(5);

} // namespace
