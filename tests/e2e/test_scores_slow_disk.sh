#!/usr/bin/env bash
# A disk that takes six seconds to sync (a preloaded shim): the lost game's save runs
# behind the frames. While it syncs, the game-over screen is up, R and H are answered and
# the high-score screen already lists the game's score; Escape then waits for the save,
# and the table is whole on disk once the game has ended.
source "$(dirname "$0")/hostile_scores.sh"
SHIM=$(dirname "$(realpath "$1")")/tests/e2e/libquorix_slow_disk_shim.so
[[ -f "$SHIM" ]] || e2e_fail "the slow-disk shim is not built: $SHIM"
GAME_ENV=("LD_PRELOAD=$SHIM" "QUORIX_SLOW_SYNC_MS=6000")

e2e_begin "$@"
GAME_DIR=$WORKDIR/play
mkdir "$GAME_DIR"
xvfb_start
scores_game_start
game_wait_window
game_focus
wait_for_text 240 300 "$TITLE" 5 01-title || e2e_fail "no title screen"

syncs() { grep -c "^slow disk: sync $1\$" "$WORKDIR/game.log" || true; }
ended_before=$(syncs ends)
key_tap Return
wait_for_text 300 380 "GAME OVER" 150 02-gameover || e2e_fail "no game over within 150 s"
GAME_SCORE=$(panel_number SCORE) || e2e_fail "unreadable score on the panel"
e2e_log "game over with $GAME_SCORE"
# A save on the frame would show this screen only after both of its syncs.
(($(syncs ends) == ended_before)) || e2e_fail "the game-over screen waited for the save's syncs"

key_tap r
wait_for_text 240 300 "$TITLE" 3 03-title || e2e_fail "R was not answered while the save ran"
key_tap h
wait_for_text 290 250 "HIGH SCORES" 3 04-highscores || e2e_fail "H was not answered while the save ran"
best=$(printf '%06d' "$GAME_SCORE")
wait_for_text 300 320 "$best" 3 04-highscores ||
    e2e_fail "while the save runs the table shows '$(text_at 300 320 ${#best})', not the game's $best"
key_tap r
wait_for_text 240 300 "$TITLE" 3 05-title || e2e_fail "R was not answered while the save ran"
(($(syncs ends) < ended_before + 2)) || e2e_fail "the save was over before the keys were answered: nothing shown"
[[ ! -e "$GAME_DIR/highscores.dat" || ! -s "$GAME_DIR/highscores.dat" ]] ||
    e2e_fail "the table was on disk before the save's syncs ended"
e2e_log "frames and keys kept coming during the save"

key_down Escape
game_wait_exit 30
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
(($(syncs ends) == ended_before + 2)) || e2e_fail "the game ended before its save did: $(cat "$WORKDIR/game.log")"
expected=$(printf '%s\n' "$GAME_SCORE" 0 0 0 0)
[[ "$(cat "$GAME_DIR/highscores.dat" 2>/dev/null)" == "$expected" ]] ||
    e2e_fail "after quitting the table holds '$(tr '\n' ' ' <"$GAME_DIR/highscores.dat")', not $GAME_SCORE and four zeros"
left=$(cd "$GAME_DIR" && ls -A | grep -v '^highscores\.dat$' || true)
[[ -z "$left" ]] || e2e_fail "the save left $left"
e2e_log "Escape waited for the save: the table is whole"
