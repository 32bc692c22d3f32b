#!/usr/bin/env bash
# `quorix --verify`: every corpus file matches, a file whose ending was changed does
# not (status 1), a file that is no replay says why in one line (status 1), and an
# argument the game does not know prints the usage line (status 2). None writes.
# Usage: test_verify.sh QUORIX QUORIX_REPLAYS CORPUS_FILE...
set -u
game=$(realpath "$1") tool=$(realpath "$2")
shift 2
corpus=()
for file in "$@"; do corpus+=("$(realpath "$file")"); done
work=$(mktemp -d) errors=$(mktemp)
trap 'rm -rf "$work" "$errors"' EXIT
cd "$work" || exit 1
failed=0
fail() {
    echo "verify: $*" >&2
    failed=1
}
expect() {  # STATUS LINE-PATTERN STREAM ARGS...
    local want=$1 pattern=$2 stream=$3 out err status
    shift 3
    out=$("$game" "$@" 2>"$errors") && status=0 || status=$?
    err=$(cat "$errors")
    [[ $status == "$want" ]] || fail "$* exited $status, not $want ($out$err)"
    local text=$out
    [[ $stream == err ]] && text=$err
    [[ $(wc -l <<<"$text") == 1 && $text =~ $pattern ]] || fail "$* printed '$text' on std$stream"
}
(( ${#corpus[@]} > 0 )) || fail "no corpus files"
for file in "${corpus[@]}"; do
    expect 0 '^score [0-9]+, wave [0-9]+, [0-9]+ frames, World [0-9a-f]{16}: matches the file$' out --verify "$file"
done
"$tool" tamper "${corpus[0]}" tampered.qrp || fail "could not make the tampered file"
expect 1 'does not match the file' out --verify tampered.qrp
head -c 300 "${corpus[0]}" >cut.qrp
: >empty.qrp
mkdir folder.qrp
mkfifo fifo.qrp
expect 1 'damaged' err --verify cut.qrp
expect 1 'empty' err --verify empty.qrp
expect 1 'not a file that can be read' err --verify folder.qrp
expect 1 'not a file that can be read' err --verify fifo.qrp
expect 1 'no such file' err --verify missing.qrp
expect 2 '^usage: quorix \[--home\] \[--replay FILE \| --verify FILE\]$' err --verify
expect 2 '^usage: ' err --frobnicate
expect 2 '^usage: ' err --replay a.qrp --verify b.qrp
[[ $(ls -A | sort | tr '\n' ' ') == "cut.qrp empty.qrp fifo.qrp folder.qrp tampered.qrp " ]] ||
    fail "something was written: $(ls -A)"
exit $failed
