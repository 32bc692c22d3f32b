#!/usr/bin/env bash
# The Windows exe started under Wine on a private X server, beside the Linux build of the
# same source: an unknown video driver fails with its one line and status 1; with no sound
# device it starts all the same; the window is titled as on Linux; its title screen reads
# the same and its status panel is the Linux build's pixel for pixel (the starfield is
# seeded by the clock, so the field's stars differ); Escape ends it with status 0.
#   test_wine_start.sh path/to/quorix.exe
# Environment: QUORIX_LINUX_GAME (the Linux quorix), QUORIX_WINE_RUN (wine-run.sh),
# WINEPREFIX, and the end-to-end helpers' variables (tests/e2e/lib.sh).
set -euo pipefail
# One start at a time in a prefix, as its session is bound to one display; what Wine
# starts does not inherit the lock (flock -o), which ends with this script.
if [[ -z "${QUORIX_WINE_START_LOCKED:-}" ]]; then
    [[ -n "${WINEPREFIX:-}" ]] || { echo "FAIL: WINEPREFIX is not set (CTest sets it)" >&2; exit 1; }
    mkdir -p "$(dirname "$WINEPREFIX")"
    QUORIX_WINE_START_LOCKED=1 exec flock -o "$WINEPREFIX.start.lock" bash "$0" "$@"
fi
source "$(dirname "$0")/../e2e/lib.sh"
[[ $# -eq 1 && -f "$1" ]] || e2e_fail "usage: $0 path/to/quorix.exe"
windows_game=$(realpath "$1")
[[ -x "${QUORIX_WINE_RUN:-}" ]] || e2e_fail "QUORIX_WINE_RUN is not set (CTest sets it)"
e2e_begin "${QUORIX_LINUX_GAME:-}"
linux_game=$QUORIX
under_wine=$WORKDIR/.quorix-under-wine
# The Windows game looks for sound as a player's would (game_start asks for the silent
# dummy driver): with no device here, WASAPI and the rest fail and it plays on in silence.
printf '#!/bin/sh\nunset SDL_AUDIODRIVER\nexec "%s" "%s"\n' "$QUORIX_WINE_RUN" "$windows_game" >"$under_wine"
chmod +x "$under_wine"
xvfb_start

# Wine's own processes run in a session of their own, up before the game on this display
# and printing to the session's log; it ends before the X server does.
trap 'ended=$?; set +e; "$QUORIX_WINE_RUN" --session-end; (exit $ended); e2e_cleanup' EXIT
"$QUORIX_WINE_RUN" --session-start "$ARTEFACTS/wine-session.log" || e2e_fail "no Wine session (see $ARTEFACTS)"

# The lines Wine itself prints in a program's output: its notes ("wine: ...", as of a
# crash) and, should WINEDEBUG let one through, a channel's "0024:err:..."; the test
# judges the game by the rest, by its exit status and by its window.
wine_line='^(wine: |wine client error|[0-9a-f]{4}:(err|fixme|warn|trace|info):)'
game_output() { grep -Ev "$wine_line" "$WORKDIR/game.log" || true; }
note_wine_lines() {
    local lines
    lines=$(grep -E "$wine_line" "$WORKDIR/game.log" || true)
    [[ -z "$lines" ]] || e2e_log "$1: Wine printed, beside the game: $lines"
}

status=0
(cd "$WORKDIR" && SDL_VIDEODRIVER=nonexistent "$under_wine") >"$WORKDIR/game.log" 2>&1 || status=$?
note_wine_lines "unknown driver"
e2e_log "unknown driver: status $status, output '$(game_output)'"
[[ $status -eq 1 ]] || e2e_fail "an unknown video driver: exit status $status, not 1"
# Windows' C library ends a line with CR LF.
[[ "$(game_output)" == $'SDL initialization failed: nonexistent not available\r' ]] ||
    e2e_fail "an unknown video driver: the output is not its one line: '$(game_output | cat -A)'"

# Wine keeps the inside of a window in a child X window one pixel up and left of the
# window Windows names, which cuts that outer pixel off: the picture is the child's.
inner_window() { xwininfo -id "$WID" -children | awk '/ child(ren)?:$/ {getline; print $1; found = 1; exit} END {exit !found}'; }
has_inside() { inner_window >/dev/null; }
inside_of_window() {
    local info child
    e2e_wait_until "the inside of the window $WID" has_inside  # made once the renderer draws into it
    child=$(inner_window)
    info=$(xwininfo -id "$child")
    WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    WIN_W=$(awk '/Width:/ {print $2}' <<<"$info")
    WIN_H=$(awk '/Height:/ {print $2}' <<<"$info")
}

# Starts one build, checks its window, keeps its title screen as $1.ppm, ends it by Escape.
title_screen_of() {
    game_start
    game_wait_window
    [[ "$(xdotool getwindowname "$WID")" == "Quorix Release - SDL3" ]] ||
        e2e_fail "$1: window title is '$(xdotool getwindowname "$WID")'"
    [[ "$1" == windows ]] && inside_of_window
    [[ "$WIN_W" == 950 && "$WIN_H" == 900 ]] || e2e_fail "$1: the picture is ${WIN_W}x$WIN_H, not 950x900"
    local line
    for line in "240 300 ZORVAK: MASTER RELEASE" "240 410 PRESS ENTER TO START"; do
        read -r x y text <<<"$line"
        wait_for_text "$x" "$y" "$text" 30 "$1-title" || e2e_fail "$1: no '$text' at $x,$y"
    done
    cp "$SHOT" "$WORKDIR/$1.ppm"
    game_focus
    # The options screen: O opens it, the palette row changes and is kept in settings.ini
    # at once, and Escape there goes back to the title without quitting.
    key_tap o
    wait_for_text 170 200 "--- OPTIONS ---" 30 "$1-options" || e2e_fail "$1: O did not open the options"
    local _
    for _ in 1 2 3 4; do key_tap Down; done
    key_tap Right
    wait_for_text 420 404 "COLOUR-BLIND SAFE" 30 "$1-options-changed" || e2e_fail "$1: the palette row did not change"
    e2e_wait_until "$1: the palette kept in settings.ini" grep -q '^palette = colour-blind' "$WORKDIR/settings.ini"
    key_tap Escape
    wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 30 "$1-title-again" || e2e_fail "$1: Escape did not leave the options"
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "$1: Escape on the options screen ended the game"
    rm -f "$WORKDIR/settings.ini"
    key_down Escape
    game_wait_exit 30
    key_up Escape
    [[ "$1" != windows ]] || note_wine_lines "$1"
    [[ $GAME_STATUS -eq 0 ]] || e2e_fail "$1: Escape ended the game with status $GAME_STATUS"
    # A start that works says nothing.
    [[ "$1" != windows || -z "$(game_output)" ]] || e2e_fail "$1: unexpected output '$(game_output)'"
    e2e_log "$1: titled, title screen read, options changed and kept, Escape: exit status 0"
}

QUORIX=$under_wine title_screen_of windows
QUORIX=$linux_game title_screen_of linux

# The panel, right of the divider (where the two builds' stars may lie over it), less
# the bottom row and right column Wine cuts off.
for build in windows linux; do
    convert "$WORKDIR/$build.ppm" -crop 246x898+703+1 +repage "$ARTEFACTS/$build-panel.png"
done
differing=$(compare -metric AE "$ARTEFACTS/windows-panel.png" "$ARTEFACTS/linux-panel.png" \
    "$ARTEFACTS/panel-difference.png" 2>&1 >/dev/null) || true
[[ "$differing" == 0 ]] || e2e_fail "the status panel differs from the Linux build's in $differing pixels (see $ARTEFACTS)"
e2e_log "the status panel is the Linux build's, pixel for pixel"
