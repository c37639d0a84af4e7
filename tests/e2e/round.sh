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

# Clicks a point once and waits for the game to show it arrived (the check); a click the game
# dropped is a failure, never clicked again.
click_then() {
    local x=$1 y=$2 what=$3
    shift 3
    click "$x" "$y"
    wait_for 10 "$@" || fail "$what: the click at $x,$y did not arrive within 10 s"
}

# The look of a logical box on screen, as a checksum of its pixels.
look_of() {
    local sx sy
    read -r sx sy < <(to_screen "$1" "$2")
    import -window root "$work/look.png" 2>/dev/null || return 1
    convert "$work/look.png" -crop "$(awk -v s="$scale" -v w="$3" -v h="$4" \
        'BEGIN { printf "%dx%d", w * s, h * s }')+$sx+$sy" +repage -format '%#' info:
}
# True once the box has looked the same in three screenshots in a row (a panel has come to
# rest), each a few frames apart.
last_look=""
still_count=0
box_still() {
    local look
    look=$(look_of "$@") || return 1
    if [[ "$look" == "$last_look" ]]; then
        still_count=$((still_count + 1))
    else
        still_count=0
        last_look=$look
    fi
    ((still_count >= 2))
}
# Waits until a box that was moving or changing has come to rest.
wait_until_still() {
    local what=$1
    shift
    last_look=""
    still_count=0
    wait_for 10 box_still "$@" || fail "$what never came to rest"
}

# Logical positions of the controls, as the scenes lay them out on the 540x960 screen.
wait_for 30 log_has "Local social network: initialised" || fail "the home screen never started"
wait_until_still "the consent panel" 120 440 300 160
click_then 270 518 "consent" log_has "Local advertising: consent set to personalised"

wait_until_still "the welcome panel" 120 380 300 260
click 270 430
xdotool type --delay 80 "Ann"
click_then 270 587 "name entry" store_has "select 1 from settings where user = 'Ann'"

click_then 270 510 "Half-Million purchase" store_has \
    "select 1 from log where info = 'You bought new Scratch Game - HalfMillion Game'"
draw_done() { log_has "Lottery won---" || log_has "-----------------BULLSHIT"; }
wait_for 20 draw_done || fail "the draw never finished"
won=$(sed -n 's/^Lottery won--------------- \([0-9]*\)$/\1/p' "$work/game.log" | head -n 1)
echo "round test: the draw gave ${won:-a loss}"

# The info panel slides in; SCRATCH NOW puts it away.
button_box=(170 853 200 80)
wait_until_still "the info panel" "${button_box[@]}"
with_button=$last_look
button_gone() { [[ "$(look_of "${button_box[@]}")" != "$with_button" ]]; }
click_then 270 893 "SCRATCH NOW" button_gone
wait_until_still "the ticket after the info panel" 120 230 300 500

# Half-Million cells at world (0,2) (-1,1) (1,1) (-1,-1) (1,-1) (0,-2), 100 px a unit around
# the screen's centre (270, 480), y up. One pass over every cell settles the ticket; a pass that
# does not is a scratch under-counted.
cells=("270 280" "170 380" "370 380" "170 580" "370 580" "270 680")
settled() { log_has "-----------------------------------finished"; }
for cell in "${cells[@]}"; do
    # shellcheck disable=SC2086
    scratch_cell $cell
done
wait_for 10 settled || fail "one pass over every cell did not settle the ticket"

home_again() { [[ $(grep -cx 'False' "$work/game.log") -ge 1 ]]; }
if [[ -n "$won" ]]; then
    wait_for 10 store_has "select 1 from log where amountp = '$won'" ||
        fail "the win of $won was never stored"
    # COLLECT on the win panel.
    wait_until_still "the win panel" 40 300 460 420
    click_then 158 592 "collect" home_again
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
