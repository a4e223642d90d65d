#!/usr/bin/env bash
# A refused level through the real program: level 1's room map holds a code no map may hold. Play must
# print the refusal line on the console, run no frame of the level, and bring the menu back with that
# line across the bottom of its screen for five seconds (300 frames), after which the bottom is as dark
# as the menu's own.
#   refusal_check.sh GLOAMFELL SHOT_MEAN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game=$(realpath "$1") mean=$(realpath "$2")
data=$(pwd)/Data
[ -d "$data" ] || qx_fail "no Data folder in $(pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Data/Levels"
ln -s "$data/Sprites" "$work/Data/Sprites"
ln -s "$data/Sound" "$work/Data/Sound"
cp "$data"/Levels/* "$work/Data/Levels/"
printf '2 2\n4 0\n7 0\n' >"$work/Data/Levels/Level_1.txt"
line='Level refused: Data\Levels\Level_1.txt, line 3: the cell at row 2, column 1 has code 7'

# The splash skipped, then Play (world (0, 50)) in the full screen the menu opens in; the window stays
# full screen, the player's mode, when the menu comes back.
cat >"$work/input" <<'SCRIPT'
@0 cursor 400 300
@2 down LBUTTON
@3 up LBUTTON
@44 cursor 960 450
@47 down LBUTTON
@48 up LBUTTON
@500 close
SCRIPT
status=0
(cd "$work" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} QX_FIXED_FRAME_TIME=1 QX_INPUT_SCRIPT=input \
    QX_TRACE=trace QX_CAPTURE_DIR=. QX_CAPTURE_FRAMES=100,300,400 qx_on_display "$game" >out 2>&1) || status=$?
[ "$status" -eq 0 ] || qx_fail "the program exited with $status: $(tail -n 3 "$work/out")"
grep -qF "$line" "$work/out" || qx_fail "no refusal line on the console: $(grep -v '^$' "$work/out" | tail -n 2)"
! grep -q " state=2 " "$work/trace" || qx_fail "the refused level ran frames"
# Back in the menu by frame 60; frames 100 and 300 are within its 300 notice frames, 400 after them.
for f in 100 300 400; do
    grep -q "^frame=$f state=0 next=0 " "$work/trace" || qx_fail "frame $f is not the menu"
done
# The menu comes back full screen (the player's mode): the band is the bottom 40 design pixels of the picture, whatever its size.
png_int() { od -An -tu1 -j"$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
band() {
    local file w h
    file=$(printf '%s/frame_%06d.png' "$work" "$1")
    w=$(png_int "$file" 16) h=$(png_int "$file" 20)
    "$mean" "$file" "$((w * 3 / 4))x$((h * 25 / 600))+$((w / 8))+$((h - h * 32 / 600))"
}
shown=$(band 100) late=$(band 300) gone=$(band 400)
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
above "$shown" "$(awk -v g="$gone" 'BEGIN { print 2 * g + 0.02 }')" ||
    qx_fail "no notice at the bottom of the menu: $shown against $gone without it"
above "$late" "$(awk -v g="$gone" 'BEGIN { print 2 * g + 0.02 }')" || qx_fail "the notice was gone by frame 300 ($late)"
echo "refusal line printed; the bottom of the menu $shown (frame 100), $late (frame 300), $gone (frame 400)"
