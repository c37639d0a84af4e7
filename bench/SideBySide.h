#pragma once
// Times two things in turn, frame for frame, and reports each one's median and their ratio as
// benchmark counters: on a shared, noisy machine only figures from the same moments compare.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class SideBySide {
public:
    template <class F> double time(std::vector<double>& into, F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        into.push_back(seconds);
        return seconds;
    }

    // One game frame and one floor frame; the benchmark's own time is the game's.
    template <class Game, class Floor>
    void step(benchmark::State& state, Game&& game, Floor&& floor) {
        time(floor_, floor);
        state.SetIterationTime(time(game_, game));
    }

    void report(benchmark::State& state) {
        const double g = median(game_);
        const double f = median(floor_);
        state.counters["game_ms"] = g * 1e3;
        state.counters["floor_ms"] = f * 1e3;
        state.counters["worst_game_ms"] =
            game_.empty() ? 0.0 : *std::max_element(game_.begin(), game_.end()) * 1e3;
        state.counters["ratio"] = f > 0.0 ? g / f : 0.0;
    }

    static double median(std::vector<double> v) {
        if (v.empty()) {
            return 0.0;
        }
        const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
        std::nth_element(v.begin(), mid, v.end());
        return *mid;
    }

private:
    std::vector<double> game_;
    std::vector<double> floor_;
};

} // namespace bench
