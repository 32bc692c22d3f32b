#!/usr/bin/env bash
# Every read of highscores.dat fails (a preloaded shim): the screen lists zeros, and the
# lost game's save says so and leaves the stored table exactly as it was.
source "$(dirname "$0")/hostile_scores.sh"
SHIM=$(dirname "$(realpath "$1")")/tests/e2e/libquorix_read_error_shim.so
[[ -f "$SHIM" ]] || e2e_fail "the read-error shim is not built: $SHIM"
GAME_ENV=("LD_PRELOAD=$SHIM")
NOT_SAVED="the table could not be read: Input/output error"
readonly STORED=$'900\n800\n700\n600\n500\n'
scores_set_up() { printf '%s' "$STORED" >"$GAME_DIR/highscores.dat"; }
scores_check() {
    [[ "$(cat "$GAME_DIR/highscores.dat"; echo .)" == "$STORED." ]] ||
        { echo "the unreadable table was overwritten: $(tr '\n' ' ' <"$GAME_DIR/highscores.dat")" && return 1; }
}
scores_visit "$@"
