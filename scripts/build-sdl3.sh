#!/usr/bin/env bash
# Builds SDL 3 from a source folder holding its release tarball into a cache outside the
# clone and prints the install prefix. The release is pinned here by file name and
# checksum, so every build of one commit takes the same SDL 3. The cache is keyed by the
# tarball's checksum, the build's flags and any toolchain file, so a machine builds each
# SDL 3 once; a build cut short is started over, and two runs at once take turns. With a
# CMake toolchain file as the second argument it cross-builds a static SDL 3 for that
# target (cmake/*.cmake), kept in a cache of its own beside the native one. JOBS sets
# how many compilers run at once (all cores by default).
#   build-sdl3.sh SDL3_SOURCE_DIR [TOOLCHAIN_FILE]
set -euo pipefail
log() { echo "build-sdl3: $*" >&2; }
release=3.2.30
tarball=SDL3-$release.tar.gz
sha=5c8f9377ee031f1990e8a59aafe1d8ca7932a85ceccba2dd8a5c69dc569f3ec0
[[ $# -ge 1 && $# -le 2 ]] || { log "usage: build-sdl3.sh SDL3_SOURCE_DIR [TOOLCHAIN_FILE]"; exit 2; }
if [[ ! -f "$1/$tarball" ]]; then
    log "no $tarball in $1: this build needs SDL $release's source, $tarball (SHA-256 $sha);" \
        "make SDL3_SOURCE=DIR takes it from the folder DIR"
    exit 1
fi
source_dir=$(realpath "$1")
toolchain=${2:+$(realpath "$2")}
read -r found _ < <(sha256sum "$source_dir/$tarball")
[[ "$found" == "$sha" ]] || { log "$source_dir/$tarball has SHA-256 $found, not SDL $release's $sha"; exit 1; }

# The way SDL 3 is built, part of the cache's key: raise it when the build below changes,
# so every machine builds afresh rather than keep what the old way made.
recipe=r2
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quorix
prefix=$cache_root/sdl3-$recipe-$sha
target_flags=()
if [[ -n "$toolchain" ]]; then
    [[ -f "$toolchain" ]] || { log "no toolchain file $2"; exit 1; }
    # The file's own checksum is in the key too: a changed toolchain builds afresh.
    read -r toolchain_sha _ < <(sha256sum "$toolchain")
    prefix=$cache_root/sdl3-$(basename "$toolchain" .cmake)-${toolchain_sha:0:12}-$recipe-$sha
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
    # The work folder's random name stays out of the objects (SDL's messages name their
    # source files), so one commit builds the same bytes wherever it is built.
    build_flags="-ffile-prefix-map=$work/=/sdl3/"
    tar -xzf "$source_dir/$tarball" -C "$work"
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
    CFLAGS="$build_flags" CXXFLAGS="$build_flags" cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
        -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF "${target_flags[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j"${JOBS:-$(nproc)}" >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.complete"
else
    log "using $prefix"
fi
echo "$prefix"
