#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb, then stops that server.
# The command's status is returned.
set -uo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 command [args...]" >&2; exit 2; }
source "$(dirname "$0")/x-session.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/quorix-xvfb.XXXXXX")
XVFB_PID=
stop() {
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT
xvfb_launch "$dir" || exit 1
"$@"
