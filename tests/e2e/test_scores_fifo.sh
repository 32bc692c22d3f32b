#!/usr/bin/env bash
# A FIFO at highscores.dat, with no writer: the high-score screen lists zeros, a lost game
# does not wait on it, and the FIFO is left in place.
source "$(dirname "$0")/hostile_scores.sh"
scores_set_up() { mkfifo "$GAME_DIR/highscores.dat"; }
scores_check() { [[ -p "$GAME_DIR/highscores.dat" ]] || e2e_fail "the FIFO was replaced"; }
scores_visit "$@"
