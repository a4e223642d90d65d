#!/usr/bin/env bash
# The real program in a real window, driven by X events (xdotool) on a 1920 by 1080 screen. Clicks and
# key presses are instant (press and release at once, as a touchpad tap or a fast typist makes them); only
# the knob drag and the walk hold a button or key. The splash skipped with a click, Options, the volume
# knob dragged, full screen off and on, Close, Play, level 1 after its fade-in, the light switched on and
# aimed, a walk through the start room's door, Escape, Resume, Escape, the main-menu button, Exit, Yes;
# the program must end with status 0. What happened is checked from the frame trace and from screenshots
# of every tenth frame (measured by SHOT_MEAN, tests/e2e/shot_mean.cpp).
#   window_check.sh GLOAMFELL SHOT_MEAN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
game=$1
shot_mean=$2
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "${QX_E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
if [ -n "${QX_E2E_KEEP:-}" ]; then work=$QX_E2E_KEEP; mkdir -p "$work"; fi

trace=$work/trace
frames=$(seq -s, 0 10 9000)
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} QX_TRACE=$trace QX_CAPTURE_DIR=$work QX_CAPTURE_FRAMES=$frames \
    "$game" >"$work/out" 2>&1 &
pid=$!

press_key() {
    xdotool key "$1"
}
window_size() { xdotool getwindowgeometry "$(xdotool search --name '^Gloamfell$' | head -n 1)" | sed -n 's/.*Geometry: //p'; }

# Splash: let frame 60 (logo half faded in) be saved, then skip it. Waited for as a count, not a line
# to be caught: on a loaded machine a poll may miss every frame from 70 to 79.
wait_frame 70
xdotool mousemove 100 100 click 1
wait_for " fade=2 "

# Options, then drag the knob from where the volume 0.5 puts it (world (80, -65)) to x = 100: volume
# (100 - 30) / 100.
click_at 960 558
xdotool mousemove 1152 657
wait_frames 4
xdotool mousedown 1
for x in 1160 1170 1180 1190 1200; do
    xdotool mousemove "$x" 657
    wait_frames 3
done
xdotool mouseup 1
wait_for " volume=0.700 "

# Full screen off (the button at world (90, 40)): an 800 by 600 window in the middle of the screen; on
# again from there.
click_at 1176 468
[ "$(window_size)" = "800x600" ] || qx_fail "windowed size is $(window_size)"
click_at $((560 + 490)) $((240 + 260))
[ "$(window_size)" = "1920x1080" ] || qx_fail "full-screen size is $(window_size)"

# Close, then Play.
click_at 120 990
click_at 960 450
wait_for " state=2 next=2 fade=2 "

# The light on with a click, aimed to the right of the player; then walk right through the door.
click_at 1440 540
wait_for " light=1 "
xdotool keydown d
wait_for " cam=800.000,0.000 "
xdotool keyup d
wait_frames 40

# Escape, Resume (world (0, 245) about the camera), Escape, the main-menu button (world (0, 50)).
press_key Escape
wait_for " paused=1 "
wait_frames 40
click_at 960 99
wait_for " paused=0 "
press_key Escape
wait_for " paused=1 "
click_at 960 450
wait_for " state=0 next=0 "
wait_for " fade=2 "

# Exit (world (0, -210)), then Yes (world (-100, -180)).
click_at 960 918
xdotool mousemove 720 864
wait_frames 4
xdotool click 1
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { cat "$work/out"; qx_fail "the program ended with status $status"; }

# ---- What the screenshots show ----
mean() { "$shot_mean" "$1" "$2"; }
shot() { printf '%s/frame_%06d.png' "$work" "$1"; }
# Newest captured frame whose trace line matches the pattern (-v: the oldest).
captured() {
    grep -- "$1" "$trace" | sed -n 's/^frame=\([0-9]*0\) .*/\1/p' | tail -n "${2:-1}" | head -n 1
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Splash: the logo in the middle, the corners black.
logo=$(mean "$(shot 60)" 1200x300+360+390)
corner=$(mean "$(shot 60)" 300x200+0+0)
above "$logo" 0.015 && ! above "$corner" 0.005 || qx_fail "splash: logo $logo, corner $corner"

# Menu shown: not black.
m=$(captured " state=0 next=0 fade=2 " 1)
menu=$(mean "$(shot "$m")" 1920x1080+0+0)
above "$menu" 0.03 || qx_fail "menu frame $m is black ($menu)"

# Lit room: the cone to the right of the player brighter than the dark to its left. The first frame
# captured with the light on: the player has hardly moved, so the cursor still lies ahead of them (later,
# walking right past the cursor's point turns the cone round, and how far they got depends on the speed).
l=$(grep -- " state=2 .* light=1 .*paused=0 " "$trace" | sed -n 's/^frame=\([0-9]*0\) .*/\1/p' | head -n 1)
line=$(grep "^frame=$l " "$trace")
read -r px py cx cy < <(echo "$line" | sed 's/.*cam=\([-0-9.]*\),\([-0-9.]*\) player=\([-0-9.]*\),\([-0-9.]*\).*/\3 \4 \1 \2/')
sx=$(awk -v p="$px" -v c="$cx" 'BEGIN { printf "%d", (p - c + 400) * 2.4 }')
sy=$(awk -v p="$py" -v c="$cy" 'BEGIN { printf "%d", (300 - (p - c)) * 1.8 }')
lit=$(mean "$(shot "$l")" "300x120+$((sx + 150))+$((sy - 60))")
dark=$(mean "$(shot "$l")" "200x120+$((sx - 360))+$((sy - 60))")
above "$lit" "$(awk -v d="$dark" 'BEGIN { print 2 * d + 0.02 }')" || qx_fail "frame $l: cone $lit, beside it $dark"

# Paused: the pause layout in the middle of a dark room.
p=$(captured " paused=1 " 1)
paused=$(mean "$(shot "$p")" 800x600+560+240)
above "$paused" 0.1 || qx_fail "pause frame $p shows no layout ($paused)"

echo "splash logo $logo, menu $menu (frame $m), cone $lit vs $dark (frame $l), pause $paused (frame $p)"
if [ -n "${QX_E2E_SHOTS:-}" ]; then
    mkdir -p "$QX_E2E_SHOTS"
    cp "$(shot 60)" "$QX_E2E_SHOTS/splash.png"
    cp "$(shot "$m")" "$QX_E2E_SHOTS/menu.png"
    cp "$(shot "$l")" "$QX_E2E_SHOTS/lit_room.png"
    cp "$(shot "$p")" "$QX_E2E_SHOTS/pause.png"
fi
