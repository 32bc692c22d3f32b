#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt for the Windows download and installer: the licences of
# what the static quorix.exe carries inside. SDL 3's own files come from the very tarball
# the exe's SDL is built from (checked against its SHA256SUMS, as build-sdl3.sh does), so
# the notice always matches the SDL shipped; the MinGW-w64 runtime's terms come from
# Debian's record of the toolchain that linked it. Windows line endings.
#   windows-notices.sh SDL3_SOURCE_DIR OUT.txt
set -euo pipefail
[[ $# -eq 2 && -f "$1/SHA256SUMS" ]] || { echo "usage: $0 SDL3_SOURCE_DIR OUT.txt" >&2; exit 2; }
source_dir=$(realpath "$1")
read -r _ tarball < <(grep -E '\.tar\.gz$' "$source_dir/SHA256SUMS" | head -n1)
tarball=${tarball#\*}
(cd "$source_dir" && sha256sum --check --status SHA256SUMS) || { echo "windows-notices: $source_dir fails its checksum" >&2; exit 1; }
top=${tarball%.tar.gz}
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright
[[ -f "$mingw_copyright" ]] || { echo "windows-notices: no $mingw_copyright (scripts/install-deps.sh --windows installs it)" >&2; exit 1; }

from_tarball() { tar -xzOf "$source_dir/$tarball" "$top/$1"; }
# The stanza of a Debian copyright file that starts with the given line, up to the blank
# line after it, as plain text: the leading space goes and a lone "." is an empty line.
debian_stanza() {
    awk -v first="$1" 'previous == "" && $0 == first {on = 1} on && /^$/ {exit} on {print} {previous = $0}' "$mingw_copyright" |
        sed -E 's/^ //; s/^\.$//'
}
heading() { printf '\n%s\n%s\n\n' "$1" "$(printf '%*s' ${#1} '' | tr ' ' '=')"; }

{
    echo "Quorix for Windows: third-party notices"
    echo
    echo "quorix.exe is one static program. Besides the game's own code it carries the"
    echo "libraries below, under the terms that follow."
    heading "SDL ${top#SDL3-} (zlib licence)"
    from_tarball LICENSE.txt
    heading "HIDAPI, inside SDL (used under its BSD-style licence)"
    from_tarball src/hidapi/LICENSE-bsd.txt
    heading "yuv2rgb, inside SDL"
    from_tarball src/video/yuv2rgb/LICENSE
    heading "MinGW-w64 runtime"
    debian_stanza 'Files: *'
    heading "MinGW-w64 winpthreads"
    debian_stanza 'Files: mingw-w64-libraries/winpthreads/*'
    debian_stanza 'License: expat'
    heading "GCC runtime libraries (libstdc++, libgcc)"
    echo "GPL 3 with the GCC Runtime Library Exception, which puts no terms on a program"
    echo "compiled with GCC and linked with these libraries."
} | sed 's/\r$//; s/$/\r/' >"$2.tmp.$$"
mv "$2.tmp.$$" "$2"
