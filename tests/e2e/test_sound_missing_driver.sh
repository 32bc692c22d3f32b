#!/usr/bin/env bash
# An audio driver that does not exist leaves the game silent, not broken: it
# starts, plays, says nothing about it and quits with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
xvfb_start
game_start SDL_AUDIODRIVER=nonexistent
game_wait_window
game_focus
key_tap Return
key_down space
deadline=$((SECONDS + E2E_PATIENCE))
score=0
while ((score == 0 && SECONDS < deadline)); do
    sleep 0.3
    shot play
    score=$(panel_number SCORE) || e2e_fail "unreadable status panel in play.png"
done
key_up space
((score > 0)) || e2e_fail "$E2E_PATIENCE s of firing scored nothing: the game does not play"
key_tap Escape
game_wait_exit 10
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "exit status $GAME_STATUS: $(cat "$WORKDIR/game.log")"
# SDL 3's video start-up may print lines of its own (about Wayland, say); none is about sound.
if grep -Ei 'audio|sound|device' "$WORKDIR/game.log"; then
    e2e_fail "the game logged about its sound: $(cat "$WORKDIR/game.log")"
fi
e2e_log "no audio driver: scored $score silently, exit 0"
