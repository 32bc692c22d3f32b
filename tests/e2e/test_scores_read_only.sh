#!/usr/bin/env bash
# A read-only highscores.dat in a folder the player may write, played as a normal user: the
# screen lists the table, and the lost game's save writes nothing (a rename would replace it)
# and says so.
source "$(dirname "$0")/hostile_scores.sh"
AS_NORMAL_USER=1
FIRST_ROW=000900
NOT_SAVED="the table is read only"
readonly STORED=$'900\n800\n700\n600\n500\n'
scores_set_up() {
    printf '%s' "$STORED" >"$GAME_DIR/highscores.dat"
    chmod 0444 "$GAME_DIR/highscores.dat"
    chmod 0777 "$GAME_DIR"
    INODE=$(stat -c %i "$GAME_DIR/highscores.dat")
}
scores_check() {
    [[ "$(cat "$GAME_DIR/highscores.dat"; echo .)" == "$STORED." ]] ||
        { echo "the read-only table was written: $(tr '\n' ' ' <"$GAME_DIR/highscores.dat")" && return 1; }
    [[ "$(stat -c %i "$GAME_DIR/highscores.dat")" == "$INODE" ]] || { echo "the read-only table was replaced" && return 1; }
}
scores_visit "$@"
