#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test; then builds the
# browser version and plays it in chromium (scripts/web-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
# A cycle among platform's rooms or an upward include fails before anything is built.
python3 scripts/include-graph.py
cmake --preset test
cmake --build --preset test -j"$(nproc)"
ctest --preset test
bash scripts/web-test.sh
