#!/usr/bin/env bash
# A disk whose syncs hang (a preloaded shim holds each one until the test lets it go): the
# lost game's save runs behind the frames. While it is held, the game-over screen is up, R
# and H are answered and the high-score screen already lists the game's score; Escape
# closes the window and then waits for the save, and the table is whole on disk once the
# game has ended.
source "$(dirname "$0")/hostile_scores.sh"
SHIM=$(dirname "$(realpath "$1")")/tests/e2e/libquorix_slow_disk_shim.so
[[ -f "$SHIM" ]] || e2e_fail "the slow-disk shim is not built: $SHIM"

e2e_begin "$@"
GATE=$WORKDIR/let-syncs-go
GAME_ENV=("LD_PRELOAD=$SHIM" "QUORIX_SLOW_SYNC_GATE=$GATE")
GAME_DIR=$WORKDIR/play
mkdir "$GAME_DIR"
xvfb_start
scores_game_start
game_wait_window
game_focus
wait_for_text 240 300 "$TITLE" 5 01-title || e2e_fail "no title screen"

syncs() { grep -c "^slow disk: sync $1\$" "$WORKDIR/game.log" || true; }
key_tap Return
# A save on the frame would hang in its first sync before this screen showed.
wait_for_text 300 380 "GAME OVER" 150 02-gameover || e2e_fail "no game over: the save's sync held the frames?"
GAME_SCORE=$(panel_number SCORE) || e2e_fail "unreadable score on the panel"
e2e_log "game over with $GAME_SCORE"
save_begun() { (($(syncs begins) >= 1)); }
e2e_wait_until "the save's first sync" save_begun

key_tap r
wait_for_text 240 300 "$TITLE" 3 03-title || e2e_fail "R was not answered while the save was held"
key_tap h
wait_for_text 290 250 "HIGH SCORES" 3 04-highscores || e2e_fail "H was not answered while the save was held"
best=$(printf '%06d' "$GAME_SCORE")
wait_for_text 300 320 "$best" 3 04-highscores ||
    e2e_fail "while the save is held the table shows '$(text_at 300 320 ${#best})', not the game's $best"
key_tap r
wait_for_text 240 300 "$TITLE" 3 05-title || e2e_fail "R was not answered while the save was held"
(($(syncs ends) == 0)) || e2e_fail "a sync ended while the shim held it: $(cat "$WORKDIR/game.log")"
[[ ! -e "$GAME_DIR/highscores.dat" || ! -s "$GAME_DIR/highscores.dat" ]] ||
    e2e_fail "the table was on disk before the save's syncs ended"
e2e_log "frames and keys kept coming during the save"

# Escape: the window goes, and the game stays until its save is done.
key_down Escape
window_gone() { [[ -z "$(xdotool search --name "^$QUORIX_TITLE\$" 2>/dev/null)" ]]; }
e2e_wait_until "the window to close after Escape" window_gone
key_up Escape
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended with its save still held: $(cat "$WORKDIR/game.log")"
touch "$GATE"
game_wait_exit 30
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
(($(syncs ends) == 2)) || e2e_fail "the game ended before its save did: $(cat "$WORKDIR/game.log")"
expected=$(printf '%s\n' "$GAME_SCORE" 0 0 0 0)
[[ "$(cat "$GAME_DIR/highscores.dat" 2>/dev/null)" == "$expected" ]] ||
    e2e_fail "after quitting the table holds '$(tr '\n' ' ' <"$GAME_DIR/highscores.dat")', not $GAME_SCORE and four zeros"
left=$(cd "$GAME_DIR" && ls -A | grep -v '^highscores\.dat$' || true)
[[ -z "$left" ]] || e2e_fail "the save left $left"
e2e_log "Escape waited for the save: the table is whole"
