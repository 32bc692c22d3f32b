#!/usr/bin/env bash
# Builds SDL 3 from a source folder (the tarball, its SHA256SUMS and a README) into a
# cache outside the clone and prints the install prefix. The cache is keyed by the
# tarball's checksum, so a machine builds each SDL 3 once; a build cut short is
# started over, and two runs at once take turns.
#
#   build-sdl3.sh SDL3_SOURCE_DIR [native|web]
#
# `web` builds it with emscripten for the browser (EM_CACHE must name a writable copy of
# emscripten's cache; see the Makefile's web targets), keyed by emscripten's version too.
set -euo pipefail
log() { echo "build-sdl3: $*" >&2; }
[[ -f "${1:?usage: build-sdl3.sh SDL3_SOURCE_DIR [native|web]}/SHA256SUMS" ]] || { log "no SHA256SUMS in $1"; exit 1; }
source_dir=$(realpath "$1")
target=${2:-native}
configure=(cmake)
flags=()
case "$target" in
  native) suffix= ;;
  web)
    [[ -n "${EM_CACHE:-}" ]] || { log "EM_CACHE is not set"; exit 1; }
    suffix=-web-em$(emcc -dumpversion)
    configure=(emcmake cmake)
    # A static SDL without threads (the page has no shared memory), its missing macro
    # supplied by our compat header.
    compat=$(realpath "$(dirname "$0")/../web/em_compat.h")
    flags=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
           "-DCMAKE_C_FLAGS=-include $compat" "-DCMAKE_CXX_FLAGS=-include $compat")
    ;;
  *) log "unknown target $target (native or web)"; exit 1 ;;
esac

read -r sha tarball < <(grep -E '\.tar\.gz$' "$source_dir/SHA256SUMS" | head -n1)
[[ -n "${tarball:-}" ]] || { log "no .tar.gz line in $source_dir/SHA256SUMS"; exit 1; }
tarball=${tarball#\*}  # sha256sum marks binary mode with a leading *
(cd "$source_dir" && sha256sum --check --status SHA256SUMS) || { log "$source_dir fails its checksum"; exit 1; }

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quorix
prefix=$cache_root/sdl3-$sha$suffix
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
    "${configure[@]}" -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.complete"
else
    log "using $prefix"
fi
echo "$prefix"
