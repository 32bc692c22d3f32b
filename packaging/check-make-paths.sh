#!/usr/bin/env bash
# Every make target with absolute BUILD, SDL3_BUILD, WINDOWS_BUILD, WEB_BUILD and ARM64_BUILD folders, as a packager passes
# them: read from `make -n`, each command names the folder as given, never glued to
# the checkout's own path (as `./$(BUILD)` did, giving `.//abs/path/quorix`).
# Usage: check-make-paths.sh BUILD_DIR (only its source folder is read)
set -euo pipefail
build=${1:?usage: check-make-paths.sh BUILD_DIR}
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
fail() { echo "FAIL: $*" >&2; exit 1; }
abs=/var/tmp/quorix-packager/build
abs3=/var/tmp/quorix-packager/build-sdl3
absw=/var/tmp/quorix-packager/build-windows
absweb=/var/tmp/quorix-packager/build-web
absarm=/var/tmp/quorix-packager/build-arm64

targets=$({ make -C "$source_dir" -qp 2>/dev/null || true; } | sed -n 's/^\.PHONY: //p' | tr ' ' '\n' | grep -v "^deps" | sort -u)  # set-up names no folder
[[ -n "$targets" ]] || fail "no targets found in $source_dir/Makefile"
for target in $targets; do
    commands=$(make -C "$source_dir" -n --no-print-directory "$target" BUILD="$abs" SDL3_BUILD="$abs3" WINDOWS_BUILD="$absw" WEB_BUILD="$absweb" ARM64_BUILD="$absarm" 2>&1) ||
        fail "make -n $target: $commands"
    grep -Eq "$abs|$abs3|$absw|$absweb|$absarm" <<<"$commands" || fail "make $target names neither build folder: $commands"
    glued=$(grep -oE "[^[:space:]=\"']+($abs|$abs3|$absw|$absweb|$absarm)" <<<"$commands" || true)
    [[ -z "$glued" ]] || fail "make $target glues the build folder to another path: $glued"
    echo "make $target: the build folder as given"
done
