#!/usr/bin/env bash
# The layout check itself: on a copy of the tree it passes as the tree is and with an
# include the rules allow, and fails, naming the line, on each include they forbid:
# the render pass reaching the store (it draws what it is given and reads no file),
# or SDL outside the platform.
# Usage: check_layout_test.sh SRC_DIR
set -u
src=${1:?usage: check_layout_test.sh SRC_DIR}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# plant FILE LINE: a fresh copy of the tree with LINE added at the top of FILE (made if new).
plant() {
    rm -rf "$scratch/src"
    cp -r "$src" "$scratch/src"
    [[ -n $1 ]] || return 0
    local file=$scratch/src/$1
    { printf '%s\n' "$2"; [[ ! -e $file ]] || cat "$file"; } >"$file.new" && mv "$file.new" "$file"
}

# expect WANT FILE LINE: WANT is pass, or the message the check must print.
expect() {
    local want=$1 out status
    plant "$2" "$3"
    out=$(bash "$here/check_layout.sh" "$scratch/src" 2>&1)
    status=$?
    if [[ $want == pass ]]; then
        ((status == 0)) || { echo "check_layout_test: ${2:-the tree} with '$3' was refused: $out" >&2; failed=1; }
    elif ((status == 0)) || [[ $out != *"$want"* ]]; then
        echo "check_layout_test: ${2:-the tree} with '$3' gave status $status and '$out', not '$want'" >&2
        failed=1
    fi
}

expect pass "" ""
expect pass render/screens.cpp '#include "core/geometry.h"'
expect 'render/screens.cpp:1 includes store/saver.h' render/screens.cpp '#include "store/saver.h"'
expect 'render/scores_seen.h:1 includes store/highscores.h' render/scores_seen.h '#include "store/highscores.h"'
expect 'render/render.h:1 includes app/states.h' render/render.h '#include "app/states.h"'
expect 'app/main.cpp:1:#include <SDL3/SDL.h> includes SDL outside the platform' app/main.cpp '#include <SDL3/SDL.h>'

((failed == 0)) && echo "check_layout_test: the check passes the tree and refuses each planted include"
exit $failed
