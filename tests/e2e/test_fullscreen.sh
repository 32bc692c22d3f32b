#!/usr/bin/env bash
# Under a window manager: on a screen too small for it the window starts shrunk to
# the usable area with its shape kept; F11 and Alt+Return fill the screen with the
# picture letterboxed and come back; Alt+Return does not also start a game.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

readonly TITLE="ZORVAK: MASTER RELEASE"

# Waits for the window to be $1 x $2 (or, with $3 = at-origin, also at 0,0).
sized() {
    game_geometry
    [[ "$WIN_W" == "$1" && "$WIN_H" == "$2" ]] && { [[ "${3:-}" != at-origin ]] || [[ "$WIN_X$WIN_Y" == 00 ]]; }
}
wait_size() { e2e_wait_until "the window at $1x$2 ${3:-}" sized "$@"; }

# shot_title NAME: screenshots the filled screen until the title, halved, reads whole: the
# game draws at the new size some frames after the window has it.
title_halved() {
    convert "$ARTEFACTS/$1.png" -sample 50% "$SHOT" && [[ "$(text_at 240 300 ${#TITLE})" == "$TITLE" ]]
}
shot_title() { e2e_wait_until "the title at 2x in $1.png" shot_then "$1" title_halved "$1"; }

# --- A laptop screen: 1366 x 768 less the frame is too short for 900 rows.
xvfb_start 1366x768
wm_start
game_start
game_wait_window
# The window shows at its usual size first and is fitted right after, in one move.
# The frame's rows (top + bottom) as the window manager reports them: left, right, top, bottom.
frame_rows() { xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | awk -F'[=,]' '/=/ {print $4 + $5}'; }
fitted() { game_geometry && [[ -n "$(frame_rows)" ]] && ((WIN_Y + WIN_H <= 768 && WIN_H == 768 - $(frame_rows))); }
e2e_wait_until "the window fitted to the 1366x768 screen" fitted
shot fit-laptop
frame_rows=$(frame_rows)
((WIN_Y + WIN_H <= 768 && WIN_X >= 0 && WIN_X + WIN_W <= 1366)) ||
    e2e_fail "the window ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y does not fit the 1366x768 screen"
((WIN_H == 768 - frame_rows)) || e2e_fail "the window is ${WIN_H} rows high, not the usable $((768 - frame_rows))"
((WIN_W == WIN_H * 950 / 900)) || e2e_fail "the window ${WIN_W}x$WIN_H lost the 950:900 shape"
# A fixed-size window tells the window manager a maximum equal to its minimum.
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
min=$(awk -F': ' '/minimum size/ {print $2}' <<<"$hints")
max=$(awk -F': ' '/maximum size/ {print $2}' <<<"$hints")
[[ -n "$min" && "$min" == "$max" ]] && e2e_fail "the window cannot be resized: $hints"
e2e_log "fitted to the laptop screen: ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y"
key_down Escape
game_wait_exit 10
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
kill "$WM_PID" "$XVFB_PID"
wait "$WM_PID" "$XVFB_PID" 2>/dev/null || true
WM_PID= XVFB_PID=

# --- A screen of exactly 2x: the window starts as always; fullscreen is crisp 2x.
xvfb_start 1900x1800
wm_start
game_start
game_wait_window
[[ "$WIN_W" == 950 && "$WIN_H" == 900 ]] || e2e_fail "on a large screen the window is ${WIN_W}x$WIN_H"
xdotool windowactivate --sync "$WID"
wait_for_text 240 300 "$TITLE" 5 title || e2e_fail "no title screen"

key_tap F11
wait_size 1900 1800 at-origin
shot_title fullscreen-f11
divider_shown || e2e_fail "fullscreen: no divider at x 701: $(pixel_at 701 450), $(pixel_at 701 460)"
e2e_log "F11: fills the screen, picture at 2x"

key_tap F11
wait_size 950 900
e2e_log "F11 again: back to 950x900"

xdotool keydown alt keydown Return
sleep 0.3
xdotool keyup Return keyup alt
wait_size 1900 1800 at-origin
# The keys are read in one pass, so a frame drawn at the new size shows whether Return
# also acted: a game started would have taken the title away.
shot_title fullscreen-alt-return
e2e_log "Alt+Return: fullscreen, still on the title"

xdotool keydown alt keydown Return
sleep 0.3
xdotool keyup Return keyup alt
wait_size 950 900
key_down Escape
game_wait_exit 10
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
