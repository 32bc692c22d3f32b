#!/usr/bin/env bash
# Closing the window (the close request a window manager sends) ends the
# program with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_open_game "$@"
sleep 0.5
"$WM_CLOSE" "$WID" || e2e_fail "could not send the close request"
game_wait_exit 10
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "closing the window ended the game with status $GAME_STATUS: $(cat "$WORKDIR/game.log")"
[[ ! -e "$WORKDIR/highscores.dat" ]] || e2e_fail "quitting wrote highscores.dat"
e2e_log "close request: exit status 0"
