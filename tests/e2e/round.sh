#!/usr/bin/env bash
# One round in a real window on a virtual X display, played with XTEST mouse and keyboard input
# as a player would: consent, name, a Half-Million ticket, the info panel put away, every cell
# scratched with the button held, the result, home. The store is read with sqlite3 afterwards.
#
#   round.sh BINARY SOURCE_DIR
#
# ROUND_SEED=N picks the draw (3: a win of 30, 1: a loss); ROUND_TEST_SHOT=FILE keeps the last
# screenshot.
set -euo pipefail

binary=${1:?usage: round.sh BINARY SOURCE_DIR}
source_dir=${2:?usage: round.sh BINARY SOURCE_DIR}
seed=${ROUND_SEED:-3}
[[ -x "$binary" ]] || { echo "round test: no binary at $binary" >&2; exit 1; }
[[ -d "$source_dir/assets" ]] || { echo "round test: no assets in $source_dir" >&2; exit 1; }

TEST_NAME=round
before_cleanup() {
    if [[ -n "${ROUND_TEST_SHOT:-}" && -n "${DISPLAY:-}" ]]; then
        import -window root "$ROUND_TEST_SHOT" 2>/dev/null || true
    fi
}
on_failure() {
    if [[ -f "$work/data/scratch.db" ]]; then
        echo "--- store ---" >&2
        sqlite3 "$work/data/scratch.db" 'select * from settings; select * from log;' >&2 || true
    fi
}
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
require_tools Xvfb matchbox-window-manager xdotool sqlite3 import

start_display
start_game "$binary" --seed "$seed" --clock "2026/12/23 10:00:00"
echo "round test: window ${WIDTH}x${HEIGHT}+${X}+${Y}, scale $scale, seed $seed"

# A click at a logical point, pressed long enough for a frame or two to see it.
click() {
    local sx sy
    read -r sx sy < <(to_screen "$1" "$2")
    xdotool mousemove --sync "$sx" "$sy"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.1
}

# Zig-zags over a cell with the button held: rows across the cover's middle, left to right and
# back, so every frame of the stroke counts on the cover.
scratch_cell() {
    local cx=$1 cy=$2 row x y sx sy
    read -r sx sy < <(to_screen $((cx - 30)) $((cy - 30)))
    xdotool mousemove --sync "$sx" "$sy"
    xdotool mousedown 1
    for row in 0 1 2 3 4 5 6; do
        y=$((cy - 30 + row * 10))
        for x in -30 -15 0 15 30; do
            ((row % 2 == 0)) || x=$((-x))
            read -r sx sy < <(to_screen $((cx + x)) "$y")
            xdotool mousemove "$sx" "$sy"
            sleep 0.03
        done
    done
    xdotool mouseup 1
    sleep 0.05
}

db="$work/data/scratch.db"
sql() { sqlite3 "$db" "$1" 2>/dev/null; }
log_has() { game_running; grep -qF -- "$1" "$work/game.log" 2>/dev/null; }
store_has() { game_running; [[ -f "$db" && -n "$(sql "$1")" ]]; }

# Clicks a point until the game shows it arrived (the check), a few times at most.
click_until() {
    local x=$1 y=$2 what=$3 attempt
    shift 3
    for attempt in 1 2 3; do
        click "$x" "$y"
        if wait_for 5 "$@"; then
            return 0
        fi
        echo "round test: $what, click $attempt did not arrive, trying again" >&2
    done
    fail "$what never happened"
}

# Logical positions of the controls, as the scenes lay them out on the 540x960 screen.
wait_for 30 log_has "Local social network: initialised" || fail "the home screen never started"
sleep 0.5
click_until 270 518 "consent" log_has "Local advertising: consent set to personalised"

click 270 430
xdotool type --delay 80 "Ann"
sleep 0.2
click_until 270 587 "name entry" store_has "select 1 from settings where user = 'Ann'"

click_until 270 510 "Half-Million purchase" store_has \
    "select 1 from log where info = 'You bought new Scratch Game - HalfMillion Game'"
draw_done() { log_has "Lottery won---" || log_has "-----------------BULLSHIT"; }
wait_for 20 draw_done || fail "the draw never finished"
won=$(sed -n 's/^Lottery won--------------- \([0-9]*\)$/\1/p' "$work/game.log" | head -n 1)
echo "round test: the draw gave ${won:-a loss}"

# The info panel slides in; SCRATCH NOW puts it away.
sleep 0.8
click 270 893
sleep 0.8

# Half-Million cells at world (0,2) (-1,1) (1,1) (-1,-1) (1,-1) (0,-2), 100 px a unit around
# the screen's centre (270, 480), y up.
cells=("270 280" "170 380" "370 380" "170 580" "370 580" "270 680")
settled() { log_has "-----------------------------------finished"; }
for pass in 1 2 3; do
    for cell in "${cells[@]}"; do
        # shellcheck disable=SC2086
        scratch_cell $cell
    done
    if wait_for 3 settled; then
        break
    fi
    echo "round test: scratch pass $pass did not settle the ticket, scratching again" >&2
done
settled || fail "the ticket never settled"

home_again() { [[ $(grep -cx 'False' "$work/game.log") -ge 1 ]]; }
if [[ -n "$won" ]]; then
    wait_for 10 store_has "select 1 from log where amountp = '$won'" ||
        fail "the win of $won was never stored"
    # COLLECT on the win panel.
    sleep 0.5
    click_until 158 592 "collect" home_again
    balance=$((500 - 30 + won))
    rows="500|0|First Time bonus
0|30|You bought new Scratch Game - HalfMillion Game
$won|0|You won QX points while playing - HalfMillion Game"
else
    # A lost ticket goes home by itself 4 seconds after settling.
    wait_for 15 home_again || fail "the lost ticket never went home"
    balance=470
    rows="500|0|First Time bonus
0|30|You bought new Scratch Game - HalfMillion Game"
fi

settings=$(sql "select user || '|' || lastlogindate || '|' || totalamount from settings")
[[ "$settings" == "Ann|2026/12/23|$balance" ]] || fail "settings row is '$settings'"
history=$(sql "select amountp || '|' || amountn || '|' || info from log order by id")
[[ "$history" == "$rows" ]] || fail "history rows are:
$history"
echo "round test: the round ended home with $balance points and its history rows"
stop_game
