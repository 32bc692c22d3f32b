#!/usr/bin/env bash
# Installs the Debian packages Quorix needs to build and test, and only those that
# are missing: with nothing missing it installs nothing and goes online not at all.
# Runs apt-get as root, through sudo otherwise, or prints the command to run.
#
#   scripts/install-deps.sh [--desktop] [--bench] [--sdl3] [--windows] [--web] [--browser] [--arm64]
#
# Each make target passes the groups its build needs; with no group it installs the
# desktop's, what `make run` and `make test` need. Each tool a test or make target runs
# is named here with the package that holds it; nothing is left to a recommended extra
# (packages come without recommends).
set -euo pipefail
usage="usage: scripts/install-deps.sh [--desktop] [--bench] [--sdl3] [--windows] [--web] [--browser] [--arm64]"

packages=(cmake make)  # every build
[[ $# -gt 0 ]] || set -- --desktop
for group in "$@"; do
  case $group in
    # The game on Debian's SDL 2 and the tests of `make test`.
    --desktop) packages+=(
      g++ pkg-config
      libsdl2-dev               # the media layer (SDL 2 backend)
      libgtest-dev              # unit, draw-list and pixel tests
      clang libclang-rt-14-dev  # the high-score reader's fuzzer and the sanitizer soak
      clang-format              # the format check
      xvfb                      # Xvfb: end-to-end play under a virtual X server
      xdotool                   # real key events and window lookup
      x11-utils                 # xwininfo, xprop, xmessage
      imagemagick               # import, convert, compare, identify: screenshots and icon pixels
      openbox                   # a window manager for the fullscreen, focus and minimise tests
      gdb                       # the game's threads when an end-to-end test sees no window
      desktop-file-utils        # desktop-file-validate
      appstream                 # appstreamcli validate
      libxml2-utils             # xmllint: the scalable icon read as XML
    ) ;;
    --bench) packages+=(libbenchmark-dev) ;;
    # What SDL 3's own build needs to find for its X11, OpenGL, audio and gamepad parts.
    --sdl3) packages+=(g++ pkg-config libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxfixes-dev
      libxss-dev libxkbcommon-dev libgl-dev libegl-dev libasound2-dev libpulse-dev libudev-dev libdbus-1-dev) ;;
    --windows) packages+=(
      g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64  # cross compilers, windres
      g++         # the icon writer, run on this machine
      googletest  # GoogleTest's source, built for Windows
      wine wine64 # runs the Windows tests; wine64 is the loader of 64-bit programs
      zip         # the Windows download
      nsis        # makensis: the Windows installer
    ) ;;
    # The game without its window for 64-bit ARM, and its tests run under qemu.
    --arm64) packages+=(
      g++-aarch64-linux-gnu  # the cross compiler and the target's C library
      qemu-user-static       # runs the ARM programs on this machine
      googletest             # GoogleTest's source, built for ARM
    ) ;;
    # The web page: emscripten and the tools it runs (clang, lld, binaryen, python, node);
    # gzip's and brotli's copies of the module for the server; zip packs it for portals.
    --web) packages+=(emscripten clang-14 lld-14 llvm-14 binaryen python3 nodejs gzip brotli zip) ;;
    # The page played in headless Chromium, driven from node by a package npm installs
    # from the registry. A node that brings its own npm (NodeSource's) conflicts with
    # Debian's npm, so that is added only where none is.
    --browser)
      packages+=(chromium nodejs ca-certificates unzip)  # unzip: the portal's zip, unpacked
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    -h | --help) echo "$usage"; exit 0 ;;
    *) echo "install-deps: unknown group $group" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

apt="apt-get -o DPkg::Lock::Timeout=600"
command_line="$apt update && DEBIAN_FRONTEND=noninteractive $apt install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=(sh -c)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo sh -c)
else
  echo "install-deps: missing ${missing[*]}; run as root, then this again:" >&2
  echo "  $command_line" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}" >&2
"${as_root[@]}" "$command_line"
