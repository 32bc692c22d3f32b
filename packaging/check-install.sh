#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the binary lands in bin/ and a launcher
# that starts it in share/applications/.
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
for key in Type=Application Name=Quorix Exec=quorix-launch Terminal=false; do
    grep -qx "$key" "$desktop" || fail "the launcher lacks $key"
done
grep -q '^Categories=.*Game;' "$desktop" || fail "the launcher is not in the Game category"
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
