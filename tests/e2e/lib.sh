# Shared helpers of the end-to-end tests: a private Xvfb, the real quorix binary
# in a fresh working directory, real key events through XTEST (xdotool), and
# screenshots read back with the game's own font. Sourced by tests/e2e/test_*.sh
# and scripts/screenshots.sh; each test gets the binary's path as $1.
#
# Environment (CTest sets all of it; by hand the defaults below apply):
#   QUORIX_SCREEN_TEXT, QUORIX_WM_CLOSE  helper programs built beside the tests
#   QUORIX_E2E_ARTEFACTS                 where screenshots and logs are kept
#   QUORIX_REQUIRE_FULL_GAME=1           a missing piece of the game fails the test
#                                        instead of skipping it

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x-session.sh"

E2E_SKIP=77
E2E_NAME=$(basename "${0%.sh}")

# How long a wait for something the game or the X server must do may last before the
# test calls it hung. Every wait ends as soon as what it waits for happens, so this
# only bounds a failure; it is long because a loaded machine (CI beside other builds,
# two cores shared by parallel tests) can stretch a tenth of a second to many seconds.
E2E_PATIENCE=${QUORIX_E2E_PATIENCE:-120}

# e2e_patience [SECONDS]: the bound for one wait, never less than E2E_PATIENCE.
e2e_patience() { echo $((${1:-0} > E2E_PATIENCE ? ${1:-0} : E2E_PATIENCE)); }

# e2e_wait_until WHAT COMMAND...: runs the command every tenth of a second until it
# succeeds; fails the test, naming WHAT, if the game exits first or the patience runs out.
e2e_wait_until() {
    local what=$1 deadline=$((SECONDS + E2E_PATIENCE))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || e2e_fail "$what: not within $E2E_PATIENCE s"
        if [[ -n "$GAME_PID" ]] && ! kill -0 "$GAME_PID" 2>/dev/null; then
            e2e_fail "the game exited while waiting for $what: $(cat "$WORKDIR/game.log" 2>/dev/null)"
        fi
        sleep 0.1
    done
}

e2e_log() { echo "[$E2E_NAME $(date +%T)] $*"; }

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A stage whose piece of the game has not landed yet: skipped with the reason.
e2e_skip() {
    if [[ "${QUORIX_REQUIRE_FULL_GAME:-0}" == 1 ]]; then
        e2e_fail "$* (the full game is required)"
    fi
    echo "SKIP: $*" >&2
    exit $E2E_SKIP
}

# Sets up the run: binary, helpers, artefact directory, a fresh working directory.
e2e_begin() {
    [[ $# -ge 1 && -x "$1" ]] || e2e_fail "usage: $0 path/to/quorix"
    QUORIX=$(realpath "$1")
    local tools
    tools=$(dirname "$QUORIX")/tests/e2e
    SCREEN_TEXT=${QUORIX_SCREEN_TEXT:-$tools/quorix_screen_text}
    WM_CLOSE=${QUORIX_WM_CLOSE:-$tools/quorix_wm_close}
    ARTEFACTS=${QUORIX_E2E_ARTEFACTS:-$PWD/e2e-artefacts/$E2E_NAME}
    local tool
    for tool in Xvfb xdotool xwininfo xprop import convert gdb; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps.sh installs it)"
    done
    [[ -x "$SCREEN_TEXT" && -x "$WM_CLOSE" ]] || e2e_fail "helpers not built: $SCREEN_TEXT $WM_CLOSE"
    rm -rf "$ARTEFACTS"
    mkdir -p "$ARTEFACTS"
    WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/quorix-e2e.XXXXXX")
    XVFB_PID=
    GAME_PID=
    WM_PID=
    trap e2e_cleanup EXIT
}

# Stops what this run started (by its own pids) and keeps the game's output.
e2e_cleanup() {
    local status=$?
    if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        # A game stuck in a system call never handles the polite request.
        local i
        for i in $(seq 50); do
            kill -0 "$GAME_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    if [[ -n "$WM_PID" ]]; then
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
    fi
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    cp "$WORKDIR"/game.log "$ARTEFACTS"/ 2>/dev/null || true
    # Only a regular table file: copying a FIFO would wait for a writer.
    if [[ -f "$WORKDIR"/highscores.dat ]]; then cp "$WORKDIR"/highscores.dat "$ARTEFACTS"/ 2>/dev/null || true; fi
    chmod -R u+w "$WORKDIR" 2>/dev/null || true  # a test may leave a read-only folder
    rm -rf "$WORKDIR"
    [[ $status -eq 0 ]] || echo "artefacts: $ARTEFACTS" >&2
    exit $status
}

# Starts a private X server, 1280x1024 unless $1 says WxH.
xvfb_start() {
    xvfb_launch "$WORKDIR" "${1:-}" || e2e_fail "no X server for the test"
    e2e_log "Xvfb on $DISPLAY"
}

# Starts the game in the working directory; extra NAME=VALUE arguments go to its
# environment. Its sound goes to SDL's silent dummy driver unless a test asks for
# another, so no test plays aloud on a machine with speakers.
game_start() {
    (cd "$WORKDIR" && exec env SDL_AUDIODRIVER=dummy "$@" "$QUORIX" >game.log 2>&1) &
    GAME_PID=$!
}

# The game's window once it is mapped; empty while there is none.
viewable_game_window() {
    local id
    for id in $(xdotool search --name "^$QUORIX_TITLE\$" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
    done
    return 0
}

# Waits for the game's window; sets WID and the window's place on the screen. The
# same mapped window must be seen twice in a row: SDL 3 may replace its first window
# while it sets up the renderer, and a test must not hold on to the one that goes.
game_wait_window() {
    local id previous= deadline=$((SECONDS + E2E_PATIENCE))
    WID=
    while ((SECONDS < deadline)); do
        id=$(viewable_game_window)
        if [[ -n "$id" && "$id" == "$previous" ]]; then
            WID=$id
            break
        fi
        previous=$id
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game exited before its window showed: $(cat "$WORKDIR/game.log")"
        sleep 0.1
    done
    if [[ -z "$WID" ]]; then
        no_window_report >"$ARTEFACTS/no-window.txt" 2>&1 || true
        e2e_fail "no window titled '$QUORIX_TITLE' within $E2E_PATIENCE s (what the game and the screen were doing: $ARTEFACTS/no-window.txt)"
    fi
    game_geometry
}

# Where a game that shows no window stands: the screen's windows, and the game's
# threads (with gdb, where it is installed).
no_window_report() {
    echo "--- windows on $DISPLAY"
    xwininfo -root -tree
    echo "--- game process $GAME_PID"
    threads_of "$GAME_PID"
    if [[ -n "$WM_PID" ]]; then
        echo "--- window manager $WM_PID"
        cat "$WORKDIR/wm.log"
        threads_of "$WM_PID"
    fi
}

threads_of() {  # PID: its state, each thread's wait, and their stacks
    grep -E '^(State|Threads)' "/proc/$1/status" || { echo "process $1 is gone"; return 0; }
    local task
    for task in /proc/"$1"/task/*; do echo "$task $(cat "$task/wchan")"; done
    timeout 30 gdb -p "$1" -batch -ex 'thread apply all bt' </dev/null
}

# A window manager, for the tests of what one does: frames, fullscreen, focus,
# minimising. Returns once openbox has finished starting, which it shows by giving
# the focus to its own supporting window: it announces itself on the root earlier,
# and a window mapped in between has its map request read during openbox's start-up
# but handled only when some later event reaches openbox, in a quiet test never,
# while SDL waits for the window to be mapped. (A first start of openbox, building
# the font cache, stretched that gap to 0.1 s.)
wm_start() {
    command -v openbox >/dev/null || e2e_fail "openbox is missing (scripts/install-deps.sh installs it)"
    openbox --sm-disable >"$WORKDIR/wm.log" 2>&1 &
    WM_PID=$!
    local check deadline=$((SECONDS + E2E_PATIENCE))
    while ((SECONDS < deadline)); do
        check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
        if [[ -n "$check" ]] && (($(xdotool getwindowfocus 2>/dev/null || echo 0) == check)); then
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || e2e_fail "openbox did not start: $(cat "$WORKDIR/wm.log")"
        sleep 0.05
    done
    e2e_fail "openbox did not finish starting within $E2E_PATIENCE s"
}

# The window's place and size now (after a resize or fullscreen).
game_geometry() {
    local info
    info=$(xwininfo -id "$WID")
    WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    WIN_W=$(awk '/Width:/ {print $2}' <<<"$info")
    WIN_H=$(awk '/Height:/ {print $2}' <<<"$info")
}

# The usual opening: set up, a private X server, the game and its window.
e2e_open_game() {
    e2e_begin "$@"
    xvfb_start
    game_start
    game_wait_window
}

# Gives the window the keyboard: no window manager runs, so focus is set by hand. Returns
# once the server says the window has it, so the next key goes to the game.
game_focus() {
    xdotool mousemove $((WIN_X + WIN_W / 2)) $((WIN_Y + WIN_H / 2))
    xdotool windowfocus "$WID"
    e2e_wait_until "the keyboard focus on the game's window" has_focus
}
has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$WID" ]]; }

# Waits for the game to end (at most $1 seconds, never less than the patience); sets
# GAME_STATUS. Fails on a timeout.
game_wait_exit() {
    local limit
    limit=$(e2e_patience "$1")
    local deadline=$((SECONDS + limit))
    while kill -0 "$GAME_PID" 2>/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "the game still runs $limit s later"
        sleep 0.1
    done
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=
}

# Real key events: the game reads held keys once a frame, so a tap has to last
# several frames to be seen at all.
key_down() { xdotool keydown "$1"; }
key_up() { xdotool keyup "$1"; }
key_tap() {
    xdotool keydown "$1"
    sleep "${2:-0.25}"
    xdotool keyup "$1"
    sleep 0.2
}

# Takes a screenshot of the window: artefact $ARTEFACTS/$1.png, readable as $SHOT.
shot() {
    import -window root -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$ARTEFACTS/$1.png"
    SHOT=$WORKDIR/$1.ppm
    convert "$ARTEFACTS/$1.png" "$SHOT"
}

# The N characters at (X, Y) of the last screenshot, trailing blanks removed.
text_at() {
    local line
    line=$("$SCREEN_TEXT" read "$SHOT" "$1,$2,$3")
    echo "${line%"${line##*[! ]}"}"
}

pixel_at() { "$SCREEN_TEXT" pixel "$SHOT" "$1" "$2"; }

# The divider's colour at x 701 on row 450 or row 460: a star of the sky, at most four
# pixels tall, is drawn over the divider where it passes, so it may hide one of them.
divider_shown() {
    [[ "$(pixel_at 701 450)" == "45 60 100" || "$(pixel_at 701 460)" == "45 60 100" ]]
}

# Status panel lines by label: every value starts at x = 805.
declare -A PANEL_Y=([SCORE]=90 [CREDITS]=125 [COMBO]=160 [LIVES]=195 [BOMBS]=230 [WAVE]=265
    [CLASS]=375 [POWER]=410 [THRUSTERS]=520 [CAPACITOR]=555 [DRONES]=590)
panel_value() { text_at 805 "${PANEL_Y[$1]}" 18; }

# The whole number at the start of a panel value ("000350" -> 350, "2 (INF)" -> 2).
panel_number() {
    local v
    v=$(panel_value "$1")
    [[ "$v" =~ ^([0-9]+) ]] || return 1
    echo $((10#${BASH_REMATCH[1]}))
}

# Screenshots every half second until the text at (X, Y) starts with $3, for $4 seconds
# but never less than the patience. Stars drift through the play field's text, so a
# line is read from fresh pictures until it shows. The last screenshot is kept as
# artefact $5.
wait_for_text() {
    local deadline=$((SECONDS + $(e2e_patience "$4")))
    while :; do
        shot "$5"
        [[ "$(text_at "$1" "$2" ${#3})" == "$3" ]] && return 0
        ((SECONDS < deadline)) || return 1
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game exited while waiting for '$3': $(cat "$WORKDIR/game.log")"
        sleep 0.5
    done
}

# shot_until NAME COMMAND...: screenshots (artefact NAME) until the command, reading the
# last one, succeeds; fails as e2e_wait_until does.
shot_until() {
    local name=$1
    shift
    e2e_wait_until "$* in $name.png" shot_then "$name" "$@"
}
shot_then() {
    shot "$1"
    shift
    "$@"
}
