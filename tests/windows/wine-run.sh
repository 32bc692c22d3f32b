#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: in the prefix $WINEPREFIX
# (made on first use, one maker at a time), with Wine's own messages and its offers to
# install Mono or Gecko turned off, and the program's exit status passed through. Wine's
# sound drivers are off too: a test never plays aloud, and the ALSA library's complaints
# about a machine without a sound card stay out of the program's output, which then finds
# no device as a player's Windows without one would.
set -euo pipefail
[[ -n "${WINEPREFIX:-}" ]] || { echo "wine-run: WINEPREFIX is not set" >&2; exit 2; }
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv=" \
    WINEARCH=win64
command -v wine >/dev/null || { echo "wine-run: wine is missing (scripts/install-deps.sh --windows installs it)" >&2; exit 2; }
if [[ ! -f "$WINEPREFIX/.quorix-ready" ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -f "$WINEPREFIX/.quorix-ready" ]]; then
        rm -rf "$WINEPREFIX"
        env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init >"$WINEPREFIX.log" 2>&1 ||
            { cat "$WINEPREFIX.log" >&2; exit 2; }
        # Wine marks every dot file hidden; Windows hides only what asks to be, as the
        # store's temporaries do, so the tests see that as Windows would.
        env -u DISPLAY -u WAYLAND_DISPLAY wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f \
            >>"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 2; }
        wineserver --wait
        touch "$WINEPREFIX/.quorix-ready"
    fi
    exec 9>&-
fi
exec wine "$@"
