# A whole visit with something hostile at highscores.dat, shared by the test_scores_*.sh
# tests: H shows the high-score screen, R returns, a game left alone ends and saves, and
# Escape still ends the program with status 0. Nothing may freeze the game on the way.
# The test defines scores_set_up (makes the file) and scores_check (after the game over),
# and may set GAME_ENV to NAME=VALUE words for the game's environment.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly TITLE="ZORVAK: MASTER RELEASE"
GAME_ENV=()

scores_visit() {
    e2e_begin "$@"
    scores_set_up
    xvfb_start
    game_start "${GAME_ENV[@]}"
    game_wait_window
    game_focus
    wait_for_text 240 300 "$TITLE" 5 01-title || e2e_fail "no title screen"

    key_tap h
    wait_for_text 290 250 "HIGH SCORES" 5 02-highscores || e2e_fail "H froze the game or showed no high scores"
    wait_for_text 300 320 "000000" 3 02-highscores || e2e_fail "the table shows '$(text_at 300 320 6)', not zeros"
    key_tap r
    wait_for_text 240 300 "$TITLE" 5 03-title || e2e_fail "R did not return to the title: the game froze"
    e2e_log "high-score screen and back"

    key_tap Return
    wait_for_text 300 380 "GAME OVER" 150 04-gameover || e2e_fail "no game over within 150 s: the save froze the game?"
    e2e_log "game over"
    scores_check
    local left
    left=$(cd "$WORKDIR" && ls -A | grep '^\.highscores\.dat\.' || true)
    [[ -z "$left" ]] || e2e_fail "the save left $left"

    key_down Escape
    game_wait_exit 10
    key_up Escape
    [[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
    e2e_log "Escape: exit status 0"
}
