#!/usr/bin/env bash
# Instructions per iteration of the scratch benchmarks, counted by callgrind. Each benchmark
# runs twice with fixed iteration counts and only the difference is divided out, so set-up
# (engine, scene, draw) cancels.
#
#   bash bench/count_instructions.sh [path/to/scratch_bench]
#
# Needs valgrind (callgrind_annotate comes with it).
set -euo pipefail

BENCH=${1:-build/release/bench/scratch_bench}
LOW=20
HIGH=220

collected() { # benchmark, function pattern, iterations
    local out
    out=$(mktemp)
    SCRATCH_BENCH_ITERATIONS=$3 valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect="$2" "$BENCH" --benchmark_filter="^$1(/|\$)" >/dev/null 2>&1
    callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print ($1 == "." ? 0 : $1) }'
    rm -f "$out"
}

per_iteration() { # label, benchmark, function pattern
    local low high
    low=$(collected "$2" "$3" "$LOW")
    high=$(collected "$2" "$3" "$HIGH")
    printf '%-44s %10d instructions\n' "$1" $(((high - low) / (HIGH - LOW)))
}

per_iteration "one brush stroke (stamp + upload)" BM_BrushStroke '*BM_BrushStroke*'
per_iteration "ticket scene: scripts of a scratch frame" BM_TicketSceneScratchFrame \
    'engine::Engine::runUpdates()'
per_iteration "ticket scene: whole scratch frame" BM_TicketSceneScratchFrame \
    'engine::Engine::frame(float)'
per_iteration "seven sample cells: whole frame" BM_SevenCellFrame 'engine::Engine::frame(float)'
