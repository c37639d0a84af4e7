#pragma once
// Lets the instruction counter (bench/count_instructions.sh) run a benchmark a fixed number of
// times: SCRATCH_BENCH_ITERATIONS=N. Without it Google Benchmark picks the count itself.

#include <benchmark/benchmark.h>

#include <cstdlib>

inline void fixedIterations(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("SCRATCH_BENCH_ITERATIONS")) {
        b->Iterations(std::atoi(n));
    }
}
