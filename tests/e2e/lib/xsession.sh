# Shared by the real-window tests: a virtual X display with a window manager, the game in a
# window on it, and the mapping from the game's 540x960 logical points to screen pixels.
# Source it after setting TEST_NAME; it sets up `work` (a temp folder) and `pids`, and cleans
# both up on exit. A script may define before_cleanup() (runs first, whatever the outcome)
# and on_failure() (to say more when it fails).

work=$(mktemp -d "${TMPDIR:-/tmp}/scratch-${TEST_NAME}-XXXXXX")
pids=()
cleanup() {
    local status=$?
    if declare -F before_cleanup >/dev/null; then
        before_cleanup || true
    fi
    if [[ $status -ne 0 ]] && declare -F on_failure >/dev/null; then
        on_failure || true
    fi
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
    echo "$TEST_NAME test: $*" >&2
    exit 1
}

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing"
    done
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

# Xvfb on a display it picks itself, and a window manager for focus and placement.
start_display() {
    Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    display_ready() { [[ -s "$work/display" ]] && grep -q '[0-9]' "$work/display"; }
    wait_for 20 display_ready || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=":$(tr -dc '0-9' <"$work/display")"
    export DISPLAY
    matchbox-window-manager -use_titlebar no >"$work/wm.log" 2>&1 &
    pids+=($!)
}

# Starts the game in a window with the given options (its log goes to $work/game.log) and
# waits until the window holds still. Sets `game`, `window`, X, Y, WIDTH, HEIGHT, `scale`,
# `off_x` and `off_y`.
start_game() {
    local binary=$1
    shift
    export SDL_VIDEODRIVER=x11
    export SDL_AUDIODRIVER=dummy
    # Mesa's software GL driver is unloaded at SDL_Quit while its globals still point at what
    # it allocated, so LeakSanitizer would report those blocks from a module it can no longer
    # name. Loaded for the game's whole life (after the sanitizer runtime, which comes first),
    # they stay reachable, as they are.
    local preload="" asan_runtime gl_driver
    asan_runtime=$(ldd "$binary" | awk '/libasan/ { print $3 }')
    gl_driver=$(find /usr/lib -path '*/dri/swrast_dri.so' 2>/dev/null | head -n 1)
    if [[ -n "$asan_runtime" && -n "$gl_driver" ]]; then
        preload="$asan_runtime $gl_driver"
    fi
    LD_PRELOAD="$preload" "$binary" --data-dir "$work/data" --log "$work/game.log" "$@" \
        >"$work/game.out" 2>&1 &
    game=$!
    pids+=("$game")
    window=""
    find_window() {
        game_running
        window=$(xdotool search --onlyvisible --name 'Scratch' 2>/dev/null | head -n 1) || true
        [[ -n "$window" ]]
    }
    wait_for 30 find_window || fail "no game window appeared"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    # The window manager may still be placing and sizing the window.
    local geometry=""
    geometry_settled() {
        local now
        now=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || return 1
        [[ -n "$geometry" && "$now" == "$geometry" ]] && return 0
        geometry=$now
        return 1
    }
    wait_for 10 geometry_settled || fail "the window never settled"
    eval "$geometry"
    # The content is scaled to fit with its aspect kept, and centred.
    read -r scale off_x off_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        s = w / 540 < h / 960 ? w / 540 : h / 960
        printf "%f %f %f\n", s, (w - 540 * s) / 2, (h - 960 * s) / 2 }')
}

# Ends the game as closing the window does and checks it went cleanly: exit code 0 and no
# sanitizer report (a leak, a bad access) in what it printed.
stop_game() {
    game_running
    kill -TERM "$game"
    game_gone() { ! kill -0 "$game" 2>/dev/null; }
    wait_for 30 game_gone || fail "the game did not end within 30 s of SIGTERM"
    local status=0
    wait "$game" || status=$?
    if grep -qE 'ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:' "$work/game.out"; then
        fail "the game's sanitizers reported: $(cat "$work/game.out")"
    fi
    ((status == 0)) || fail "the game ended with exit code $status: $(cat "$work/game.out")"
}

game_running() {
    kill -0 "$game" 2>/dev/null || fail "the game exited: $(cat "$work/game.out")"
}

# Screen position of a logical point (origin top-left of the content).
to_screen() {
    awk -v x="$1" -v y="$2" -v s="$scale" -v ox="$off_x" -v oy="$off_y" -v wx="$X" -v wy="$Y" \
        'BEGIN { printf "%d %d\n", wx + ox + x * s + 0.5, wy + oy + y * s + 0.5 }'
}
