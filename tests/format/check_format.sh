#!/usr/bin/env bash
# Every C++ file of the game, its tests and its benchmarks keeps to .clang-format;
# on a difference clang-format names the file and line. Usage: check_format.sh ROOT
set -u
root=${1:?usage: check_format.sh ROOT}
if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is missing; scripts/install-deps.sh installs it" >&2
    exit 1
fi
mapfile -d '' files < <(find "$root/src" "$root/tests" "$root/bench" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
clang-format --style=file --dry-run -Werror "${files[@]}"
