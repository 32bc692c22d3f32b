#!/usr/bin/env bash
# A window manager that never shows a window: SDL would wait for the map for ever, so
# the game gives up after its limit, as a failed start does (status 1 and one line),
# instead of freezing before its first frame.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
silent_wm=${QUORIX_SILENT_WM:-$(dirname "$QUORIX")/tests/e2e/quorix_silent_wm}
[[ -x "$silent_wm" ]] || e2e_fail "helper not built: $silent_wm"
xvfb_start
"$silent_wm" >"$WORKDIR/wm.log" 2>&1 &
WM_PID=$!
wm_ready() {
    kill -0 "$WM_PID" 2>/dev/null || e2e_fail "the silent window manager did not start: $(cat "$WORKDIR/wm.log")"
    grep -qx ready "$WORKDIR/wm.log"
}
e2e_wait_until "the silent window manager to take the screen" wm_ready

started=$SECONDS
game_start
game_wait_exit 40
waited=$((SECONDS - started))
output=$(cat "$WORKDIR/game.log")
[[ $GAME_STATUS -eq 1 ]] || e2e_fail "status $GAME_STATUS, not 1, after $waited s: $output"
# Its last line: a library SDL loads may say something of its own first (SDL 3 in a
# bare root: "XDG_RUNTIME_DIR is invalid").
[[ "$(tail -n 1 "$WORKDIR/game.log")" == "Window creation failed: the window manager did not show the window in 20 s" ]] ||
    e2e_fail "not the game's line: $output"
((waited >= 19)) || e2e_fail "gave up after $waited s, before its limit"
e2e_log "gave up after $waited s: $output"
