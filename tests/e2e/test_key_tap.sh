#!/usr/bin/env bash
# The shortest tap a keyboard can make: each key goes down and up again in one
# burst of X events, well inside one frame, so the keyboard never reads as down
# when the game looks. Each tap still acts, once: H opens the high scores, R goes
# back, Return starts a game, B spends one bomb, Escape quits.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_open_game "$@"
game_focus

quick_tap() {
    xdotool key --delay 0 "$1"
    sleep 0.4
}

for round in 1 2 3; do
    quick_tap h
    wait_for_text 290 250 "HIGH SCORES" 3 "scores-$round" || e2e_fail "tap $round of H did not open the high scores"
    quick_tap r
    wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 3 "title-$round" || e2e_fail "tap $round of R did not go back"
done
e2e_log "H and R tapped three times each: every tap acted"

quick_tap Return
wait_for_text 725 40 "--- PILOT STATUS ---" 3 playing || e2e_fail "a tap of Return did not start a game"
shot playing
[[ "$(panel_value BOMBS)" == "2" ]] || e2e_fail "a game starts with bombs '$(panel_value BOMBS)'"
quick_tap b
wait_for_text 805 230 "1" 3 bombed || e2e_fail "a tap of B spent no bomb: '$(panel_value BOMBS)'"
sleep 0.5
shot after-bomb
[[ "$(panel_value BOMBS)" == "1" ]] || e2e_fail "one tap of B left bombs at '$(panel_value BOMBS)'"
e2e_log "Return started a game, one tap of B spent one bomb"

xdotool key --delay 0 Escape
game_wait_exit 10
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "a tap of Escape ended the game with status $GAME_STATUS"
e2e_log "a tap of Escape quit with status 0"
