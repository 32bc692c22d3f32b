#!/usr/bin/env bash
# Builds SDL 3 from a source folder (the tarball, its SHA256SUMS and a README) into a
# cache outside the clone and prints the install prefix. The cache is keyed by the
# tarball's checksum, so a machine builds each SDL 3 once; a build cut short is
# started over, and two runs at once take turns. With a CMake toolchain file as the
# second argument it cross-builds a static SDL 3 for that target (cmake/*.cmake), kept
# in a cache of its own beside the native one.
set -euo pipefail
log() { echo "build-sdl3: $*" >&2; }
[[ -f "${1:?usage: build-sdl3.sh SDL3_SOURCE_DIR [TOOLCHAIN_FILE]}/SHA256SUMS" ]] || { log "no SHA256SUMS in $1"; exit 1; }
source_dir=$(realpath "$1")
toolchain=${2:+$(realpath "$2")}

read -r sha tarball < <(grep -E '\.tar\.gz$' "$source_dir/SHA256SUMS" | head -n1)
[[ -n "${tarball:-}" ]] || { log "no .tar.gz line in $source_dir/SHA256SUMS"; exit 1; }
tarball=${tarball#\*}  # sha256sum marks binary mode with a leading *
(cd "$source_dir" && sha256sum --check --status SHA256SUMS) || { log "$source_dir fails its checksum"; exit 1; }

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quorix
prefix=$cache_root/sdl3-$sha
target_flags=()
if [[ -n "$toolchain" ]]; then
    [[ -f "$toolchain" ]] || { log "no toolchain file $2"; exit 1; }
    # The file's own checksum is in the key too: a changed toolchain builds afresh.
    read -r toolchain_sha _ < <(sha256sum "$toolchain")
    prefix=$cache_root/sdl3-$(basename "$toolchain" .cmake)-${toolchain_sha:0:12}-$sha
    target_flags=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DSDL_SHARED=OFF -DSDL_STATIC=ON)
fi
mkdir -p "$cache_root"
exec 9>"$prefix.lock"
flock 9
if [[ ! -f "$prefix/.complete" ]]; then
    log "building $tarball into $prefix"
    rm -rf "$prefix"
    work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-sdl3.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    tar -xzf "$source_dir/$tarball" -C "$work"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
    cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
        "${target_flags[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.complete"
else
    log "using $prefix"
fi
echo "$prefix"
