#!/usr/bin/env bash
# The game as a desktop player meets it, in a real window on a virtual X display, with XTEST
# keyboard and mouse: the consent chosen with Tab and Return, the name typed without a click and
# confirmed with Return; the window resized (the game's background fills the bars beside the
# view), then a click on GET POINTS opens its panel and
# Escape closes it; Tab to the Million ticket and Return buys it. The store is read back with
# sqlite3.
#
#   desktop.sh BINARY SOURCE_DIR
set -euo pipefail

binary=${1:?usage: desktop.sh BINARY SOURCE_DIR}
source_dir=${2:?usage: desktop.sh BINARY SOURCE_DIR}
[[ -x "$binary" ]] || { echo "desktop test: no binary at $binary" >&2; exit 1; }
[[ -d "$source_dir/assets" ]] || { echo "desktop test: no assets in $source_dir" >&2; exit 1; }

TEST_NAME=desktop
on_failure() {
    if [[ -f "$work/data/scratch.db" ]]; then
        echo "--- store ---" >&2
        sqlite3 "$work/data/scratch.db" 'select * from settings; select * from log;' >&2 || true
    fi
}
# shellcheck source=lib/xsession.sh
source "$(dirname "$0")/lib/xsession.sh"
require_tools Xvfb matchbox-window-manager xdotool sqlite3 import convert

start_display
start_game "$binary" --clock "2026/12/23 10:00:00"
echo "desktop test: window ${WIDTH}x${HEIGHT}+${X}+${Y}"

keys() {
    xdotool key --delay 120 "$@"
    sleep 0.2
}
query() { sqlite3 "$work/data/scratch.db" "$1" 2>/dev/null || true; }
consent_kept() { [[ -s "$work/data/advertising.json" ]]; }
named_ann() { [[ "$(query 'select user from settings')" == "Ann" ]]; }
ticket_bought() { [[ "$(query "select count(*) from log where amountn = '25'")" == "1" ]]; }

# The consent panel comes up over the welcome panel in the first frames.
sleep 1.5
keys Tab Return
wait_for 10 consent_kept || fail "Tab and Return did not choose the advertising consent"
# The name field has the typing as soon as the welcome panel is on top.
sleep 0.5
xdotool type --delay 120 Ann
keys Return
wait_for 10 named_ann || fail "the typed name was not confirmed with Return"

# A smaller window; the content keeps its shape inside it. The window manager keeps every
# window at the screen's size, so it goes first (it is the second process of the session) and
# the keyboard focus is set by hand.
kill "${pids[1]}" 2>/dev/null || true
sleep 0.3
xdotool windowsize --sync "$window" 600 900 >/dev/null 2>&1 || xdotool windowsize "$window" 600 900
xdotool windowmove --sync "$window" 50 40 >/dev/null 2>&1 || true
xdotool windowfocus --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r scale off_x off_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 540 < h / 960 ? w / 540 : h / 960
    printf "%f %f %f\n", s, (w - 540 * s) / 2, (h - 960 * s) / 2 }')
echo "desktop test: resized to ${WIDTH}x${HEIGHT}+${X}+${Y}, scale $scale"
[[ "$WIDTH" == 600 && "$HEIGHT" == 900 ]] || fail "the window was not resized (${WIDTH}x${HEIGHT})"

# Beside the view the window shows the game's background, not plain bars of one colour: the
# home camera's colour is (41, 13, 77), the background a gradient from night to berry.
bar_colour() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "16x16+$((X + 8))+$((Y + $1))" +repage -resize '1x1!' \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]\n' info:
}
read -r r1 g1 b1 < <(bar_colour 120)
read -r r2 g2 b2 < <(bar_colour 760)
echo "desktop test: the bar beside the view at the top ($r1 $g1 $b1), at the bottom ($r2 $g2 $b2)"
(( (r1 - 41) ** 2 + (g1 - 13) ** 2 + (b1 - 77) ** 2 > 900 ||
   (r2 - 41) ** 2 + (g2 - 13) ** 2 + (b2 - 77) ** 2 > 900 )) ||
    fail "the bars beside the view are the plain background colour"
(( (r1 - r2) ** 2 + (g1 - g2) ** 2 + (b1 - b2) ** 2 > 400 )) ||
    fail "the bars beside the view are one plain colour"

# Mean brightness of a few logical pixels around a point, from a fresh screenshot.
brightness() {
    local sx sy
    read -r sx sy < <(to_screen "$1" "$2")
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "8x8+$sx+$sy" +repage -resize '1x1!' \
        -format '%[fx:int(255*(r+g+b)/3+0.5)]\n' info:
}
# The bright ticket button, dimmed by a panel's shade when one is open.
plain=$(brightness 120 360)
dimmed() { (($(brightness 120 360) < plain * 6 / 10)); }
lit() { (($(brightness 120 360) > plain * 8 / 10)); }

read -r gx gy < <(to_screen 270 636)
xdotool mousemove --sync "$gx" "$gy"
sleep 0.1
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
wait_for 5 dimmed || fail "a click on GET POINTS did not open its panel ($plain -> $(brightness 120 360))"
keys Escape
wait_for 5 lit || fail "Escape did not close the get-points panel"
# The mouse is moved off the buttons, so the keyboard alone chooses.
xdotool mousemove --sync "$X" "$Y"

keys Tab Return
wait_for 10 ticket_bought || fail "Tab and Return did not buy the Million ticket"
[[ "$(query 'select totalamount from settings')" == "475" ]] ||
    fail "the balance after the purchase is $(query 'select totalamount from settings')"
echo "desktop test: consent, name, resize, GET POINTS, Escape and a ticket bought from the keyboard"
stop_game
