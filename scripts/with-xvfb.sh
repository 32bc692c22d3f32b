#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb, then stops that server.
# The server picks a free display number itself; the command's status is returned.
set -uo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 command [args...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/quorix-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
stop() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$dir"
}
trap stop EXIT
for _ in $(seq 100); do
    [[ -s "$dir/display" ]] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "with-xvfb: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; exit 1; }
    sleep 0.05
done
[[ -s "$dir/display" ]] || { echo "with-xvfb: Xvfb gave no display number" >&2; exit 1; }
DISPLAY=":$(head -n1 "$dir/display")" "$@"
