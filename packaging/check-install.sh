#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the binary lands in bin/ and a menu entry
# that starts it in its data folder in share/applications/, and the installed binary finds its SDL:
# with a video driver that does not exist it gets as far as SDL's start-up and
# fails there (status 1 and its line), not in the loader (127).
set -euo pipefail
build=${1:?usage: check-install.sh BUILD_DIR}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quorix-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x "$prefix/bin/quorix" ]] || fail "no executable bin/quorix"
desktop=$prefix/share/applications/org.quorix.Quorix.desktop
[[ -f "$desktop" ]] || fail "no share/applications/org.quorix.Quorix.desktop"
[[ "$(head -n1 "$desktop")" == "[Desktop Entry]" ]] || fail "the launcher does not start with [Desktop Entry]"
for key in Type=Application Name=Quorix "Exec=quorix --home" TryExec=quorix Terminal=false; do
    grep -qx "$key" "$desktop" || fail "the launcher lacks $key"
done
grep -q '^Categories=.*Game;' "$desktop" || fail "the launcher is not in the Game category"
status=0
# The limit only ends a hang: a loaded machine may take its time to fail.
output=$(cd "$prefix" && SDL_VIDEODRIVER=nonexistent timeout 120 "$prefix/bin/quorix" 2>&1) || status=$?
[[ $status -eq 1 && "$output" == "SDL initialization failed: nonexistent not available" ]] ||
    fail "the installed binary ended with status $status and '$output', not 1 and SDL's start-up line"
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
