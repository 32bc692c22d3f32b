#!/usr/bin/env bash
# The desktop files of an install into a scratch prefix: the launcher and the
# metainfo pass their validators and name each other, and the icon is there at
# every size, decodes, and shows the ship's parts where they belong.
set -euo pipefail
build=${1:?usage: check-desktop-files.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-desktop.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli identify convert xmllint; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

prefix="$work/a prefix"  # a space, as in a home folder named after its owner
cmake --install "$build" --prefix "$prefix" >/dev/null
app_id=org.quorix.Quorix
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
icons=$prefix/share/icons/hicolor

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the launcher"
# Pedantic, and clean but for one hint: the id keeps its capital, as every install so far
# carries it in the launcher's and the metainfo's file names; a new id would leave those
# behind beside a second menu entry.
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/validate.txt" 2>&1 ||
    fail "appstreamcli rejects the metainfo: $(cat "$work/validate.txt")"
issues=$(grep -E '^[EWIP]: ' "$work/validate.txt" | grep -v "^P: $app_id:[0-9]*: cid-contains-uppercase-letter $app_id\$" || true)
[[ -z "$issues" ]] || fail "appstreamcli --pedantic finds: $issues"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not name the launcher $app_id.desktop"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
grep -Eq "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" "$metainfo" ||
    fail "the metainfo has no release entry for version $version with its date"
grep -qx 'Icon=quorix' "$desktop" || fail "the launcher does not name the quorix icon"

# Screenshots only at an address someone gave: none in a build without one, and both
# pictures under the address where it is given.
expect_screenshots() {  # METAINFO URL ("" for none)
    if [[ -z "$2" ]]; then
        ! grep -q '<screenshot' "$1" || fail "$1 lists screenshots with no address given"
        ! grep -q 'https\?://' "$1" || fail "$1 names an address no one gave: $(grep -o 'https\?://[^<]*' "$1")"
        return 0
    fi
    local caption picture
    for caption in 'The title screen|title' 'A wave in play|play'; do
        picture=${caption#*|}
        caption=${caption%|*}
        grep -q "<caption>$caption</caption>" "$1" || fail "no screenshot captioned '$caption' in $1"
        grep -q "<image>${2%/}/$picture.png</image>" "$1" || fail "no $picture.png under $2 in $1"
    done
}
expect_screenshots "$metainfo" "$(sed -n 's/^QUORIX_SCREENSHOT_URL:STRING=//p' "$build/CMakeCache.txt")"
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
cmake -S "$source_dir" -B "$work/with-url" -DQUORIX_TESTS=OFF -DQUORIX_SCREENSHOT_URL=https://pictures.test/quorix/ \
    >"$work/with-url.log" 2>&1 || fail "configuring with a screenshot address fails: $(tail -n 5 "$work/with-url.log")"
appstreamcli validate --no-net "$work/with-url/packaging/$app_id.metainfo.xml" >/dev/null ||
    fail "with a screenshot address the metainfo is invalid"
expect_screenshots "$work/with-url/packaging/$app_id.metainfo.xml" https://pictures.test/quorix

svg=$icons/scalable/apps/quorix.svg
[[ -f "$svg" ]] || fail "no scalable icon"
xmllint --noout "$svg" || fail "the SVG is not well-formed"
check_icon=$build/packaging/quorix_check_icon
[[ -x "$check_icon" ]] || fail "$check_icon is not built"

# The scalable icon as libxml2 reads it: a 64 unit canvas of rectangles only, each
# checked against the ship's part table.
svg_path() { xmllint --xpath "$1" "$svg"; }
root='/*[local-name()="svg"]'
[[ "$(svg_path "string($root/@viewBox)") $(svg_path "string($root/@width)") $(svg_path "string($root/@height)")" == \
    "0 0 64 64 64 64" ]] || fail "the SVG's canvas is not 64 x 64"
count=$(svg_path "count($root/*)")
[[ "$(svg_path "count($root/*[local-name()='rect'])")" == "$count" ]] || fail "the SVG draws more than rectangles"
for ((i = 1; i <= count; i++)); do
    for attribute in x y width height fill fill-opacity; do
        value=$(svg_path "string($root/*[$i]/@$attribute)")
        printf '%s ' "${value:--}"
    done
    echo
done >"$work/rects"
"$check_icon" svg "$work/rects" || fail "the SVG is not the ship's parts"

# Each PNG decoded by ImageMagick (a decoder of its own, so a fault in our writer
# shows) and read where every rasteriser agrees.
for size in 32 64 128 256; do
    png=$icons/${size}x$size/apps/quorix.png
    [[ -f "$png" ]] || fail "no ${size}x$size icon"
    [[ "$(identify -format '%m %w %h' "$png")" == "PNG $size $size" ]] ||
        fail "${size}x$size icon is $(identify -format '%m %w %h' "$png")"
    # Compressed: the flat colours of the ship take a small share of the raw pixels' bytes.
    bytes=$(stat -c %s "$png")
    ((bytes * 8 < size * size * 4)) || fail "the ${size}x$size icon takes $bytes bytes, not compressed"
    convert "$png" -depth 8 rgba:"$work/icon.rgba" || fail "ImageMagick cannot decode the ${size}x$size icon"
    "$check_icon" png "$size" "$work/icon.rgba" || fail "the ${size}x$size icon is not the ship's parts"
done
echo "desktop files: launcher and metainfo valid, icon at 32 64 128 256 px and scalable"
