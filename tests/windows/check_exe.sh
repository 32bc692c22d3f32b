#!/usr/bin/env bash
# What the Windows download promises of quorix.exe itself: a 64-bit program of the GUI
# subsystem (no console window), importing only DLLs that are Windows' own (those Wine
# implements), carrying the ship icon at every size asked for and the game's version.
# The icon is the Linux build's, drawn from the same part table: its 256 px image has the
# same pixels as the Linux 256 px PNG. Two builds of one commit are the same bytes: the
# header carries no link time, and nothing inside names a folder of the build machine.
#   check_exe.sh QUORIX_EXE QUORIX_ICO VERSION "SIZES" LINUX_256_PNG
set -euo pipefail
[[ $# -eq 5 ]] || { echo "usage: $0 QUORIX_EXE QUORIX_ICO VERSION SIZES LINUX_256_PNG" >&2; exit 2; }
exe=$1 ico=$2 version=$3 sizes=$4 linux_png=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
objdump=x86_64-w64-mingw32-objdump windres=x86_64-w64-mingw32-windres
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
[[ -d "$wine_dlls" ]] || fail "no Wine DLLs in $wine_dlls (scripts/install-deps.sh --windows installs wine64)"

"$objdump" -f "$exe" | grep -q 'file format pei-x86-64' || fail "$exe is not a 64-bit Windows program"
headers=$(TZ=UTC "$objdump" -p "$exe")  # its link time in UTC
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not of the GUI subsystem: $(grep Subsystem <<<"$headers")"
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
[[ -n "$imports" ]] || fail "no imported DLLs found"
for dll in $imports; do
    [[ -n "$(find "$wine_dlls" -maxdepth 1 -iname "$dll" -print -quit)" ]] || fail "imports $dll, which is not Windows' own"
done
echo "imports only Windows' own DLLs: $(tr '\n' ' ' <<<"$imports")"
stamp=$(sed -n 's/^Time\/Date[[:space:]]*//p' <<<"$headers")
[[ "$stamp" == "Thu Jan  1 00:00:00 1970" ]] || fail "the header carries a link time: $stamp"
"$(dirname "$0")/../../scripts/check-build-paths.sh" "$(dirname "$0")/../.." "$exe" || fail "the exe names a build folder"

resources=$("$windres" -i "$exe" -O rc)
# One line per icon image: "\020\020\000\000", 1, 32, ... (width and height in octal).
icon_sizes=$(awk '/RT_GROUP_ICON/ {group = 1} group && /Element no/ {
        split($1, b, "\\\\"); w = b[2]; n = 0
        for (i = 1; i <= length(w); i++) n = n * 8 + substr(w, i, 1)
        printf "%d ", n == 0 ? 256 : n } group && /^END/ {exit}' <<<"$resources")
[[ "${icon_sizes% }" == "$sizes" ]] || fail "icon sizes '${icon_sizes% }', not '$sizes'"
major_minor=${version//./, }
grep -q "FILEVERSION ${major_minor}, 0, 0" <<<"$resources" || fail "no FILEVERSION $version"
grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" || fail "no ProductVersion $version"
echo "icon at $sizes px, version $version"

differing=$(compare -metric AE "$ico[$(($(wc -w <<<"$sizes") - 1))]" "$linux_png" null: 2>&1) || true
[[ "$differing" == 0 ]] || fail "the 256 px icon differs from the Linux one in $differing pixels"
echo "the 256 px icon is the Linux build's"
