#!/usr/bin/env bash
# What the Windows download promises of quorix.exe itself: a 64-bit program of the GUI
# subsystem (no console window), importing only DLLs that are Windows' own (those Wine
# implements), carrying the ship icon at every size asked for and the game's version.
# The icon is the Linux build's, drawn from the same part table: its 256 px image has the
# same pixels as the Linux 256 px PNG. Its manifest, the one Windows reads at start, asks for
# no elevation, names the Windows versions it knows and declares per-monitor v2 DPI awareness.
# Two builds of one commit are the same bytes: the header carries no link time, and nothing
# inside names a folder of the build machine.
#   check_exe.sh QUORIX_EXE QUORIX_ICO VERSION "SIZES" LINUX_256_PNG
set -euo pipefail
[[ $# -eq 5 ]] || { echo "usage: $0 QUORIX_EXE QUORIX_ICO VERSION SIZES LINUX_256_PNG" >&2; exit 2; }
exe=$1 ico=$2 version=$3 sizes=$4 linux_png=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-exe.XXXXXX")
trap 'rm -rf "$work"' EXIT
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

# windres prints the manifest as C string lines: "" for a quote, \n for a line's end.
awk '/RT_MANIFEST/ {m = 1; next} m && /^BEGIN/ {next} m && /^END/ {exit}
    m {sub(/^ *"/, ""); sub(/"$/, ""); gsub(/""/, "\""); gsub(/\\n/, "\n"); printf "%s", $0}' <<<"$resources" >"$work/manifest.xml"
[[ "$(grep -c RT_MANIFEST <<<"$resources")" == 1 ]] || fail "not one manifest: $(grep -c RT_MANIFEST <<<"$resources")"
xmllint --noout "$work/manifest.xml" || fail "the manifest is not well-formed XML"
in_manifest() { xmllint --xpath "$1" "$work/manifest.xml" 2>/dev/null; }
el() { echo "*[local-name()='$1']"; }
[[ "$(in_manifest "string(//$(el requestedExecutionLevel)/@level)")" == asInvoker ]] ||
    fail "the manifest does not run the game asInvoker"
[[ "$(in_manifest "normalize-space(//$(el dpiAwareness))")" == PerMonitorV2* ]] ||
    fail "the manifest does not declare per-monitor v2 DPI awareness"
[[ "$(in_manifest "normalize-space(//$(el dpiAware))")" == true/pm ]] ||
    fail "the manifest has no per-monitor awareness for Windows before 10 1703"
for os in 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a 1f676c76-80e1-4239-95bb-83d0f6d0da78; do  # 10 and 11, 8.1
    [[ "$(in_manifest "count(//$(el supportedOS)[@Id='{$os}'])")" == 1 ]] || fail "the manifest lacks supportedOS {$os}"
done
echo "manifest: asInvoker, per-monitor v2, supported Windows versions listed"

differing=$(compare -metric AE "$ico[$(($(wc -w <<<"$sizes") - 1))]" "$linux_png" null: 2>&1) || true
[[ "$differing" == 0 ]] || fail "the 256 px icon differs from the Linux one in $differing pixels"
echo "the 256 px icon is the Linux build's"
