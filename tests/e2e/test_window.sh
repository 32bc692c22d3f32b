#!/usr/bin/env bash
# The window as a player first sees it: its title and size, the backdrop in it,
# and Escape ending the program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_open_game "$@"
e2e_log "window $WID at $WIN_X,$WIN_Y, ${WIN_W}x$WIN_H"
[[ "$(xdotool getwindowname "$WID")" == "$QUORIX_TITLE" ]] || e2e_fail "window title is '$(xdotool getwindowname "$WID")'"
[[ "$WIN_W" == 950 && "$WIN_H" == 900 ]] || e2e_fail "window is ${WIN_W}x$WIN_H, not 950x900"

# The screenshot is the game's picture, once its first frame is up: the divider at
# x 700..702 and the clear colour beside it.
shot_until window divider_shown
[[ "$(pixel_at 704 450)" == "6 8 18" ]] || e2e_fail "no backdrop right of the divider: $(pixel_at 704 450)"

game_focus
key_down Escape
game_wait_exit 10
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
e2e_log "Escape: exit status 0"
