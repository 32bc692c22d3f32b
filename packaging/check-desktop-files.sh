#!/usr/bin/env bash
# The desktop files of an install into a scratch prefix: the launcher and the
# metainfo pass their validators and name each other, and the icon is there at
# every size, decodes, and shows the ship's parts where they belong.
set -euo pipefail
build=${1:?usage: check-desktop-files.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-desktop.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli identify convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

prefix="$work/a prefix"  # a space, as in a home folder named after its owner
cmake --install "$build" --prefix "$prefix" >/dev/null
app_id=org.quorix.Quorix
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
icons=$prefix/share/icons/hicolor

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the launcher"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not name the launcher $app_id.desktop"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qx 'Icon=quorix' "$desktop" || fail "the launcher does not name the quorix icon"
for caption in 'The title screen' 'A wave in play'; do
    grep -q "<caption>$caption</caption>" "$metainfo" || fail "no screenshot captioned '$caption'"
done

svg=$icons/scalable/apps/quorix.svg
[[ -f "$svg" ]] || fail "no scalable icon"
command -v xmllint >/dev/null || fail "xmllint is missing (scripts/install-deps.sh installs libxml2-utils)"
xmllint --noout "$svg" || fail "the SVG is not well-formed"

# The colour at a point given in icon canvas units (64 a side), read back through
# ImageMagick: a decoder of its own, so a fault in our PNG writer shows here.
colour_at() {  # FILE SIZE U V
    local x=$(($3 * $2 / 64)) y=$(($4 * $2 / 64))
    convert "$1" -background none -crop "1x1+$x+$y" +repage -depth 8 rgba:- | od -An -tu1 | xargs
}
# Each point lies well inside one part, or outside all of them, at every size.
probes=(
    "32 23 220 240 255 255 cockpit"
    "32 36 0 220 255 255 body"
    "15 30 70 130 180 255 left-wing"
    "49 30 70 130 180 255 right-wing"
    "15 15 255 255 100 255 left-gun-tip"
    "48 15 255 255 100 255 right-gun-tip"
    "21 48 255 140 40 255 left-flame"
    "43 48 255 140 40 255 right-flame"
    "2 2 0 0 0 0 corner"
    "24 30 0 0 0 0 gap-wing-body"
)
check_probes() {  # FILE SIZE
    local probe u v r g b a what
    for probe in "${probes[@]}"; do
        read -r u v r g b a what <<<"$probe"
        local got
        got=$(colour_at "$1" "$2" "$u" "$v")
        # Transparent pixels may come back with any colour; only alpha counts there.
        if [[ $a == 0 ]]; then
            [[ "${got##* }" == 0 ]] || fail "$1 at $2 px: $what is '$got', not transparent"
        else
            [[ "$got" == "$r $g $b $a" ]] || fail "$1 at $2 px: $what is '$got', not '$r $g $b $a'"
        fi
    done
}

for size in 32 64 128 256; do
    png=$icons/${size}x$size/apps/quorix.png
    [[ -f "$png" ]] || fail "no ${size}x$size icon"
    [[ "$(identify -format '%m %w %h' "$png")" == "PNG $size $size" ]] ||
        fail "${size}x$size icon is $(identify -format '%m %w %h' "$png")"
    check_probes "$png" "$size"
done
# The scalable icon draws the same picture: ImageMagick rasterises it at 64 px.
convert -background none "$svg" "$work/svg64.png"
[[ "$(identify -format '%w %h' "$work/svg64.png")" == "64 64" ]] || fail "the SVG does not rasterise at 64 x 64"
check_probes "$work/svg64.png" 64
echo "desktop files: launcher and metainfo valid, icon at 32 64 128 256 px and scalable"
