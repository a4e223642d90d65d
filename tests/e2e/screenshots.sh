#!/usr/bin/env bash
# Takes the README's screenshots again from scripted runs of the real program under Xvfb, so they follow
# the levels and the pictures whenever those change. Rerun it from anywhere with no arguments:
#   tests/e2e/screenshots.sh [OUT_DIR]        (OUT_DIR defaults to docs/screenshots)
# Builds build/e2e, then writes, every picture 800 by 600 (the runs turn full screen off first):
#   menu.png          the main menu
#   lit_room_N.png    level N (1 to 3) in the light: of the frames the kept playthrough
#                     (tests/e2e/scripts/level_3.input) captures with the light on, the brightest; for
#                     a level it crosses in the dark, the same play stopped halfway with the light on
#   halo.png          level 1's start room with the light off: the player in the halo the darkness keeps
#   pause.png         the pause menu over that room
#   win.png           the win screen on the stairs of level 1, from the playthrough
#   lose.png          the lose screen, on a level of its own whose start room is crowded with walkers
#   door_shut.png, door_flash.png, door_open.png, switch_charging.png, gauge_low.png
#                     on a small level of their own: a switch charging in the beam, the locked room's west
#                     door barred, flashing as its walker dies on a trap and then open, and the battery
#                     gauge in the dim half of its blink
# Fails with one line when a run does not get where the pictures need it to be.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. tests/e2e/lib.sh
out=$(realpath -m "${1:-docs/screenshots}")
cmake -S . -B build/e2e -G Ninja >/dev/null
cmake --build build/e2e --target gloamfell gloamfell_shot_mean >/dev/null
game=$root/build/e2e/gloamfell
mean=$root/build/e2e/tests/e2e/gloamfell_shot_mean
work=$root/build/e2e/screenshots
rm -rf "$work"
mkdir -p "$work" "$out"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} QX_FIXED_FRAME_TIME=1

# run NAME SCRIPT FRAMES [DATA_ROOT]: the game from DATA_ROOT (the folder holding Data; the repository by
# default) with the script, capturing the listed frames into work/NAME; the trace is work/NAME/trace.
run() {
    local dir=$work/$1
    mkdir -p "$dir"
    (cd "${4:-$root}" && QX_INPUT_SCRIPT=$2 QX_TRACE=$dir/trace QX_CAPTURE_DIR=$dir QX_CAPTURE_FRAMES=$3 \
        qx_on_display "$game" >"$dir/out" 2>&1) || qx_fail "the $1 run exited with $?: $(tail -n 3 "$dir/out")"
}
shot() { printf '%s/%s/frame_%06d.png' "$work" "$1" "$2"; }
# Frame numbers of the trace lines of run $1 matching the pattern, captured ones only (every tenth).
frames() { grep -- "$2" "$work/$1/trace" | sed -n 's/^frame=\([0-9]*0\) .*/\1/p'; }

# ---- The kept playthrough: a lit room of every level and the win screen of level 1 ----
script=$root/tests/e2e/scripts/level_3.input
last=$(sed -n 's/^@\([0-9]*\) .*/\1/p' "$script" | tail -n 1)
run play "$script" "$(seq -s, 0 10 "$last")"
# lit_again N: a playthrough that plays like the kept one until the middle of level N, then stands still,
# switches the light on and aims it at the room's middle (or to the right when the player stands there);
# prints the frame to take. For a level the playthrough crosses in the dark.
lit_again() {
    local n=$1 mid line px py cx cy aimx aimy
    mid=$(frames play " state=$((n + 1)) next=$((n + 1)) fade=2 .* health=[1-9]" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    [ -n "$mid" ] || qx_fail "the playthrough never shows level $n"
    line=$(grep "^frame=$mid " "$work/play/trace")
    read -r cx cy px py < <(echo "$line" | sed 's/.*cam=\([-0-9.]*\),\([-0-9.]*\) player=\([-0-9.]*\),\([-0-9.]*\).*/\1 \2 \3 \4/')
    read -r aimx aimy < <(awk -v px="$px" -v py="$py" -v cx="$cx" -v cy="$cy" 'BEGIN {
        if ((px - cx) ^ 2 + (py - cy) ^ 2 < 150 ^ 2) print 700, 300; else print 400, 300 }')
    {
        awk -v f="$mid" '/^@/ { n = substr($1, 2) + 0; if (n > f) exit } { print }' "$script"
        echo "@$((mid + 1)) up W A S D Q E LBUTTON; cursor $aimx $aimy"
        case $line in
        *" light=0 "*) echo "@$((mid + 3)) down LBUTTON"; echo "@$((mid + 5)) up LBUTTON" ;;
        esac
        echo "@$((mid + 40)) close"
    } >"$work/lit_$n.input"
    run "lit_$n" "$work/lit_$n.input" "$((mid + 30))"
    grep -q "^frame=$((mid + 30)) .* light=1 " "$work/lit_$n/trace" || qx_fail "level $n: the light did not come on"
    echo "$((mid + 30))"
}

for n in 1 2 3; do
    best= bestMean=-1 from=play
    # Lit, shown, unpaused and alive, and not yet on the stairs: the win screen's bright banner stands over
    # the level's last 200 shown frames (the stairs' countdown), so those are left out with a margin.
    end=$(frames play " state=$((n + 1)) next=$((n + 1)) fade=2 " | tail -n 1)
    for f in $(frames play " state=$((n + 1)) next=$((n + 1)) fade=2 .* health=[1-9][^ ]* .* light=1 .*paused=0 "); do
        [ "$f" -le $((end - 250)) ] || continue
        m=$("$mean" "$(shot play "$f")")
        if awk -v a="$m" -v b="$bestMean" 'BEGIN { exit !(a > b) }'; then
            best=$f bestMean=$m
        fi
    done
    if [ -z "$best" ]; then
        best=$(lit_again "$n") from=lit_$n
        bestMean=$("$mean" "$(shot "$from" "$best")")
    fi
    cp "$(shot "$from" "$best")" "$out/lit_room_$n.png"
    echo "lit_room_$n.png: frame $best of the $from run (mean grey $bestMean)"
done
# The stairs' countdown shows the win screen in full for its last 100 frames, before the fade-out.
win=$(frames play " state=2 next=2 fade=2 " | tail -n 2 | head -n 1)
[ -n "$win" ] || qx_fail "the playthrough never finishes level 1"
cp "$(shot play "$win")" "$out/win.png"
echo "win.png: frame $win"

# ---- The halo and the pause menu: level 1's start, light off ----
# The splash skipped, Options, full screen off, Close, Play (client pixels: the menu starts full screen
# on the 1920 by 1080 screen, then is an 800 by 600 window); in the level the player steps down and left
# with the cursor ahead of them, then pauses.
{
    qx_script_menu_to_play
    cat <<'SCRIPT'
@100 cursor 200 450; down A S
@125 up A S
@160 down ESCAPE
@162 up ESCAPE
@170 cursor 700 80
@200 close
SCRIPT
} >"$work/halo.input"
run halo "$work/halo.input" 40,150,190
grep -q "^frame=40 state=0 next=0 fade=2 " "$work/halo/trace" || qx_fail "halo run: frame 40 is not the menu"
grep -q "^frame=150 state=2 .* light=0 .*paused=0 " "$work/halo/trace" || qx_fail "halo run: frame 150 is not level 1 unlit"
grep -q "^frame=190 state=2 .*paused=1 " "$work/halo/trace" || qx_fail "halo run: frame 190 is not paused"
cp "$(shot halo 40)" "$out/menu.png"
cp "$(shot halo 150)" "$out/halo.png"
cp "$(shot halo 190)" "$out/pause.png"
echo "menu.png, halo.png, pause.png: frames 40, 150, 190"

# ---- The lose screen: four rooms, twelve walkers round the start, the light on them ----
crowd=$work/crowd
mkdir -p "$crowd/Data/Levels"
ln -s "$root/Data/Sprites" "$crowd/Data/Sprites"
ln -s "$root/Data/Sound" "$crowd/Data/Sound"
printf '1 4\n4 0 0 0\n' >"$crowd/Data/Levels/Level_1.txt"
{
    echo "12 0 0 0 0 0"
    for xy in "2 0" "3 1" "3 -1" "2 2" "2 -2" "-2 0" "-3 1" "-3 -1" "-2 2" "-2 -2" "0 3" "0 -3"; do
        echo "1 $xy"
    done
} >"$crowd/Data/Levels/Level_1_Hurdles.txt"
{
    head -n 16 "$work/halo.input"
    echo "@80 cursor 600 250"
    echo "@82 down LBUTTON"
    echo "@84 up LBUTTON"
    echo "@900 close"
} >"$work/lose.input"
run lose "$work/lose.input" "$(seq -s, 0 10 890)" "$crowd"
died=$(grep -m 1 " state=2 .* health=-" "$work/lose/trace" | sed -n 's/^frame=\([0-9]*\) .*/\1/p')
[ -n "$died" ] || qx_fail "lose run: the player did not die"
# The lose screen fades in over 100 frames.
lose=$(( (died + 120) / 10 * 10 ))
[ -f "$(shot lose "$lose")" ] || qx_fail "lose run: frame $lose was not captured"
cp "$(shot lose "$lose")" "$out/lose.png"
echo "lose.png: frame $lose (died at frame $died)"
# ---- The cues: a switch in the start room, a locked room east whose walker dies on its trap ----
cues=$work/cues
mkdir -p "$cues/Data/Levels"
ln -s "$root/Data/Sprites" "$cues/Data/Sprites"
ln -s "$root/Data/Sound" "$cues/Data/Sound"
printf '1 4\n4 10 0 0\n' >"$cues/Data/Levels/Level_1.txt"
printf '1 0 1 0 0 1\n2 4 0\n2 1 0\n1 2 2\n' >"$cues/Data/Levels/Level_1_Hurdles.txt"
{
    # The narrowest beam on the switch, then east into the locked room and the beam on its west door.
    qx_script_menu_to_play
    echo "@66 cursor 560 180"
    echo "@70 down LBUTTON"
    echo "@71 up LBUTTON"
    for f in 72 74 76 78; do echo "@$f down E"; echo "@$((f + 1)) up E"; done
    echo "@130 cursor 790 300; down D"
    echo "@235 up D; cursor 5 300"
    echo "@700 close"
} >"$work/cues.input"
run cues "$work/cues.input" "100,$(seq -s, 240 1 699)" "$cues"
# The west door's picture: barred until the walker dies, flashing, then open.
door() { "$mean" "$(shot cues "$1")" 60x60+2+270; }
barred=$(door 240)
flash= open=
for f in $(seq 241 699); do
    m=$(door "$f")
    if [ -z "$flash" ] && awk -v a="$m" -v b="$barred" 'BEGIN { exit !(a > b + 0.05) }'; then flash=$f; fi
    if [ -n "$flash" ] && awk -v a="$m" -v b="$(door "$flash")" 'BEGIN { exit !(a < b - 0.05) }'; then open=$f; break; fi
done
[ -n "$flash" ] && [ -n "$open" ] || qx_fail "cues run: the locked room's door never flashed and opened"
low=$(grep -m 1 " state=2 .* battery=0\.1[0-9]* " "$work/cues/trace" | sed -n 's/^frame=\([0-9]*\) .*/\1/p')
[ -n "$low" ] && [ "$low" -lt 690 ] || qx_fail "cues run: the battery did not fall below a fifth"
cp "$(shot cues 100)" "$out/switch_charging.png"
cp "$(shot cues 240)" "$out/door_shut.png"
cp "$(shot cues "$((flash + 2))")" "$out/door_flash.png"
cp "$(shot cues "$((open + 10))")" "$out/door_open.png"
cp "$(shot cues "$((low + 2))")" "$out/gauge_low.png"
echo "switch_charging.png, door_shut.png, door_flash.png, door_open.png, gauge_low.png: frames 100, 240, $((flash + 2)), $((open + 10)), $((low + 2))"
echo "screenshots in $out"
