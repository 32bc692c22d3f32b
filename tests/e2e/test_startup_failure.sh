#!/usr/bin/env bash
# A video driver that does not exist fails SDL's start-up: one log line
# "SDL initialization failed: " with SDL's error, and exit status 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
status=0
(cd "$WORKDIR" && SDL_VIDEODRIVER=nonexistent timeout 20 "$QUORIX") >"$WORKDIR/game.log" 2>&1 || status=$?
e2e_log "output: $(cat "$WORKDIR/game.log")"
[[ $status -eq 1 ]] || e2e_fail "exit status $status, not 1"
grep -Eq 'SDL initialization failed: .*[^ ]' "$WORKDIR/game.log" ||
    e2e_fail "no 'SDL initialization failed: <error>' line in: $(cat "$WORKDIR/game.log")"
[[ $(wc -l <"$WORKDIR/game.log") -eq 1 ]] || e2e_fail "more than the one log line"
