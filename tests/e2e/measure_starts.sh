#!/usr/bin/env bash
# Not a test: counts how often the game shows its window, start after start, the way
# the end-to-end tests start it under a window manager (Xvfb, openbox, the game).
# A start that shows no window within the tests' patience (QUORIX_E2E_PATIENCE, 120 s by
# default) counts as a freeze; its report is kept.
#
#   tests/e2e/measure_starts.sh path/to/quorix COUNT [OUT_DIR]
#
# With QUORIX_COLD_FONTS=1 (as root) every start first removes the font caches, so
# each start of openbox is its first on a new machine. Run a load generator beside
# it to measure on a busy machine, e.g. on cores 10-14:
#   taskset -c 10-14 stress-ng --cpu 5 & taskset -c 10-14 tests/e2e/measure_starts.sh build/quorix 200
set -uo pipefail
binary=$(realpath "${1:?usage: $0 path/to/quorix COUNT [OUT_DIR]}")
count=${2:?usage: $0 path/to/quorix COUNT [OUT_DIR]}
out=$(realpath -m "${3:-${TMPDIR:-/tmp}/quorix-starts}")
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"

one_start() {  # N: one start in a shell of its own, so a failure ends only it
    QUORIX_E2E_ARTEFACTS=$out/start-$1 bash -c '
        source "$1/lib.sh"
        e2e_begin "$2"
        xvfb_start
        wm_start
        game_start
        game_wait_window' one-start "$here" "$binary" >"$out/start-$1.log" 2>&1
}

freezes=0 others=0
for ((n = 1; n <= count; n++)); do
    if [[ "${QUORIX_COLD_FONTS:-0}" == 1 ]]; then rm -rf /var/cache/fontconfig/* "$HOME/.cache/fontconfig"; fi
    if one_start "$n"; then
        rm -rf "$out/start-$n" "$out/start-$n.log"
    elif grep -q "no window titled" "$out/start-$n.log"; then
        freezes=$((freezes + 1))
    else
        others=$((others + 1))
    fi
done
echo "measure-starts: $count starts of $binary, $freezes without a window, $others failed otherwise (reports in $out)"
((freezes == 0 && others == 0))
