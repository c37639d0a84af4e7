#!/usr/bin/env bash
# The game in a real window on a virtual X display: click the demo button with XTEST input and
# check on a screenshot that the marker sprite turned green, which only the click does.
#
#   window.sh BINARY SOURCE_DIR
#
# WINDOW_TEST_SHOT=FILE keeps the last screenshot.
set -euo pipefail

binary=${1:?usage: window.sh BINARY SOURCE_DIR}
source_dir=${2:?usage: window.sh BINARY SOURCE_DIR}
[[ -x "$binary" ]] || { echo "window test: no binary at $binary" >&2; exit 1; }
[[ -d "$source_dir/assets" ]] || { echo "window test: no assets in $source_dir" >&2; exit 1; }
for tool in Xvfb matchbox-window-manager xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "window test: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/scratch-window-XXXXXX")
pids=()
cleanup() {
    local status=$?
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [[ $status -ne 0 && -f "$work/game.log" ]]; then
        echo "--- game log ---" >&2
        tail -n 40 "$work/game.log" >&2 || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "window test: $*" >&2
    exit 1
}

# Runs the check every 0.1 s until it succeeds (true) or `seconds` have passed (false).
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    while ((SECONDS < deadline)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    "$@"
}

# The X server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
display_ready() { [[ -s "$work/display" ]] && grep -q '[0-9]' "$work/display"; }
wait_for 20 display_ready || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(tr -dc '0-9' <"$work/display")"
export DISPLAY

# A window manager gives the game keyboard focus and a place on the screen.
matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
pids+=($!)

export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
"$binary" --data-dir "$work/data" --scene Demo --log "$work/game.log" >"$work/game.out" 2>&1 &
game=$!
pids+=("$game")

window=""
find_window() {
    kill -0 "$game" 2>/dev/null || fail "the game exited: $(cat "$work/game.out")"
    window=$(xdotool search --onlyvisible --name 'Scratch' 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]]
}
wait_for 30 find_window || fail "no game window appeared"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

# The window manager may still be placing and sizing the window; wait until it holds still.
geometry=""
geometry_settled() {
    local now
    now=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || return 1
    [[ -n "$geometry" && "$now" == "$geometry" ]] && return 0
    geometry=$now
    return 1
}
wait_for 10 geometry_settled || fail "the window never settled"
# Where the 540x960 content sits in the window: scaled to fit, aspect kept, centred.
eval "$geometry"
read -r scale off_x off_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 540 < h / 960 ? w / 540 : h / 960
    printf "%f %f %f\n", s, (w - 540 * s) / 2, (h - 960 * s) / 2 }')
# Screen position of a logical point (origin top-left of the content).
to_screen() {
    awk -v x="$1" -v y="$2" -v s="$scale" -v ox="$off_x" -v oy="$off_y" -v wx="$X" -v wy="$Y" \
        'BEGIN { printf "%d %d\n", wx + ox + x * s + 0.5, wy + oy + y * s + 0.5 }'
}
read -r button_x button_y < <(to_screen 270 740)
# The marker sprite's middle, 60 x 60 logical pixels around (390, 330).
read -r marker_x marker_y < <(to_screen 360 300)
marker_size=$(awk -v s="$scale" 'BEGIN { printf "%d", 60 * s }')
read -r corner_x corner_y < <(to_screen 4 4)
echo "window test: window ${WIDTH}x${HEIGHT}+${X}+${Y}, button at $button_x,$button_y," \
    "marker at $marker_x,$marker_y"

# Mean colour "r g b" of a screen rectangle, from a fresh screenshot of the whole display.
colour() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "${3}x${4}+$1+$2" +repage -resize '1x1!' \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]\n' info:
}
marker_colour() { colour "$marker_x" "$marker_y" "$marker_size" "$marker_size"; }
corner_colour() { colour "$corner_x" "$corner_y" 4 4; }
# The demo's dark blue background (28, 33, 64).
is_background() {
    local r g b
    read -r r g b < <(corner_colour) || return 1
    ((r < 50 && g < 55 && b > 45 && b < 90))
}
# Plain, the sprite is orange and pale (about 180, 122, 83); tinted, green outweighs the rest.
is_green() {
    local r g b
    read -r r g b < <(marker_colour) || return 1
    ((g > 60 && g > 2 * r && g > 2 * b))
}

wait_for 30 is_background || fail "the demo scene never showed (corner $(corner_colour))"
is_green && fail "the marker is green before any click"

# XTEST input on the root window, as a player's mouse would arrive.
click_button() {
    xdotool mousemove --sync "$button_x" "$button_y"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
clicked=no
for attempt in 1 2 3; do
    click_button
    if wait_for 5 is_green; then
        clicked=yes
        break
    fi
    # Five seconds is hundreds of frames: a click that shows nothing by then never arrived.
    echo "window test: click $attempt did not show, trying again" >&2
done
[[ $clicked == yes ]] || fail "the marker did not turn green (marker $(marker_colour))"
cp "$work/shot.png" "${WINDOW_TEST_SHOT:-/dev/null}" 2>/dev/null || true
echo "window test: the click turned the marker green"
