#!/usr/bin/env bash
# Packs the Windows download: one folder holding quorix.exe, a README.txt with Windows
# line endings and the third-party notices, so the game's high-score table lands in that
# folder beside them.
#   windows-zip.sh QUORIX_EXE README_TXT NOTICES_TXT OUT.zip
set -euo pipefail
[[ $# -eq 4 && -f "$1" && -f "$2" && -f "$3" ]] || { echo "usage: $0 QUORIX_EXE README_TXT NOTICES_TXT OUT.zip" >&2; exit 2; }
command -v zip >/dev/null || { echo "windows-zip: zip is missing (scripts/install-deps.sh --windows installs it)" >&2; exit 1; }
out=$(realpath -m "$4")
name=$(basename "$out" .zip)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/$name"
cp "$1" "$work/$name/quorix.exe"
sed 's/$/\r/' "$2" >"$work/$name/README.txt"
cp "$3" "$work/$name/THIRD-PARTY-NOTICES.txt"
rm -f "$out"
(cd "$work" && zip -q -X -r "$out" "$name")
echo "$out"
