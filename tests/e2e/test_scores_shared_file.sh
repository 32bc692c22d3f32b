#!/usr/bin/env bash
# The shared score file: a folder the player may not write holding a file the player may,
# played as a normal user. The lost game's score is saved, in place, in the same file, and
# the game-over screen is as it always is.
source "$(dirname "$0")/hostile_scores.sh"
AS_NORMAL_USER=1
FIRST_ROW=000003
scores_set_up() {
    printf '3\n2\n1\n' >"$GAME_DIR/highscores.dat"
    chmod 0666 "$GAME_DIR/highscores.dat"
    chmod 0555 "$GAME_DIR"
    INODE=$(stat -c %i "$GAME_DIR/highscores.dat")
}
scores_check() {
    local expected
    expected=$(printf '%s\n' 3 2 1 0 0 "$GAME_SCORE" | sort -rn | head -n 5)
    [[ "$(cat "$GAME_DIR/highscores.dat")" == "$expected" ]] ||
        { echo "the shared file holds $(tr '\n' ' ' <"$GAME_DIR/highscores.dat"), not the game's score among 3 2 1" &&
            return 1; }
    [[ "$(stat -c %i "$GAME_DIR/highscores.dat")" == "$INODE" ]] ||
        { echo "the shared file was not rewritten in place" && return 1; }
}
scores_visit "$@"
