#!/usr/bin/env bash
# What is heard: a real-time run with SDL's disk audio driver through the splash, the menu and into level 1
# (sound.input), measured with sox: silent during the splash, the menu music after it, the click on Play
# louder than the music, then the level music.
#   sound_check.sh GLOAMFELL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each game state opens its own audio device, and the disk driver truncates its file on every open: the
# devices write into one pipe instead, held open here between them, and one reader keeps the whole mix.
mkfifo "$work/mix"
exec 3<>"$work/mix"
cat "$work/mix" >"$work/out.raw" 3>&- &
reader=$!
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix" QX_INPUT_SCRIPT="$here/sound.input" \
    QX_TRACE="$work/trace" qx_on_display "$game" >"$work/out" 2>&1 3>&- || qx_fail "the run exited with $?"
exec 3>&-
wait "$reader"

# RMS amplitude (0 to 1) of the window starting at $1 seconds, $2 seconds long, and its peak.
rms() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n trim "$1" "$2" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
peak() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n trim "$1" "$2" stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
seconds=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n stat 2>&1 | awk '/Length/ { printf "%d", $3 }')

line="RMS per second:"
for s in $(seq 0 $((seconds - 1))); do line="$line $s:$(rms "$s" 1)"; done
echo "$line"

# The frames run in real time, so on a loaded machine the splash's 200 frames last longer than 3.3 s:
# the checks follow the sound itself. Music starts when the first quarter second carries it.
onset=""
for q in $(seq 0 $((seconds * 4 - 1))); do
    t=$(awk -v q="$q" 'BEGIN { printf "%.2f", q / 4 }')
    if above "$(rms "$t" 0.25)" 0.01; then onset=$t; break; fi
done
[ -n "$onset" ] || qx_fail "no menu music at all"
above "$onset" 3.0 || qx_fail "music starts at $onset s, before the splash's 200 frames could have run"
! above "$(rms 0 3.0)" 0.0005 || qx_fail "sound during the splash: RMS $(rms 0 3.0) in its first 3 s"
above "$(rms "$onset" 1)" 0.01 || qx_fail "no menu music in the second after $onset s"

# Play is clicked 220 frames after the splash ends: the loudest moment between the music's first second
# and the end, a click above the music; then the level's music until the window closes.
best_t=""
best=0
for q in $(seq $(awk -v o="$onset" 'BEGIN { printf "%d", (o + 1) * 10 }') $((seconds * 10 - 1))); do
    t=$(awk -v q="$q" 'BEGIN { printf "%.1f", q / 10 }')
    p=$(peak "$t" 0.1)
    if above "$p" "$best"; then best=$p; best_t=$t; fi
done
music_peak=$(peak "$(awk -v o="$onset" 'BEGIN { print o + 0.5 }')" 1.0)
above "$best" "$(awk -v m="$music_peak" 'BEGIN { print m * 1.2 }')" ||
    qx_fail "no click above the music: loudest $best at $best_t s, music peak $music_peak"
level_from=$(awk -v c="$best_t" 'BEGIN { print c + 2 }')
above "$(awk -v s="$seconds" -v l="$level_from" 'BEGIN { print s - l }')" 2 || qx_fail "the run ended too soon after the click"
above "$(rms "$level_from" 2)" 0.005 || qx_fail "no level music after the click: $(rms "$level_from" 2)"
grep -q " state=2 " "$work/trace" || qx_fail "level 1 never ran"
echo "music from $onset s; click peak $best at $best_t s against music peak $music_peak; level music $(rms "$level_from" 2)"
