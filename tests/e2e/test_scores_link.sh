#!/usr/bin/env bash
# highscores.dat is the player's own link to a table kept in another folder (a synced one,
# say): the screen lists that table, and the lost game's save updates it there, in its own
# folder, while the link stays a link.
source "$(dirname "$0")/hostile_scores.sh"
FIRST_ROW=000003
scores_set_up() {
    mkdir "$WORKDIR/sync"
    printf '3\n2\n1\n' >"$WORKDIR/sync/scores.txt"
    ln -s ../sync/scores.txt "$GAME_DIR/highscores.dat"
}
scores_check() {
    [[ "$(readlink "$GAME_DIR/highscores.dat")" == ../sync/scores.txt ]] ||
        { echo "the link was replaced: $(ls -l "$GAME_DIR")" && return 1; }
    local expected
    expected=$(printf '%s\n' 3 2 1 0 0 "$GAME_SCORE" | sort -rn | head -n 5)
    [[ "$(cat "$WORKDIR/sync/scores.txt")" == "$expected" ]] ||
        { echo "the linked table holds $(tr '\n' ' ' <"$WORKDIR/sync/scores.txt"), not the game's score" && return 1; }
    local left
    left=$(ls -A "$WORKDIR/sync" | grep -v '^scores\.txt$' || true)
    [[ -z "$left" ]] || { echo "the save left $left beside the linked table" && return 1; }
}
scores_visit "$@"
