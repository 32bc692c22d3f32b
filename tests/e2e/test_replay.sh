#!/usr/bin/env bash
# Replays as a player meets them: a game played to its end, W on the game-over screen
# watches it (the marker shows, P pauses, F speeds it up) and it ends back on the
# game-over screen with the same score; S keeps it in replays/, where --verify plays
# it to its recorded ending; V on the title lists it and Return watches it; a
# replay from the command line shows, and Escape leaves it without quitting.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
xvfb_start
game_start
game_wait_window
game_focus

marker() { [[ "$(text_at 20 20 ${#1})" == "$1" ]]; }
wait_marker() {  # TEXT SECONDS ARTEFACT
    local deadline=$((SECONDS + $(e2e_patience "$2")))
    until shot "$3" && marker "$1"; do
        ((SECONDS < deadline)) || e2e_fail "no '$1' marker within $2 s (saw '$(text_at 20 20 14)')"
        sleep 0.3
    done
}

# A line of the field at y that holds the text somewhere.
wait_for_line() {  # Y TEXT SECONDS ARTEFACT
    local deadline=$((SECONDS + $(e2e_patience "$3")))
    until shot "$4" && [[ "$(text_at 0 "$1" 87)" == *"$2"* ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.3
    done
}

# Fire until it scores, for a score the replay has to earn, then the formation lands.
key_tap Return
key_down space
scored() { [[ "$(panel_value SCORE)" =~ ^0*[1-9] ]]; }
shot_until 00-firing scored
key_up space
wait_for_text 300 380 "GAME OVER" 150 01-gameover || e2e_fail "no game over within 150 s"
score=$(panel_value SCORE)
e2e_log "game over, score $score"

key_tap s
wait_for_line 680 "REPLAY SAVED AS " 10 02-saved || e2e_fail "S did not say the replay was saved"
saved=("$WORKDIR"/replays/*.qrp)
[[ -f ${saved[0]} ]] || e2e_fail "nothing in replays/ after S"
line=$("$QUORIX" --verify "${saved[0]}") || e2e_fail "the saved game does not verify: $line"
e2e_log "--verify: $line"
[[ $line == "score $((10#$score)),"* ]] || e2e_fail "the saved game ends at another score: $line"

key_tap w
wait_marker REPLAY 10 03-watching
marker "REPLAY  " && e2e_fail "the replay starts paused or fast"
[[ "$(panel_value SCORE)" != "$score" ]] || e2e_fail "the replay shows the final score from its start"
key_tap p
wait_marker "REPLAY  PAUSED" 5 04-paused
key_tap p
key_down f
wait_marker "REPLAY  4X" 5 05-fast
# A quarter of the game's time, fast: it ends on the game-over screen it was watched from.
deadline=$((SECONDS + 120))
until shot 06-ended && ! marker REPLAY && [[ "$(text_at 300 380 9)" == "GAME OVER" ]]; do
    ((SECONDS < deadline)) || e2e_fail "the replay did not end back on the game-over screen"
    sleep 0.5
done
key_up f
[[ "$(panel_value SCORE)" == "$score" ]] || e2e_fail "back from the replay the score is $(panel_value SCORE), not $score"

# Back to the title, V lists the kept game, Return watches it, R leaves to the list.
key_tap r
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 07-title || e2e_fail "R did not go back to the title"
key_tap v
wait_for_text 296 150 "SAVED REPLAYS" 10 08-list || e2e_fail "V did not list the replays"
[[ "$(text_at 110 220 50)" == *"SCORE $(printf %07d $((10#$score)))"* ]] || e2e_fail "the list shows '$(text_at 110 220 50)'"
key_tap Return
wait_marker REPLAY 10 09-from-list
key_tap r
wait_for_text 296 150 "SAVED REPLAYS" 10 10-list-again || e2e_fail "R did not leave the replay for the list"
key_tap Escape
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 11-title-again || e2e_fail "Escape did not leave the list"
kill -0 "$GAME_PID" || e2e_fail "Escape on the list quit the game"
key_tap Escape
game_wait_exit 20
[[ $GAME_STATUS == 0 ]] || e2e_fail "Escape on the title exited $GAME_STATUS"

# From the command line: the file plays at once; Escape leaves it for the title.
cp "${saved[0]}" "$WORKDIR/given.qrp"
(cd "$WORKDIR" && exec env SDL_AUDIODRIVER=dummy "$QUORIX" --replay given.qrp >game.log 2>&1) &
GAME_PID=$!
game_wait_window
game_focus
wait_marker REPLAY 10 12-command-line
key_tap Escape
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 13-left || e2e_fail "Escape did not leave the replay"
kill -0 "$GAME_PID" || e2e_fail "Escape leaving the replay quit the game"
e2e_log "watched, kept, listed and given on the command line"
