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

TEST_NAME=window
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
require_tools Xvfb matchbox-window-manager xdotool import convert

start_display
start_game "$binary" --scene Demo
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
# One click; a click the game dropped is a failure, never clicked again.
click_button
wait_for 10 is_green || fail "the click did not turn the marker green (marker $(marker_colour))"
cp "$work/shot.png" "${WINDOW_TEST_SHOT:-/dev/null}" 2>/dev/null || true
echo "window test: the click turned the marker green"
stop_game
