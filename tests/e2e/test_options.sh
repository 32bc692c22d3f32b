#!/usr/bin/env bash
# The options screen as a player meets it: O on the title opens it, a row changes its
# setting, Escape leaves it without quitting and the change is in settings.ini at once;
# the next start shows it again. A game whose settings were never changed writes none.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
xvfb_start

# The options' rows: the name at x 170, its value at x 420, 36 px apart from y 260.
row_y() { echo $((260 + 36 * $1)); }
palette_value() { text_at 420 "$(row_y 4)" 17; }

open_options() {
    key_tap o
    wait_for_text 170 200 "--- OPTIONS ---" 10 "$1" || e2e_fail "O did not open the options: '$(text_at 170 200 15)'"
}

game_start
game_wait_window
game_focus
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 title || e2e_fail "no title"
open_options options-first
# Stars drift through the text: each line is read from fresh pictures until it shows.
wait_for_text 420 "$(row_y 4)" "STANDARD" 10 options-first || e2e_fail "palette row reads '$(palette_value)'"
[[ ! -e "$WORKDIR/settings.ini" ]] || e2e_fail "opening the options wrote settings.ini"

for _ in 1 2 3 4; do key_tap Down; done
key_tap Right
wait_for_text 420 "$(row_y 4)" "COLOUR-BLIND SAFE" 10 options-changed || e2e_fail "the palette row reads '$(palette_value)'"
key_tap Escape
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 title-again || e2e_fail "Escape did not leave the options"
kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "Escape on the options screen ended the game"
palette_kept() { grep -qx 'palette = colour-blind' "$WORKDIR/settings.ini" 2>/dev/null; }
deadline=$((SECONDS + E2E_PATIENCE))
until palette_kept || ((SECONDS >= deadline)); do sleep 0.1; done
grep -qx 'palette = colour-blind' "$WORKDIR/settings.ini" || e2e_fail "settings.ini holds no palette line: $(cat "$WORKDIR/settings.ini" 2>&1)"
key_tap Escape
game_wait_exit 10
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape on the title exited $GAME_STATUS"
e2e_log "palette changed, kept in settings.ini, Escape left the options and then quit with 0"

game_start
game_wait_window
game_focus
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 title-second || e2e_fail "no title on the second start"
open_options options-second
wait_for_text 420 "$(row_y 4)" "COLOUR-BLIND SAFE" 10 options-second ||
    e2e_fail "after a new start the palette row reads '$(palette_value)'"
! grep -q settings.ini "$WORKDIR/game.log" || e2e_fail "a good settings file was refused: $(cat "$WORKDIR/game.log")"
e2e_log "the next start read it back"
