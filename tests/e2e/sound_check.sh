#!/usr/bin/env bash
# What is heard: a real-time run with SDL's disk audio driver through the splash, the menu and into level 1
# (sound.input), measured second by second with sox. Silent during the splash (0 to 3 s), the menu music
# after it (4 to 6 s), the click on Play (7.0 s) louder than the music just before it, then the level
# music (9 to 13 s).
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

# RMS amplitude (0 to 1) of the window starting at $1 seconds, $2 seconds long.
rms() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n trim "$1" "$2" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
peak() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" -n trim "$1" "$2" stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

line="RMS per second:"
for s in $(seq 0 13); do line="$line $s:$(rms "$s" 1)"; done
echo "$line"

for s in 0 1 2; do
    ! above "$(rms "$s" 1)" 0.0005 || qx_fail "sound during the splash, second $s: $(rms "$s" 1)"
done
for s in 4 5 6; do
    above "$(rms "$s" 1)" 0.01 || qx_fail "no menu music in second $s: $(rms "$s" 1)"
done
click=$(peak 7.0 0.4)
before=$(peak 6.4 0.5)
above "$click" "$(awk -v b="$before" 'BEGIN { print b * 1.2 }')" || qx_fail "no click at 7 s: peak $click, before $before"
for s in 9 10 11 12; do
    above "$(rms "$s" 1)" 0.005 || qx_fail "no level music in second $s: $(rms "$s" 1)"
done
grep -q "^frame=6[0-9][0-9] state=2 " "$work/trace" || qx_fail "level 1 was not running by frame 700"
echo "click peak $click against $before before it"
