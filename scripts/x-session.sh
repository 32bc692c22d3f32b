# What every script that runs the game under X shares: the window's title and the
# start of a private Xvfb. Sourced by scripts/with-xvfb.sh and tests/e2e/lib.sh
# (and through it by each end-to-end test, the launcher check and the screenshots).

QUORIX_TITLE='Quorix Release - SDL3'  # as src/app/main.cpp names the window

# xvfb_launch DIR [WxH]: starts Xvfb on a display number it picks itself, its log in
# DIR; sets XVFB_PID and exports DISPLAY. Says why on stderr and returns 1 if the
# server does not come up (XVFB_PID is still set, for the caller to stop).
xvfb_launch() {
    local dir=$1 fdfile=$1/display _
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
    # A display file left by an earlier server would be read before this one empties it.
    rm -f "$fdfile"
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -nolisten tcp -noreset 3>"$fdfile" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 200); do
        [[ -s "$fdfile" ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; return 1; }
        sleep 0.05
    done
    [[ -s "$fdfile" ]] || { echo "Xvfb gave no display number within 10 s" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$fdfile")"
}
