# What every script that runs the game under X shares: the window's title and the
# start of a private Xvfb. Sourced by scripts/with-xvfb.sh and tests/e2e/lib.sh
# (and through it by each end-to-end test, the launcher check and the screenshots).

QUORIX_TITLE='Quorix Release - SDL3'  # as src/app/main.cpp names the window

# xvfb_launch DIR [WxH]: starts Xvfb on a display number it picks itself, its log in
# DIR; sets XVFB_PID and exports DISPLAY. Says why on stderr and returns 1 if the
# server cannot start (XVFB_PID is still set, for the caller to stop).
xvfb_launch() {
    local dir=$1 fdfile=$1/display
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
    # A second server in the same folder must not read the first one's number: the file
    # goes first, and the number counts once its line is whole. A busy machine only
    # makes the wait longer; a server that cannot start exits, and that ends it.
    rm -f "$fdfile"
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -nolisten tcp -noreset 3>"$fdfile" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    until [[ -s "$fdfile" && "$(tail -c1 "$fdfile")" == "" ]]; do
        kill -0 "$XVFB_PID" 2>/dev/null || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; return 1; }
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
}
