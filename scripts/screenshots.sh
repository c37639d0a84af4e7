#!/usr/bin/env bash
# Takes the README's screenshots with the headless game: the home screen, the odds panel, a
# half-scratched Million ticket and its win panel. Fixed seeds and a fixed clock make
# every run draw and show the same.
#
#   scripts/screenshots.sh [BINARY]
#
# Without BINARY it uses the release build (building it first when it is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

binary=${1:-}
if [[ -z "$binary" ]]; then
    binary=build/release/scratchgame
    if [[ ! -x "$binary" ]]; then
        cmake --preset release >/dev/null
        cmake --build --preset release -j"$(nproc)" --target scratchgame
    fi
fi
[[ -x "$binary" ]] || { echo "screenshots: no game binary at $binary" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/scratch-shots-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

# The way in for a new player: consent, a name, the welcome bonus.
new_player='frames 5
tap ButtonRelevantAds
tap InputName
type Ann
tap ButtonConfirm
'

# play RUN SEED SCRIPT: plays the script on the data folder of RUN (fresh at its first run).
play() {
    local run=$1 seed=$2 script=$3
    printf '%s' "${script//\$OUT/$work/$run.png}" >"$work/$run.txt"
    if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        "$binary" --headless --data-dir "$work/$run-data" --input "$work/$run.txt" \
        --log "$work/$run.log" --seed "$seed" --clock "2026/12/23 10:00:00" \
        >"$work/$run.out" 2>&1; then
        echo "screenshots: the $run run failed" >&2
        cat "$work/$run.out" "$work/$run.log" >&2
        exit 1
    fi
}

# shot NAME SEED SCRIPT: plays the script, which saves $OUT, and keeps the picture in docs/.
shot() {
    local name=$1
    play "$@"
    [[ -s "$work/$name.png" ]] || { echo "screenshots: no $name screenshot" >&2; exit 1; }
    cp "$work/$name.png" "$root/docs/$name.png"
    echo "docs/$name.png"
}

# The home screen as a returning player sees it, with the banner and once the greeting has gone.
play home 1 "${new_player}frames 5
quit
"
shot home 1 "wait 3.5
screenshot \$OUT
quit
"

# The odds panel as the ODDS button opens it on the home screen.
play odds 1 "${new_player}frames 5
quit
"
shot odds 1 "wait 3.5
tap ButtonOdds
frames 3
screenshot \$OUT
quit
"

# Seed 4 wins 100 on the Million ticket: two cells scratched off, a third begun.
shot ticket 4 "${new_player}frames 5
tap ButtonMillion
wait 2.5
tap ButtonPlay
wait 0.6
scratch Amount1*
scratch Amount2*
drag 232 448 308 470 0.3
drag 308 478 232 500 0.3
drag 236 508 300 512 0.2
wait 0.3
screenshot \$OUT
quit
"

# Seed 3 wins 25 on the Million ticket and 50 in its bonus: the moment of the win (the winning
# cells glowing, Congratulations!) before the panel rises, and the win panel that says 75, split
# into the main game and the bonus, with the balance counted up.
shot win-moment 3 "${new_player}frames 5
tap ButtonMillion
wait 2.5
tap ButtonPlay
wait 0.6
scratch Amount*
frames 2
screenshot \$OUT
quit
"
shot win 3 "${new_player}frames 5
tap ButtonMillion
wait 2.5
tap ButtonPlay
wait 0.6
scratch Amount*
wait 3.5
screenshot \$OUT
quit
"
