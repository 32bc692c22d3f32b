#!/usr/bin/env bash
# Start-ups that must fail, and the one that must not. A failed start prints one
# bare line, the step that failed and SDL's error, and exits 1; with no display at
# all the game does not run unseen on SDL's off-screen driver unless that driver
# is asked for by name. Each case is run with a time limit, so a game that starts
# when it should not shows as status 124: three seconds where the game must keep
# running, the patience where it must fail (a loaded machine may be slow to fail).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
xvfb_start
screen=$DISPLAY
mkdir -m 700 "$WORKDIR/xdg"  # no Wayland socket in it, so Wayland finds no display either

# name | SDL majors it holds on | status | the whole output | environment
cases=(
    "unknown driver|2 3|1|SDL initialization failed: nonexistent not available|DISPLAY=$screen SDL_VIDEODRIVER=nonexistent"
    "no display|2 3|1|SDL initialization failed: No available video device|"
    "off-screen by name|2 3|124||SDL_VIDEODRIVER=offscreen"
    "window refused|2 3|1|Window creation failed: |DISPLAY=$screen SDL_VIDEO_X11_WINDOW_VISUALID=0xdead"
    # SDL 2 takes the render driver hint as a preference and falls back, so only
    # SDL 3 can be made to refuse the renderer from outside.
    "renderer refused|3|1|Renderer creation failed: nonexistent not available|DISPLAY=$screen SDL_RENDER_DRIVER=nonexistent"
)
major=${QUORIX_SDL_MAJOR:-}
[[ -n "$major" ]] || e2e_fail "QUORIX_SDL_MAJOR is not set (CTest sets it)"
for row in "${cases[@]}"; do
    IFS='|' read -r name majors want_status want_output vars <<<"$row"
    if [[ " $majors " != *" $major "* ]]; then
        e2e_log "$name: not reachable on SDL $major, left out"
        continue
    fi
    status=0
    limit=$E2E_PATIENCE
    [[ $want_status != 124 ]] || limit=3
    # shellcheck disable=SC2086  # vars is a list of NAME=VALUE words
    (cd "$WORKDIR" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_VIDEO_DRIVER -u SDL_RENDER_DRIVER \
        XDG_RUNTIME_DIR="$WORKDIR/xdg" $vars timeout "$limit" "$QUORIX") >"$WORKDIR/game.log" 2>&1 || status=$?
    e2e_log "$name: status $status, output '$(cat "$WORKDIR/game.log")'"
    [[ $status -eq $want_status ]] || e2e_fail "$name: exit status $status, not $want_status"
    if [[ -n "$want_output" ]]; then
        [[ "$(cat "$WORKDIR/game.log")" == "$want_output" && "$(wc -l <"$WORKDIR/game.log")" -eq 1 ]] ||
            e2e_fail "$name: the output is not the one line '$want_output': '$(cat "$WORKDIR/game.log")'"
    else
        [[ ! -s "$WORKDIR/game.log" ]] || e2e_fail "$name: unexpected output '$(cat "$WORKDIR/game.log")'"
    fi
done
