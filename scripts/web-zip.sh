#!/usr/bin/env bash
# Packs the web build for a game portal: index.html at the zip's root with the module,
# its script, the service worker, the manifest and the icons beside it. Every address in
# the page is relative, so it plays from whatever folder the portal unpacks it into. The
# precompressed copies stay out: a portal compresses as its server does. Same build, same
# bytes: fixed dates and modes, a fixed order, no extra fields.
#   web-zip.sh SITE_DIR OUT.zip
set -euo pipefail
[[ $# -eq 2 && -f "$1/index.html" ]] || { echo "usage: $0 SITE_DIR OUT.zip" >&2; exit 2; }
command -v zip >/dev/null || { echo "web-zip: zip is missing (apt-get install zip)" >&2; exit 1; }
files=(index.html quorix.js quorix.wasm sw.js manifest.webmanifest icon-192.png icon-512.png)
out=$(realpath -m "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-web-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
for f in "${files[@]}"; do
  [[ -f "$1/$f" ]] || { echo "web-zip: $1/$f is missing" >&2; exit 1; }
  cp "$1/$f" "$work/$f"
  chmod 644 "$work/$f"
  touch -d '2000-01-01 00:00:00 UTC' "$work/$f"
done
rm -f "$out"
(cd "$work" && TZ=UTC zip -q -X -9 "$out" "${files[@]}")
echo "$out"
