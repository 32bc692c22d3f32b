#!/usr/bin/env bash
# Fails when a built file names a folder of the machine that built it: the checkout, the
# build folders inside it, the SDL 3 cache or SDL 3's random work folder. Such a name makes
# two builds of one commit differ by where they were made.
#   check-build-paths.sh SOURCE_DIR FILE...
set -euo pipefail
[[ $# -ge 2 && -d "$1" ]] || { echo "usage: $0 SOURCE_DIR FILE..." >&2; exit 2; }
source_dir=$(realpath "$1")
shift
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorix
ere() { sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"; }
status=0
for file in "$@"; do
    [[ -f "$file" ]] || { echo "FAIL: no $file" >&2; status=1; continue; }
    for name in "$source_dir/" "$cache/" /quorix-sdl3.; do
        if grep -qaF -- "$name" "$file"; then
            echo "FAIL: $file names $(LC_ALL=C grep -aoE -- "$(ere "$name")[[:graph:]]{0,60}" "$file" | head -n1)" >&2
            status=1
        fi
    done
done
[[ $status -ne 0 ]] || echo "no build folder named in $*"
exit $status
