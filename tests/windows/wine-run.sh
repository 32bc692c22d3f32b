#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: in the prefix $WINEPREFIX
# (made on first use, one maker at a time), with Wine's own messages and its offers to
# install Mono or Gecko turned off, and the program's exit status passed through. Wine's
# sound drivers are off too: a test never plays aloud, and the ALSA library's complaints
# about a machine without a sound card stay out of the program's output, which then finds
# no device as a player's Windows without one would. So is the debugger Wine starts when a
# program crashes: it could end the crashed program with the status 0, and held it while it
# wrote its backtrace; without it a crash ends the program at once, with a status not 0.
#
#   wine-run.sh PROGRAM [ARGUMENTS...]
#   wine-run.sh --session-start LOG   the prefix's session up on $DISPLAY, until --session-end
#   wine-run.sh --session-end
#
# A session is the wineserver with Wine's own processes (services, driver hosts, the
# desktop); they print to the output of the program that started them, and the session
# keeps the display it started on. Started first, they print to LOG instead, and a program
# run then has its output to itself. Ended, the next session starts afresh on its own display.
set -euo pipefail
[[ -n "${WINEPREFIX:-}" ]] || { echo "wine-run: WINEPREFIX is not set" >&2; exit 2; }
export WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64 \
    WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv,winedbg.exe="
command -v wine >/dev/null || { echo "wine-run: wine is missing (scripts/install-deps.sh --windows installs it)" >&2; exit 2; }

# Ends this prefix's session, whatever runs in it, and returns once it is gone.
session_end() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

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

case ${1:-} in
    --session-start)
        log=${2:?usage: wine-run.sh --session-start LOG}
        session_end  # one left by an earlier run would keep that run's display
        # A wineserver that stays when its last program ends keeps the services with it.
        wineserver -p >>"$log" 2>&1
        wine wineboot >>"$log" 2>&1
        ;;
    --session-end) session_end ;;
    *) exec wine "$@" ;;
esac
