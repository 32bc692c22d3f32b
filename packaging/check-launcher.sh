#!/usr/bin/env bash
# The menu entry of an install, run as a menu runs it: with a scratch HOME, `quorix --home`
# makes the game's data folder by the XDG base-directory rules and starts the game in it,
# while `quorix` from a shell keeps the folder it is started in. Under Xvfb the window
# shows the ship icon.
# Usage: check-launcher.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check-launcher.sh BUILD_DIR}
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_begin "$build/quorix"
command -v xprop >/dev/null || e2e_fail "xprop is missing (scripts/install-deps.sh installs it)"

prefix="$WORKDIR/a prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop=$prefix/share/applications/org.quorix.Quorix.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# A menu runs Exec through PATH; this check reads only a plain command and plain arguments.
[[ "$exec_line" =~ ^[A-Za-z0-9._\ -]+$ ]] || e2e_fail "Exec is not a plain command line: '$exec_line'"
read -r -a launch <<<"$exec_line"
[[ "${launch[*]}" == "quorix --home" ]] || e2e_fail "Exec is '$exec_line', not the game in its data folder"
path="$prefix/bin:$PATH"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")

# Runs the menu's command in a fresh case folder with the given XDG_DATA_HOME
# ("-" for unset), no display; sets CASE, HOME_DIR, CWD and STATUS.
run_headless() {
    CASE=$WORKDIR/case-$1
    HOME_DIR="$CASE/home dir"
    CWD=$CASE/cwd
    mkdir -p "$HOME_DIR" "$CWD"
    local xdg=()
    [[ "$2" == - ]] || xdg=("XDG_DATA_HOME=$2")
    STATUS=0
    (cd "$CWD" && exec env -u XDG_DATA_HOME HOME="$HOME_DIR" PATH="$path" SDL_VIDEODRIVER=nonexistent "${xdg[@]}" \
        timeout "$E2E_PATIENCE" "${launch[@]}") >"$CASE/out.log" 2>&1 || STATUS=$?
}

# A failed start as a menu would see it: status 1 and the game's one line.
expect_failed_start() {
    [[ $STATUS -eq 1 ]] || e2e_fail "$1: status $STATUS, not 1: $(cat "$CASE/out.log")"
    [[ "$(cat "$CASE/out.log")" == 'SDL initialization failed: nonexistent not available' ]] ||
        e2e_fail "$1: not the game's start-up line: $(cat "$CASE/out.log")"
    [[ -z "$(ls -A "$CWD")" ]] || e2e_fail "$1: the game left files where it was started: $(ls -A "$CWD")"
}

expect_new_folder() {  # CASE_NAME FOLDER
    [[ -d "$2" ]] || e2e_fail "$1: no data folder $2"
    [[ "$(stat -c %a "$2")" == 700 ]] || e2e_fail "$1: data folder mode $(stat -c %a "$2"), not 700"
}

# XDG_DATA_HOME: unset, empty and relative mean the default under HOME.
cases=(
    "unset|-|home dir/.local/share/quorix"
    "empty||home dir/.local/share/quorix"
    "relative|data|home dir/.local/share/quorix"
    "absolute|@/xdg \$data 'q\"|@/xdg \$data 'q\"/quorix"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name xdg folder <<<"$row"
    xdg=${xdg//@/$WORKDIR/case-$name}
    folder=${folder//@/$WORKDIR/case-$name}
    [[ "$folder" == /* ]] || folder=$WORKDIR/case-$name/$folder
    run_headless "$name" "$xdg"
    expect_failed_start "$name"
    expect_new_folder "$name" "$folder"
    e2e_log "$name XDG_DATA_HOME: $folder"
done

# No HOME, and XDG_DATA_HOME relative: no folder to use, so one line and status 1.
CWD=$WORKDIR/case-no-home/cwd
mkdir -p "$CWD"
STATUS=0
(cd "$CWD" && exec env -u HOME XDG_DATA_HOME=data PATH="$path" SDL_VIDEODRIVER=nonexistent \
    timeout "$E2E_PATIENCE" "${launch[@]}") >"$WORKDIR/case-no-home/out.log" 2>&1 || STATUS=$?
[[ $STATUS -eq 1 && "$(cat "$WORKDIR/case-no-home/out.log")" == \
    "Data folder failed: neither XDG_DATA_HOME nor HOME names a folder" ]] ||
    e2e_fail "no HOME: status $STATUS and '$(cat "$WORKDIR/case-no-home/out.log")', not 1 and the line saying why"
[[ -z "$(ls -A "$CWD")" ]] || e2e_fail "no HOME: files left where it was started: $(ls -A "$CWD")"

# A folder that is there already is used as it is: its mode and its table stay.
mkdir -p "$WORKDIR/case-existing/home dir/.local/share/quorix"
chmod 755 "$WORKDIR/case-existing/home dir/.local/share/quorix"
printf '500\n' >"$WORKDIR/case-existing/home dir/.local/share/quorix/highscores.dat"
run_headless existing -
expect_failed_start existing
[[ "$(stat -c %a "$HOME_DIR/.local/share/quorix")" == 755 ]] || e2e_fail "existing: the folder's mode was changed"
[[ "$(cat "$HOME_DIR/.local/share/quorix/highscores.dat")" == 500 ]] || e2e_fail "existing: the table was changed"

# A data folder that cannot be made ends the start with its one line and status 1,
# before the game (no SDL start-up line).
mkdir -p "$WORKDIR/case-blocked/home dir/.local/share"
touch "$WORKDIR/case-blocked/home dir/.local/share/quorix"
run_headless blocked -
[[ $STATUS -eq 1 ]] || e2e_fail "blocked: status $STATUS, not 1"
[[ "$(cat "$CASE/out.log")" == "Data folder failed: $HOME_DIR/.local/share/quorix: Not a directory" ]] ||
    e2e_fail "blocked: not the one line saying why: $(cat "$CASE/out.log")"

# Under Xvfb: where the game runs, and the icon its window carries.
xvfb_start
icon_png=$prefix/share/icons/hicolor/64x64/apps/quorix.png
# _NET_WM_ICON's cardinals: width, height, then 0xAARRGGBB pixels row by row.
{
    echo 64
    echo 64
    convert "$icon_png" -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '{ printf "%u\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
} >"$WORKDIR/icon.want"

# The icon comes once the renderer is made, and SDL 3 may remake the window for its
# renderer before that, so the first window found can vanish: wait for the one that
# carries an icon, then take its place on the screen.
wait_icon_window() {
    local id deadline=$((SECONDS + E2E_PATIENCE))
    while ((SECONDS < deadline)); do
        for id in $(xdotool search --name "^$QUORIX_TITLE\$" 2>/dev/null || true); do
            xprop -id "$id" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$WORKDIR/icon.prop" 2>/dev/null || true
            if grep -q '^_NET_WM_ICON=' "$WORKDIR/icon.prop"; then
                game_wait_window
                [[ "$WID" == "$id" ]] || e2e_fail "$1: two windows, $WID and $id"
                return 0
            fi
        done
        kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "$1: the game exited: $(cat "$WORKDIR/game.log")"
        sleep 0.1
    done
    e2e_fail "$1: no game window carries _NET_WM_ICON within $E2E_PATIENCE s"
}

expect_window_icon() {
    sed 's/^_NET_WM_ICON=//' "$WORKDIR/icon.prop" | tr -d ' ' | tr ',' '\n' >"$WORKDIR/icon.got"
    cmp -s "$WORKDIR/icon.got" "$WORKDIR/icon.want" ||
        e2e_fail "$1: the window's _NET_WM_ICON is not the 64 px icon: $(head -c 200 "$WORKDIR/icon.prop")"
}

# Starts COMMAND from folder FROM with the scratch HOME; expects it to run in folder IN.
expect_runs_in() {  # NAME FROM IN COMMAND...
    mkdir -p "$2"
    (cd "$2" && exec env -u XDG_DATA_HOME -u SDL_VIDEODRIVER HOME="$WORKDIR/desk home" PATH="$path" "${@:4}" \
        >"$WORKDIR/game.log" 2>&1) &
    GAME_PID=$!
    wait_icon_window "$1"
    [[ "$(readlink "/proc/$GAME_PID/cwd")" == "$3" ]] ||
        e2e_fail "$1: the game runs in '$(readlink "/proc/$GAME_PID/cwd")', not '$3'"
    expect_window_icon "$1"
    # The desktop ties the window to the menu entry by its class.
    [[ "$(xprop -id "$WID" -notype WM_CLASS)" == "WM_CLASS = \"quorix\", \"$wm_class\"" ]] ||
        e2e_fail "$1: $(xprop -id "$WID" -notype WM_CLASS), the menu entry says StartupWMClass=$wm_class"
    game_focus
    key_down Escape
    game_wait_exit 10
    key_up Escape
    [[ $GAME_STATUS -eq 0 ]] || e2e_fail "$1: Escape ended the game with status $GAME_STATUS"
    e2e_log "$1: ran in $3, window icon in place"
}
mkdir -p "$WORKDIR/desk home"
expect_runs_in "menu entry" "$WORKDIR/desk home" "$WORKDIR/desk home/.local/share/quorix" "${launch[@]}"
expect_runs_in "quorix from a shell" "$WORKDIR/a shell" "$WORKDIR/a shell" quorix
