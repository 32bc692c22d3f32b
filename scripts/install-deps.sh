#!/usr/bin/env bash
# Installs the Debian packages Quorix needs to build, test and benchmark, and only
# those that are missing: with nothing missing it installs nothing and goes online
# not at all. Runs apt-get as root, through sudo otherwise, or prints the command.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libsdl2-dev               # the media layer (SDL 2 backend)
  libgtest-dev              # unit, draw-list and pixel tests
  clang libclang-rt-14-dev  # the high-score reader's fuzzer and the sanitizer soak
  clang-format              # the format check
  xvfb xdotool x11-utils imagemagick  # end-to-end play under a virtual X server
  openbox                   # a window manager for the fullscreen, focus and minimise tests
  desktop-file-utils appstream libxml2-utils  # validating the installed launcher, metainfo and icon
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(libbenchmark-dev)
fi
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64  # cross compilers, windres
    googletest  # GoogleTest's source, built for Windows
    wine wine64 # runs the Windows tests; wine64 is the loader of 64-bit programs
    zip         # the Windows download
  )
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

command_line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
echo "install-deps: installing ${missing[*]}" >&2
if [[ $(id -u) -eq 0 ]]; then
  sh -c "$command_line"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo sh -c "$command_line"
else
  echo "install-deps: missing packages; run as root:" >&2
  echo "  $command_line" >&2
  exit 1
fi
