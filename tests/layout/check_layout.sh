#!/usr/bin/env bash
# The source layout's rules, checked on the tree: each folder includes only the
# folders below it, no module reaches itself through others' includes, the render
# pass only reads the World and reads no file (nothing of the store: the app hands it
# the score board), every change of screen goes through src/sim/flow.cpp
# and no other rule file calls one, no code draws from the C library's generator,
# and only the platform includes SDL.
# Usage: check_layout.sh SRC_DIR
set -u
src=${1:?usage: check_layout.sh SRC_DIR}
failed=0

fail() {
    echo "layout: $*" >&2
    failed=1
}

# Folder -> the folders its project includes may name (its own included).
declare -A allowed=(
    [core]="core"
    [store]="store core"
    [sim]="sim core"
    [replay]="replay sim core"
    [render]="render sim core"
    [audio]="audio core"
    [platform]="platform render audio core"
    [app]="app platform render audio replay sim store core"
)

for dir in "$src"/*/; do
    folder=$(basename "$dir")
    [[ -n ${allowed[$folder]+x} ]] || fail "src/$folder is a folder the layout does not know"
done

for folder in "${!allowed[@]}"; do
    [[ -d $src/$folder ]] || continue
    while IFS=: read -r file line target; do
        top=${target%%/*}
        [[ " ${allowed[$folder]} " == *" $top "* ]] || fail "${file#"$src"/}:$line includes $target"
    done < <(grep -rHno --include='*.h' --include='*.cpp' '^#include "[^"]*"' "$src/$folder" |
        sed -E 's/#include "([^"]*)"/\1/')
done

# The render pass takes the World read-only.
while IFS= read -r hit; do
    fail "${hit#"$src"/} takes a World it could write"
done < <(grep -rHnP '(?<!const )\bWorld\s*&' "$src/render")

while IFS= read -r hit; do
    fail "${hit#"$src"/} changes the screen outside src/sim/flow.cpp"
done < <(grep -rHnP '\.state\s*=(?!=)' "$src" | grep -v "^$src/sim/flow.cpp:")

# The rules record what play finds; the changes of screen are flow's, called by
# the app's handlers and its end-of-frame step alone, so no rule file reaches them.
while IFS= read -r hit; do
    fail "${hit#"$src"/} reaches the changes of screen from a rule file"
done < <(grep -rHn '^#include "sim/flow.h"' "$src/sim" | grep -v "^$src/sim/flow\.[ch]")

# No module (a .h with its .cpp) reaches itself through the includes of others.
# A module's private header (X_impl.h, shared by the files that implement X) is
# part of X.
declare -A uses=()
while IFS=: read -r file _ target; do
    from=${file#"$src"/}
    from=${from%.*}
    from=${from%_impl}
    to=${target%.*}
    to=${to%_impl}
    [[ $from == "$to" ]] || uses[$from]+=" $to"
done < <(grep -rHno --include='*.h' --include='*.cpp' '^#include "[^"]*"' "$src" |
    sed -E 's/#include "([^"]*)"/\1/')
declare -A seen=()  # 1: on the path being walked, 2: walked, no circle through it
path=()
walk() {
    local module=$1 next i
    seen[$module]=1
    path+=("$module")
    for next in ${uses[$module]-}; do
        if [[ ${seen[$next]-} == 1 ]]; then
            for i in "${!path[@]}"; do [[ ${path[$i]} == "$next" ]] && break; done
            fail "include circle: ${path[*]:$i} -> $next"
        elif [[ -z ${seen[$next]-} ]]; then
            walk "$next"
        fi
    done
    unset 'path[-1]'
    seen[$module]=2
}
for module in "${!uses[@]}"; do
    [[ -n ${seen[$module]-} ]] || walk "$module"
done

# Every random draw comes from the World's own generator, never the C library's,
# whose sequence differs between platforms. Comments may name it.
while IFS= read -r hit; do
    fail "${hit#"$src"/} draws from the C library's generator, not the World's"
done < <(grep -rHn --include='*.h' --include='*.cpp' '' "$src" | sed -E 's#//.*##' |
    grep -P '(?<![\w.>])(std::)?s?rand\s*\(')

while IFS= read -r hit; do
    fail "${hit#"$src"/} includes SDL outside the platform"
done < <(grep -rHnE '^#include *<SDL' "$src" | grep -v "^$src/platform/")

# docs/layout.md names every folder of the tree: the top ones and those inside
# src/ and tests/.
root=$(cd "$src/.." && pwd)
if tracked=$(git -C "$root" ls-files 2>/dev/null) && [[ -n $tracked ]]; then
    layout=$(cat "$root/docs/layout.md" 2>/dev/null) || { fail "docs/layout.md is missing"; tracked=; }
    while IFS= read -r folder; do
        [[ $folder == src || $folder == tests ]] && continue
        [[ $layout == *"\`$folder\`"* ]] || fail "docs/layout.md does not name \`$folder\`"
    done < <(grep / <<<"$tracked" | cut -d/ -f1 | sort -u; grep -E '^(src|tests)/[^/]+/' <<<"$tracked" | cut -d/ -f1-2 | sort -u)
fi

exit $failed
