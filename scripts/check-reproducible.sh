#!/usr/bin/env bash
# Builds the committed HEAD twice, in two clones at different paths, each with an SDL 3
# cache of its own (so SDL 3 is built twice too, as on two machines), and compares what
# the builds ship: the Windows exe and the web page must be the same bytes.
#   scripts/check-reproducible.sh [TARGET...]   (default: windows web; SDL3_SOURCE as make takes it)
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("${@:-windows}")
[[ $# -gt 0 ]] || targets=(windows web)
sdl3_source=$(realpath "${SDL3_SOURCE:-../shared/sdl3}")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-twice.XXXXXX")
trap 'rm -rf "$work"' EXIT
declare -A shipped=([windows]="build-windows/quorix.exe" [web]="build-web/site")  # a folder: all its files
for copy in first second-with-a-longer-path; do
    git clone -q . "$work/$copy"
    echo "check-reproducible: building ${targets[*]} in $work/$copy" >&2
    XDG_CACHE_HOME=$work/$copy-cache make -C "$work/$copy" --no-print-directory "${targets[@]}" \
        SDL3_SOURCE="$sdl3_source" >"$work/$copy.log" 2>&1 || { tail -n 30 "$work/$copy.log" >&2; exit 1; }
done
status=0
for target in "${targets[@]}"; do
    shipped_files=$(cd "$work/first" && find ${shipped[$target]:?no shipped files known for $target} -type f | sort)
    for file in $shipped_files; do
        if cmp -s "$work/first/$file" "$work/second-with-a-longer-path/$file"; then
            echo "same bytes: $file ($(sha256sum <"$work/first/$file" | cut -c1-16))"
        else
            echo "FAIL: $file differs between the two builds" >&2
            status=1
        fi
    done
done
exit $status
