#!/usr/bin/env bash
# A FIFO at highscores.dat, with no writer: the high-score screen lists zeros, a lost game
# does not wait on it, says the score was not saved, and the FIFO is left in place.
source "$(dirname "$0")/hostile_scores.sh"
NOT_SAVED="the table is not a regular file"
scores_set_up() { mkfifo "$GAME_DIR/highscores.dat"; }
scores_check() { [[ -p "$GAME_DIR/highscores.dat" ]] || { echo "the FIFO was replaced" && return 1; }; }
scores_visit "$@"
