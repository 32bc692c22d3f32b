#!/usr/bin/env bash
# The screenshot reader itself: text drawn by the game's own draw path over the
# real starfield, passed through the same PNG round trip as a screenshot, reads
# back as written. The play test's skips rely on this reader seeing the text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
charset=$(printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~')
cases=(
    "725 90 SCORE:    000350"
    "725 590 DRONES:   4/4"
    "240 300 ZORVAK: MASTER RELEASE"
    "300 380 GAME OVER"
    "705 700 ${charset:0:30}"
    "705 710 ${charset:30:30}"
    "705 720 ${charset:60:30}"
    "705 730 ${charset:90}"
)
for c in "${cases[@]}"; do
    read -r x y _ <<<"$c"
    text=${c#* * }  # as written, leading and inner spaces kept
    "$SCREEN_TEXT" render "$WORKDIR/drawn.ppm" "$x" "$y" "$text"
    convert "$WORKDIR/drawn.ppm" "$ARTEFACTS/drawn.png"
    convert "$ARTEFACTS/drawn.png" "$WORKDIR/shot.ppm"
    SHOT=$WORKDIR/shot.ppm
    got=$("$SCREEN_TEXT" read "$SHOT" "$x,$y,${#text}")
    [[ "$got" == "$text" ]] || e2e_fail "drew '$text' at $x,$y, read '$got'"
done
# A blank cell reads as spaces, so an absent line is told apart from a garbled one.
[[ "$(text_at 725 400 10)" == "" ]] || e2e_fail "blank cells read as '$(text_at 725 400 10)'"
e2e_log "read back ${#cases[@]} lines"
