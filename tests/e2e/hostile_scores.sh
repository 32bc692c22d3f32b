# A whole visit with something hostile at highscores.dat, shared by the test_scores_*.sh
# tests: H shows the high-score screen, R returns, a game left alone ends and saves, and
# Escape still ends the program with status 0. Nothing may freeze the game on the way.
# The test defines scores_set_up (makes the file in $GAME_DIR) and scores_check (after the
# game over: prints what is wrong and returns 1; asked again for a few seconds while a save
# that works finishes behind the frames, once after a save that fails), and may set GAME_ENV (NAME=VALUE words for the game's
# environment), FIRST_ROW (the screen's first row), AS_NORMAL_USER=1 (run as "nobody" when
# the test runs as root) and NOT_SAVED (the reason a save that must fail gives on stderr;
# then the game-over screen notes it, and otherwise it must not).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly TITLE="ZORVAK: MASTER RELEASE"
GAME_ENV=()
FIRST_ROW=000000
AS_NORMAL_USER=0
NOT_SAVED=
readonly NOTE="SCORE NOT SAVED"

# A copy of the game that "nobody" can run: the build may sit in a folder only root can
# enter (a clone in a private temporary folder), and so may an SDL built into a private
# prefix (a cache in root's home). The libraries from outside the system's folders go
# with the copy; LD_LIBRARY_PATH finds them ahead of the build's own search path.
stage_game_for_nobody() {
    local stage=$WORKDIR/game
    mkdir -p "$stage/lib"
    cp "$QUORIX" "$stage/quorix"
    ldd "$QUORIX" | awk '$3 ~ /^\// && $3 !~ /^\/(usr\/)?lib(32|64)?\// {print $3}' | xargs -r cp -t "$stage/lib"
    chmod -R a+rX "$stage"
    GAME_BINARY=$stage/quorix
    GAME_ENV+=("LD_LIBRARY_PATH=$stage/lib")
}

# Starts the game in $GAME_DIR, as "nobody" where asked and this runs as root.
scores_game_start() {
    local as=()
    GAME_BINARY=$QUORIX
    if [[ $AS_NORMAL_USER == 1 && $(id -u) == 0 ]]; then
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chmod 0755 "$WORKDIR"
        stage_game_for_nobody
    fi
    (cd "$GAME_DIR" && exec "${as[@]}" env "${GAME_ENV[@]}" "$GAME_BINARY" >"$WORKDIR/game.log" 2>&1) &
    GAME_PID=$!
}

# A failed save says why in one line on stderr and adds the note under the prompt; a save
# that works adds nothing. Asked once the table on disk is as it will stay.
scores_note_check() {
    if [[ -n $NOT_SAVED ]]; then
        wait_for_text 240 580 "$NOTE" 5 05-not-saved || e2e_fail "a failed save left no note on the game-over screen"
        local said
        said=$(grep -c "^Score $GAME_SCORE not saved to .*/highscores.dat: $NOT_SAVED\$" "$WORKDIR/game.log" || true)
        [[ $said == 1 ]] || e2e_fail "stderr does not say once why the save failed: $(cat "$WORKDIR/game.log")"
        e2e_log "the failed save says so: $NOT_SAVED"
    else
        shot 05-saved
        # A star passing there reads as '?'; no letter may.
        [[ ! "$(text_at 240 580 ${#NOTE})" =~ [A-Z] ]] ||
            e2e_fail "a save that worked left '$(text_at 240 580 ${#NOTE})' under the prompt"
        ! grep -q "not saved" "$WORKDIR/game.log" || e2e_fail "a save that worked said: $(cat "$WORKDIR/game.log")"
    fi
}

scores_visit() {
    e2e_begin "$@"
    GAME_DIR=$WORKDIR/play
    mkdir "$GAME_DIR"
    scores_set_up
    xvfb_start
    scores_game_start
    game_wait_window
    game_focus
    wait_for_text 240 300 "$TITLE" 5 01-title || e2e_fail "no title screen"

    key_tap h
    wait_for_text 290 250 "HIGH SCORES" 5 02-highscores || e2e_fail "H froze the game or showed no high scores"
    wait_for_text 300 320 "$FIRST_ROW" 3 02-highscores ||
        e2e_fail "the table shows '$(text_at 300 320 ${#FIRST_ROW})', not $FIRST_ROW"
    key_tap r
    wait_for_text 240 300 "$TITLE" 5 03-title || e2e_fail "R did not return to the title: the game froze"
    e2e_log "high-score screen and back"

    key_tap Return
    wait_for_text 300 380 "GAME OVER" 150 04-gameover || e2e_fail "no game over within 150 s: the save froze the game?"
    GAME_SCORE=$(panel_number SCORE) || e2e_fail "unreadable score on the panel"
    e2e_log "game over with $GAME_SCORE"
    local deadline=$((SECONDS + E2E_PATIENCE)) wrong
    if [[ -n $NOT_SAVED ]]; then
        scores_note_check  # the note is up: the save is over
        wrong=$(scores_check) || e2e_fail "$wrong"
    else
        until wrong=$(scores_check); do
            ((SECONDS < deadline)) || e2e_fail "$wrong"
            sleep 0.2
        done
        scores_note_check
    fi
    local left
    left=$(cd "$GAME_DIR" && ls -A | grep '^\.highscores\.dat\.' || true)
    [[ -z "$left" ]] || e2e_fail "the save left $left"

    key_down Escape
    game_wait_exit 10
    key_up Escape
    [[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
    e2e_log "Escape: exit status 0"
}
