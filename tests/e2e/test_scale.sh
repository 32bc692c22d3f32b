#!/usr/bin/env bash
# The window opens at the largest whole multiple the screen holds, then is resized as a
# player would: the picture keeps its 950 x 900 shape, letterboxed, crisp at 2x (read
# back pixel for pixel after halving) and legible at 0.8x (read back after scaling up
# again, with a tolerance for the filtering).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
xvfb_start 2048x1920
game_start
game_wait_window
# A screen that holds two of the picture opens it at 2x, whole and crisp.
[[ "$WIN_W" == 1900 && "$WIN_H" == 1800 ]] || e2e_fail "on a 2048x1920 screen the window opened at ${WIN_W}x$WIN_H, not 1900x1800"
game_focus
key_tap Return  # a game, so the panel has every line

# Resizes the window at the screen's corner and waits for the new size.
resize_to() {
    xdotool windowmove "$WID" 0 0 windowsize "$WID" "$1" "$2"
    sized() { game_geometry && [[ "$WIN_W" == "$1" && "$WIN_H" == "$2" ]]; }
    e2e_wait_until "the window at $1x$2" sized "$1" "$2"
}

# The panel's fixed lines, read from the picture in $SHOT scaled back to 950 x 900.
PANEL="--- PILOT STATUS ---|SCORE:    000000|WAVE:     1 (INF)|CLASS:    SPREAD"
panel_read() { echo "$(text_at 725 40 20)|$(text_at 725 90 16)|$(text_at 725 265 17)|$(text_at 725 375 16)"; }
check_panel() {
    [[ "$(panel_read)" == "$PANEL" ]] || e2e_fail "$1: the panel reads '$(panel_read)'"
}

# shot_scaled NAME HOW...: a screenshot (artefact NAME), turned into $SHOT by convert's
# arguments HOW; repeated until the panel reads whole, as the game draws at the new size
# only some frames after the window has it.
shot_scaled() {
    local name=$1
    shift
    scaled_panel() { convert "$ARTEFACTS/$name.png" "$@" "$SHOT" && [[ "$(panel_read)" == "$PANEL" ]]; }
    e2e_wait_until "the panel drawn at the new size in $name.png" shot_then "$name" scaled_panel "$@"
}

resize_to 1900 1800
shot_scaled scale-2x -sample 50%
check_panel "2x"
# Whole-number scales stay crisp: a 2 x 2 block of one colour per logical pixel,
# so halving and doubling again gives back the very same picture.
divider_shown || e2e_fail "2x: no divider at x 701: $(pixel_at 701 450), $(pixel_at 701 460)"
blurred=$(convert "$ARTEFACTS/scale-2x.png" \( +clone -sample 50% -sample 200% \) -compose difference -composite \
    -format '%[fx:maxima.r+maxima.g+maxima.b > 0]' info:)
[[ "$blurred" == 0 ]] || e2e_fail "2x: the picture is not made of whole 2 x 2 blocks"
e2e_log "2x: panel read pixel for pixel"

resize_to 2000 1800  # wider than the shape: 2x with bars at the sides
shot_scaled scale-2x-bars -crop 1900x1800+50+0 +repage -sample 50%
check_panel "2x with bars"
convert "$ARTEFACTS/scale-2x-bars.png" "$SHOT"
[[ "$("$SCREEN_TEXT" pixel "$SHOT" 20 900)" == "0 0 0" ]] || e2e_fail "no black bar at the left"
e2e_log "2x letterboxed: bars and panel"

resize_to 760 720
export QUORIX_TEXT_TOLERANCE=14
shot_scaled scale-0.8x -resize '950x900!' -colorspace gray -threshold 35% -type truecolor
check_panel "0.8x"
unset QUORIX_TEXT_TOLERANCE
e2e_log "0.8x: panel legible"

game_focus
key_down Escape
game_wait_exit 10
key_up Escape
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "Escape ended the game with status $GAME_STATUS"
