#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine on a private X server, in a fresh
# prefix of its own: a silent install (/S) puts the game, its README and notices in the
# user's own programs folder and lists it in Apps & features; the Start-menu shortcut runs
# the game with --home; started from it as the shell does (no console), a failed start
# shows its line in a message box, and a game played to its end saves its score in
# %APPDATA%\Quorix; a silent uninstall removes the program and keeps the table, and one
# given /REMOVEDATA removes the data folder too.
#   test_wine_installer.sh path/to/quorix-VERSION-setup.exe path/to/quorix_shortcut.exe
# Environment: WINEPREFIX, QUORIX_WINE_RUN (wine-run.sh), QUORIX_VERSION, QUORIX_LINUX_GAME
# (for the end-to-end helpers) and the helpers' variables (tests/e2e/lib.sh).
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
[[ $# -eq 2 && -f "$1" && -f "$2" ]] || e2e_fail "usage: $0 SETUP_EXE SHORTCUT_EXE"
setup=$(realpath "$1")
shortcut_tool=$(realpath "$2")
[[ -x "${QUORIX_WINE_RUN:-}" && -n "${WINEPREFIX:-}" && -n "${QUORIX_VERSION:-}" ]] ||
    e2e_fail "QUORIX_WINE_RUN, WINEPREFIX and QUORIX_VERSION must be set (CTest sets them)"
e2e_begin "${QUORIX_LINUX_GAME:-}"
wine_run() { "$QUORIX_WINE_RUN" "$@"; }

# The name of the installer and what it asks Windows for: no elevation, its version.
[[ "$(basename "$setup")" == "quorix-$QUORIX_VERSION-setup.exe" ]] || e2e_fail "the installer is named $(basename "$setup")"
resources=$(x86_64-w64-mingw32-windres -i "$setup" -O rc)
# (windres prints this manifest as numbers; its text is in the file as it is.)
grep -q 'requestedExecutionLevel level="asInvoker"' <(strings -n 8 "$setup") ||
    e2e_fail "the installer asks for more than the user's rights"
grep -q "VALUE \"ProductVersion\", \"$QUORIX_VERSION\"" <<<"$resources" || e2e_fail "the installer carries no version $QUORIX_VERSION"
grep -q RT_GROUP_ICON <<<"$resources" || e2e_fail "the installer has no icon"

# A fresh prefix each run, so nothing of an earlier install is found; the X server first,
# as a prefix's Wine session keeps the display its first program found.
if [[ -d "$WINEPREFIX" ]]; then wineserver -k 2>/dev/null || true; fi
rm -rf "$WINEPREFIX"
xvfb_start

unix_path() {  # a C:\ path of the prefix as a path here
    local p=${1//\\//}
    echo "$WINEPREFIX/drive_c/${p#[Cc]:/}"
}
folder_of() { wine_run cmd /c "echo %$1%" | tr -d '\r' | sed 's/ *$//'; }
appdata=$(folder_of APPDATA)
localappdata=$(folder_of LOCALAPPDATA)
[[ "$appdata" == C:\\* && "$localappdata" == C:\\* ]] || e2e_fail "no APPDATA or LOCALAPPDATA: '$appdata' '$localappdata'"
program_dir="$localappdata\\Programs\\Quorix"
link="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\Quorix.lnk"
data=$(unix_path "$appdata\\Quorix")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorix'

install() {
    local status=0
    wine_run "$setup" /S >"$WORKDIR/setup.log" 2>&1 || status=$?
    [[ $status -eq 0 ]] || e2e_fail "the silent install ended with status $status: $(cat "$WORKDIR/setup.log")"
}
# The uninstaller copies itself away to remove its own file, so the uninstall is done when
# every program of the prefix has ended.
uninstall() {
    local status=0
    wine_run "$(unix_path "$program_dir\\uninstall.exe")" /S "$@" >"$WORKDIR/uninstall.log" 2>&1 || status=$?
    [[ $status -eq 0 ]] || e2e_fail "the silent uninstall ended with status $status: $(cat "$WORKDIR/uninstall.log")"
    wineserver -w
}
# The value of NAME in the Apps & features entry, empty where there is none.
entry_value() {
    wine_run reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print}'
}

# --- The silent install, for this user alone.
install
programs=$(unix_path "$program_dir")
for file in quorix.exe README.txt THIRD-PARTY-NOTICES.txt uninstall.exe; do
    [[ -f "$programs/$file" ]] || e2e_fail "no $file in $program_dir"
done
grep -q 'Sam Lantinga' "$programs/THIRD-PARTY-NOTICES.txt" || e2e_fail "the notices lack SDL's licence"
[[ "$(entry_value DisplayName) $(entry_value DisplayVersion)" == "Quorix $QUORIX_VERSION" ]] ||
    e2e_fail "Apps & features lists '$(entry_value DisplayName) $(entry_value DisplayVersion)'"
[[ "$(entry_value UninstallString)" == "\"$program_dir\\uninstall.exe\"" ]] ||
    e2e_fail "the entry's uninstaller is $(entry_value UninstallString)"
[[ "$(entry_value DisplayIcon)" == "$program_dir\\quorix.exe,0" ]] || e2e_fail "the entry's icon is $(entry_value DisplayIcon)"
e2e_log "installed in $program_dir, listed in Apps & features"

# --- The Start-menu shortcut: the installed game, with --home.
wine_run "$shortcut_tool" show "$link" | tr -d '\r' >"$WORKDIR/link.txt"
while IFS='|' read -r key want; do
    grep -qxF "$key: $want" "$WORKDIR/link.txt" || e2e_fail "the shortcut's $key is not '$want': $(cat "$WORKDIR/link.txt")"
done <<EOF
target|$program_dir\\quorix.exe
arguments|--home
icon|$program_dir\\quorix.exe,0
EOF
e2e_log "shortcut: $program_dir\\quorix.exe --home"

# --- Started from the shortcut, with no console: a failed start's line in a message box.
# STATUS and the box's title and text as the shortcut tool saw them.
start_from_shortcut() {  # ENV=VALUE...
    # The limit only stops a box nobody found from holding the test until CTest's own.
    timeout 300 env "$@" "$QUORIX_WINE_RUN" "$shortcut_tool" start "$link" 2>&1 | tr -d '\r' >"$WORKDIR/start.log" || true
}
expect_box() {  # CASE LINE
    grep -qxF "box-title: Quorix" "$WORKDIR/start.log" && grep -qxF "box-text: $2" "$WORKDIR/start.log" &&
        grep -qx "status: 1" "$WORKDIR/start.log" ||
        e2e_fail "$1: not its line in a box and status 1: $(cat "$WORKDIR/start.log")"
    e2e_log "$1: '$2' in a message box, status 1"
}
touch "$data"  # a file where the data folder goes
start_from_shortcut SDL_VIDEODRIVER=nonexistent
expect_box "a file in the data folder's place" "Data folder failed: $appdata\\Quorix: not a folder"
rm "$data"
start_from_shortcut SDL_VIDEODRIVER=nonexistent
expect_box "an unknown video driver" "SDL initialization failed: nonexistent not available"
[[ -d "$data" && -z "$(ls -A "$data")" ]] || e2e_fail "the first start made no empty data folder $data"

# Wine keeps the inside of a window in a child X window one pixel up and left of the
# window Windows names: the picture is the child's.
inside_of_window() {
    local child= info i
    for i in $(seq 100); do
        child=$(xwininfo -id "$WID" -children | awk '/ child(ren)?:$/ {getline; print $1; exit}')
        [[ -n "$child" ]] && break
        sleep 0.1
    done
    [[ -n "$child" ]] || e2e_fail "the window $WID has no inside within 10 s"
    info=$(xwininfo -id "$child")
    WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    WIN_W=$(awk '/Width:/ {print $2}' <<<"$info")
    WIN_H=$(awk '/Height:/ {print $2}' <<<"$info")
}

# --- Started from the shortcut, a game played to its end saves into the data folder.
(cd "$WORKDIR" && exec env SDL_AUDIODRIVER=dummy "$QUORIX_WINE_RUN" "$shortcut_tool" start "$link" \
    >"$WORKDIR/game.log" 2>&1) &
GAME_PID=$!
game_wait_window
inside_of_window
wait_for_text 240 300 "ZORVAK: MASTER RELEASE" 60 01-title || e2e_fail "no title screen"
game_focus
key_tap Return
key_down space
deadline=$((SECONDS + 60))
until score=$(shot 02-firing && panel_number SCORE) && ((score > 0)); do
    ((SECONDS < deadline)) || e2e_fail "a minute of firing scored nothing"
    sleep 0.3
done
key_up space
wait_for_text 300 380 "GAME OVER" 300 03-game-over || e2e_fail "no game over within 5 min of leaving the formation alone"
score=$(panel_number SCORE) || e2e_fail "unreadable score on the game-over screen"
game_focus
key_down Escape
game_wait_exit 60
key_up Escape
grep -qx 'status: 0' <(tr -d '\r' <"$WORKDIR/game.log") || e2e_fail "Escape did not end the game with status 0: $(cat "$WORKDIR/game.log")"
[[ -f "$data/highscores.dat" && "$(head -n1 "$data/highscores.dat" | tr -d '\r')" == "$score" ]] ||
    e2e_fail "the score $score is not first in $data/highscores.dat: $(cat "$data/highscores.dat" 2>&1)"
stray=$(find "$WINEPREFIX/drive_c" -name highscores.dat ! -path "$data/*")
[[ -z "$stray" ]] || e2e_fail "a table outside the data folder: $stray"
cp "$data/highscores.dat" "$WORKDIR/table.kept"
e2e_log "a game of $score points saved in $appdata\\Quorix"

# --- The silent uninstall: the program, its shortcut and its entry go; the table stays.
uninstall
[[ ! -e "$programs" ]] || e2e_fail "the uninstall left $program_dir: $(ls -A "$programs")"
[[ ! -e "$(unix_path "$link")" ]] || e2e_fail "the uninstall left the shortcut"
[[ -z "$(entry_value DisplayName)" ]] || e2e_fail "the uninstall left the Apps & features entry"
cmp -s "$data/highscores.dat" "$WORKDIR/table.kept" || e2e_fail "the uninstall changed or removed the table"
e2e_log "uninstalled; the table stays in $appdata\\Quorix"

# --- Asked to, the uninstaller removes the data folder as well.
install
uninstall /REMOVEDATA
[[ ! -e "$data" && ! -e "$programs" ]] || e2e_fail "an uninstall given /REMOVEDATA left $(ls -d "$data" "$programs" 2>/dev/null)"
e2e_log "uninstalled with /REMOVEDATA: the data folder goes too"
