#!/usr/bin/env bash
# A whole game as a player plays it, with real keys, read off the screen:
# the title; Return starts; holding Space scores; one tap of B spends one bomb
# and wipes the formation; the formation is left to reach the bottom line and
# the game-over screen shows; highscores.dat holds that score among five lines;
# R returns to the title, H lists the score, and Escape ends with status 0.
# A stage whose piece of the game has not landed is skipped with the reason.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_open_game "$@"
game_focus

readonly TITLE="ZORVAK: MASTER RELEASE"
on_title() { [[ "$(text_at 240 300 ${#TITLE})" == "$TITLE" ]]; }

# Holds the panel values of the last screenshot ($1) in SCORE, CREDITS, COMBO, LIVES, BOMBS, WAVE.
read_panel() {
    SCORE=$(panel_number SCORE) && CREDITS=$(panel_number CREDITS) && COMBO=$(panel_number COMBO) &&
        LIVES=$(panel_number LIVES) && BOMBS=$(panel_number BOMBS) && WAVE=$(panel_number WAVE) ||
        e2e_fail "unreadable status panel in $1.png"
}

# --- The title screen, with the start-up values on the panel.
wait_for_text 240 300 "$TITLE" 5 01-title || e2e_skip "the title screen is not drawn yet"
[[ "$(text_at 725 90 16)" == "SCORE:    000000" ]] || e2e_skip "the status panel is not drawn yet"
read_panel 01-title
[[ "$LIVES $BOMBS $WAVE" == "3 2 1" ]] || e2e_fail "start-up panel shows lives $LIVES, bombs $BOMBS, wave $WAVE"
e2e_log "title screen"

# --- Return starts a game: the title goes and the ship stands at its start.
key_tap Return
# A star passing through the title can garble it, so the ship tells that play began.
started() { ! on_title && [[ "$(pixel_at 350 810)" == "0 220 255" ]]; }
shot_until 02-playing started
e2e_log "game started"

# --- Holding Space fires; the score on the panel rises.
key_down space
deadline=$((SECONDS + E2E_PATIENCE))
while :; do
    shot 03-scored
    read_panel 03-scored
    ((SCORE > 0 || SECONDS >= deadline)) && break
    sleep 0.3
done
key_up space
((SCORE > 0)) || e2e_skip "$E2E_PATIENCE s of holding Space scored nothing (firing, formation or hits missing)"
e2e_log "firing scored $SCORE"

# --- One tap of B: exactly one bomb, and the formation wiped for the next wave.
# First the shots in flight leave and the combo lapses, so the panel's change
# is the bomb's alone: 60 credits and 300 points for each enemy it wipes (and
# 350 for a pickup that may land meanwhile).
combo_lapsed() { read_panel 04-before-bomb && ((COMBO == 1)); }
shot_until 04-before-bomb combo_lapsed
read -r score0 credits0 bombs0 wave0 <<<"$SCORE $CREDITS $BOMBS $WAVE"
key_tap b 0.5
# The bomb has acted once the count drops and the next wave is up.
bombed() { read_panel 05-bomb && ((BOMBS != bombs0 && WAVE != wave0)); }
deadline=$((SECONDS + E2E_PATIENCE))
until shot 05-bomb && bombed || ((SECONDS >= deadline)); do sleep 0.2; done
read_panel 05-bomb
e2e_log "bomb: score, credits, bombs, wave $score0 $credits0 $bombs0 $wave0 -> $SCORE $CREDITS $BOMBS $WAVE"
((BOMBS == bombs0)) && e2e_skip "B does nothing yet (smart bomb missing)"
((COMBO == 1)) || e2e_fail "a shot still in flight scored before the bomb: combo $COMBO"
((BOMBS == bombs0 - 1)) || e2e_fail "one tap of B took bombs from $bombs0 to $BOMBS"
((WAVE == wave0 + 1)) || e2e_fail "the bomb did not wipe the formation (wave $wave0 -> $WAVE)"
wiped=$(((CREDITS - credits0) / 60))
((wiped > 0 && CREDITS - credits0 == 60 * wiped)) || e2e_fail "the bomb paid $((CREDITS - credits0)) credits"
bonus=$((SCORE - score0 - 300 * wiped))
((bonus >= 0 && bonus % 350 == 0)) || e2e_fail "the bomb wiped $wiped enemies for $((SCORE - score0)) points"

# --- Hands off: the formation sinks to the bottom line and the game is over.
# The formation also shoots; a game lost to its shots instead (no lives left)
# is followed by one more untouched game, so the bottom line itself is seen.
await_game_over() {
    wait_for_text 300 380 "GAME OVER" 80 "$1" || e2e_skip "no game over within $(e2e_patience 80) s of leaving the formation alone"
    read_panel "$1"
}
await_game_over 06-gameover
game_score=$SCORE
wait_for_text 210 480 "[C] CONTINUE / REVIVE (500 CR)" 3 06-gameover || e2e_fail "the game-over screen lacks the continue line"
attempt=1
while ((LIVES == 0)); do
    ((attempt <= 3)) || e2e_fail "three games in a row lost to enemy fire before the formation reached the bottom line"
    e2e_log "game $attempt lost to enemy fire; one more game, left alone"
    key_tap r
    key_tap Return
    await_game_over "06-gameover-$attempt"
    attempt=$((attempt + 1))
done
e2e_log "the formation reached the bottom line with $LIVES lives left; scored game: $game_score"

# --- The high-score file: five lines, best first, with the game's score. The save
# finishes behind the frames, so it is given a few seconds.
deadline=$((SECONDS + E2E_PATIENCE))
until [[ $(wc -l <"$WORKDIR/highscores.dat" 2>/dev/null) == 5 ]] || ((SECONDS >= deadline)); do sleep 0.2; done
[[ -f "$WORKDIR/highscores.dat" ]] || e2e_skip "no highscores.dat after a game over (high-score file missing)"
mapfile -t lines <"$WORKDIR/highscores.dat"
((${#lines[@]} == 5)) || e2e_fail "highscores.dat holds ${#lines[@]} lines: ${lines[*]}"
for ((i = 0; i < 5; i++)); do
    [[ "${lines[i]}" =~ ^-?[0-9]+$ ]] || e2e_fail "line $((i + 1)) of highscores.dat is '${lines[i]}'"
    ((i == 0 || lines[i - 1] >= lines[i])) || e2e_fail "highscores.dat is not best first: ${lines[*]}"
done
[[ " ${lines[*]} " == *" $game_score "* ]] || e2e_fail "highscores.dat (${lines[*]}) lacks the score $game_score"

# --- R returns to the title; H lists the score (the game's score is the best).
key_tap r
wait_for_text 240 300 "$TITLE" 5 07-title-again || e2e_fail "R on the game-over screen did not return to the title"
key_tap h
wait_for_text 290 250 "HIGH SCORES" 5 08-highscores || e2e_fail "H on the title did not show the high scores"
best=$(printf '%06d' "$game_score")
wait_for_text 300 320 "$best" 3 08-highscores ||
    e2e_fail "the high-score screen shows '$(text_at 300 320 ${#best})', not $best"
e2e_log "high-score screen lists $best"

# --- Escape ends the program with status 0.
key_down Escape
game_wait_exit 10
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
e2e_log "Escape: exit status 0"
