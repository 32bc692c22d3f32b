#!/usr/bin/env bash
# Plays a moment of the game under a private Xvfb and keeps two pictures for the
# README: the title screen and a wave in play.
#
#   scripts/screenshots.sh path/to/quorix [OUTPUT_DIR]   (make screenshots: docs/)
set -euo pipefail
out=$(realpath -m "${2:-docs}")
export QUORIX_E2E_ARTEFACTS=${TMPDIR:-/tmp}/quorix-screenshots
source "$(dirname "$0")/../tests/e2e/lib.sh"
mkdir -p "$out"
e2e_open_game "$@"
game_focus

# Kept without metadata: no creation times or paths in the committed pictures.
keep() { convert "$ARTEFACTS/$1.png" -strip "$out/$1.png" && e2e_log "wrote $out/$1.png"; }

wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 10 title || e2e_fail "no title screen to show"
keep title

# Start, then fire while sliding right and back, until the first kills score.
key_tap Return
key_down space
key_down d
sleep 0.4
key_up d
key_down a
sleep 0.6
key_up a
for _ in $(seq 20); do
    shot play
    (($(panel_number SCORE) > 0)) && break
    sleep 0.2
done
key_up space
keep play

key_down Escape
game_wait_exit 10
key_up Escape
