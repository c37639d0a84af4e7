#!/usr/bin/env bash
# Prints the largest C++ files and functions of the game and its tools (tests and benchmarks
# left out), so a split can be weighed before and after. Needs universal-ctags (deps.sh --test).
#
#   sizes.sh [count]      (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-10}"
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev '^(tests|bench)/')

echo "Largest files (lines)"
wc -l "${files[@]}" | grep -v ' total$' | sort -rn | head -n "$count"

echo
echo "Largest functions (lines, from the signature to the closing brace)"
# Lambdas are counted inside the function that holds them.
ctags -x --c++-kinds=f --fields=+ne --output-format=json -o - "${files[@]}" |
  jq -r 'select(.end != null and (.name | startswith("__anon") | not))
         | "\(.end - .line + 1)\t\(.path):\(.line)\t\(.scope // "" | if . == "" then "" else . + "::" end | gsub("__anon[0-9a-f]+"; "(anonymous)"))\(.name)"' |
  sort -rn | head -n "$count"
