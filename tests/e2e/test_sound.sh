#!/usr/bin/env bash
# The game's sound through SDL's disk audio driver, which writes what would
# have played to a file in real time: the title plays its tune, holding fire
# in play adds to the sound, and M silences everything.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
LEVEL=${QUORIX_AUDIO_LEVEL:-$(dirname "$QUORIX")/tests/e2e/quorix_audio_level}
[[ -x "$LEVEL" ]] || e2e_fail "helper not built: $LEVEL"
xvfb_start
RAW=$WORKDIR/sound.raw
# SDL 2 and SDL 3 name the output file differently.
game_start SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$RAW" SDL_AUDIO_DISK_OUTPUT_FILE="$RAW"
game_wait_window
game_focus

size() { stat -c %s "$RAW" 2>/dev/null || echo 0; }
# Loudness "rms peak" of the sound written during the next $1 seconds.
listen() {
    local from
    from=$(size)
    sleep "$1"
    "$LEVEL" "$RAW" "$from" "$(size)"
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

written() { (($(size) > 0)); }
e2e_wait_until "the disk driver's first sound" written
read -r title_rms title_peak < <(listen 1.5)
e2e_log "title: rms $title_rms, peak $title_peak"
above "$title_rms" 0.005 || e2e_fail "the title is silent (rms $title_rms)"
above 1.0 "$title_peak" || e2e_fail "the title's sound reaches full scale (peak $title_peak)"

key_tap Return
in_play() { [[ "$(pixel_at 350 810)" == "0 220 255" ]]; }  # the ship at its start
shot_until playing in_play
read -r play_rms _ < <(listen 1.5)
key_down space
sleep 0.2
read -r fire_rms fire_peak < <(listen 1.5)
key_up space
e2e_log "play: rms $play_rms; firing: rms $fire_rms, peak $fire_peak"
above "$play_rms" 0.005 || e2e_fail "play is silent (rms $play_rms)"
above "$fire_rms" "$(awk -v r="$play_rms" 'BEGIN { print 1.25 * r }')" ||
    e2e_fail "firing adds too little sound: rms $fire_rms against $play_rms"
above 1.0 "$fire_peak" || e2e_fail "firing reaches full scale (peak $fire_peak)"

key_tap m
# Nothing shows the mute, so the sound itself tells when M was read: once a stretch is
# silent, firing must stay silent too.
silent() { local peak; read -r _ peak < <(listen 0.3); [[ "$peak" == 0.000000 ]]; }
e2e_wait_until "silence after M" silent
key_down space
read -r muted_rms muted_peak < <(listen 1.5)
key_up space
e2e_log "muted while firing: rms $muted_rms, peak $muted_peak"
[[ "$muted_peak" == 0.000000 ]] || e2e_fail "M did not silence the game (peak $muted_peak)"

key_tap m
audible() { read -r unmuted_rms _ < <(listen 1.0); above "$unmuted_rms" 0.005; }
e2e_wait_until "the sound back after a second M (rms ${unmuted_rms:-?})" audible

key_tap Escape
game_wait_exit 10
# Kept to listen to: aplay -f FLOAT_LE -r 48000 -c 2 sound-f32le-48k-stereo.raw
cp "$RAW" "$ARTEFACTS/sound-f32le-48k-stereo.raw"
[[ $GAME_STATUS -eq 0 ]] || e2e_fail "exit status $GAME_STATUS: $(cat "$WORKDIR/game.log")"
