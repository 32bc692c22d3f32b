#!/usr/bin/env bash
# Pause as a player meets it, under a window manager: P freezes the play field
# and shows the overlay, P again plays on; focus moved to another window pauses
# and getting it back does not resume; a minimised window costs no CPU and comes
# back paused; Escape, and the close button, quit a paused game with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
xvfb_start
wm_start
game_start
game_wait_window
xdotool windowactivate --sync "$WID"
game_geometry
key_tap Return
in_play() { [[ "$(pixel_at 350 810)" == "0 220 255" ]]; }  # the ship at its start
shot_until started in_play

# Two screenshots of the play field 0.5 s apart: equal while frozen.
field_still() {
    shot "$1-a"
    sleep 0.5
    shot "$1-b"
    compare -metric AE -crop 700x900+0+0 "$ARTEFACTS/$1-a.png" "$ARTEFACTS/$1-b.png" null: 2>/dev/null
}

overlay_shown() {
    [[ "$(text_at 326 425 6)" == "PAUSED" && "$(text_at 282 455 17)" == "PRESS P TO RESUME" ]]
}

# CPU seconds (user + system) the game has used so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }

# The game's share of one core over $1 seconds, in per cent.
cpu_percent() {
    local before after
    before=$(cpu_ticks)
    sleep "$1"
    after=$(cpu_ticks)
    echo $(((after - before) * 100 / ($(getconf CLK_TCK) * $1)))
}

field_still playing && e2e_fail "the play field stands still before any pause"
playing_cpu=$(cpu_percent 3)
e2e_log "in play: ${playing_cpu}% of a core"

key_tap p
wait_for_text 326 425 PAUSED 5 paused-a || e2e_fail "no overlay: '$(text_at 326 425 6)' '$(text_at 282 455 17)'"
field_still paused || e2e_fail "P did not freeze the play field"
overlay_shown || e2e_fail "no overlay: '$(text_at 326 425 6)' '$(text_at 282 455 17)'"
paused_cpu=$(cpu_percent 3)
e2e_log "P: frozen with the overlay, ${paused_cpu}% of a core"

key_tap p
overlay_gone() { ! overlay_shown; }
shot_until resumed-a overlay_gone
field_still resumed && e2e_fail "P again did not resume"
e2e_log "P again: playing"

# --- Another window takes the focus: the game pauses, and stays paused when it comes back.
xmessage -name other "another window" &
other_pid=$!
other=
other_shown() { other=$(xdotool search --name '^other$' 2>/dev/null | head -n1 || true); [[ -n "$other" ]]; }
e2e_wait_until "the other window" other_shown
xdotool windowactivate --sync "$other"
wait_for_text 326 425 PAUSED 5 focus-away || e2e_fail "moving the focus away did not pause the game"
xdotool windowactivate --sync "$WID"
e2e_wait_until "the focus back on the game" has_focus
field_still refocused || e2e_fail "moving the focus away did not pause the game"
overlay_shown || e2e_fail "no overlay after the focus went away"
kill "$other_pid"
e2e_log "focus away: paused; focus back: still paused"

# --- Minimised: the loop sleeps until the window is back.
xdotool windowminimize --sync "$WID"
sleep 0.5
hidden_cpu=$(cpu_percent 5)
e2e_log "minimised: ${hidden_cpu}% of a core"
((hidden_cpu <= 2)) || e2e_fail "a minimised game uses ${hidden_cpu}% of a core"
xdotool windowactivate --sync "$WID"
wait_for_text 326 425 PAUSED 5 restored-a || e2e_fail "no overlay after coming back from minimised"
field_still restored || e2e_fail "the game came back from minimised running"
overlay_shown || e2e_fail "no overlay after coming back from minimised"

key_down Escape
game_wait_exit 10
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape from a paused game ended it with status $GAME_STATUS"
e2e_log "Escape from a paused game: exit status 0"

# --- The close button quits a paused game too, and saves nothing.
game_start
game_wait_window
xdotool windowactivate --sync "$WID"
key_tap Return
shot_until started-again in_play
key_tap p
wait_for_text 326 425 PAUSED 5 closing || e2e_fail "no overlay before the close request"
overlay_shown || e2e_fail "no overlay before the close request"
"$WM_CLOSE" "$WID" || e2e_fail "could not send the close request"
game_wait_exit 10
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "closing a paused game ended it with status $GAME_STATUS"
[[ ! -e "$WORKDIR/highscores.dat" ]] || e2e_fail "quitting a paused game wrote highscores.dat"
e2e_log "close request on a paused game: exit status 0"
