#!/usr/bin/env bash
# The real program on a desktop with a window manager (openbox on an Xvfb of its own), driven by X events.
# What must hold: the menu's full screen covers the screen exactly (0, 0, 1920 by 1080) through the
# window manager's full-screen state, and is never kept on top; three round trips through the Options
# switch come back to the same windowed place; in level 1, Alt-Tab to another program brings it in front
# and opens the pause menu, which stays open when the game gets the focus back; Escape resumes; Alt-F4
# ends the program with status 0.
#   wm_window_check.sh GLOAMFELL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
if [ -z "${QX_WM_DESKTOP:-}" ]; then
    QX_WM_DESKTOP=1 exec "$here/../support/openbox_desktop.sh" "$0" "$@"
fi
game=$1
work=$(mktemp -d)
pid=
other=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    [ -n "$other" ] && kill "$other" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

trace=$work/trace
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} QX_TRACE=$trace "$game" >"$work/out" 2>&1 &
pid=$!

window=
until [ -n "$window" ]; do
    kill -0 "$pid" 2>/dev/null || qx_fail "the game ended before its window showed"
    window=$(xdotool search --name '^Gloamfell$' 2>/dev/null | head -n 1 || true)
    sleep 0.05
done
# The client area as the X server has it: WIDTHxHEIGHT+X+Y.
area() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^  Width/ { w = $NF } /^  Height/ { h = $NF } END { printf "%sx%s+%s+%s", w, h, x, y }'
}
state() { xprop -id "$window" _NET_WM_STATE; }
# Waits (up to 5 seconds) for the window manager to give the window this area.
wait_area() {
    local i
    for i in $(seq 1 100); do
        [ "$(area)" = "$1" ] && return 0
        sleep 0.05
    done
    qx_fail "$2: the window is $(area), not $1"
}
expect_not_on_top() {
    state | grep -q _NET_WM_STATE_ABOVE && qx_fail "$1: kept on top ($(state))" || true
}

wait_frame 30
xdotool mousemove 100 100 click 1
wait_for " fade=2 "
wait_area 1920x1080+0+0 "menu"
state | grep -q _NET_WM_STATE_FULLSCREEN || qx_fail "menu: not the window manager's full screen ($(state))"
expect_not_on_top "full screen"

# Options; the switch (world (90, 40)) off and on three times: the same windowed place every time.
click_at 960 558
windowed=
for round in 1 2 3; do
    click_at 1176 468
    for _ in $(seq 1 100); do
        case $(area) in 800x600+*) break ;; esac
        sleep 0.05
    done
    [ -n "$windowed" ] || windowed=$(area)
    wait_area "$windowed" "windowed, round $round"
    expect_not_on_top "windowed, round $round"
    # The switch in the window: client pixel (490, 260).
    x=$(echo "$windowed" | cut -d+ -f2) y=$(echo "$windowed" | cut -d+ -f3)
    click_at $((x + 490)) $((y + 260))
    wait_area 1920x1080+0+0 "full screen, round $round"
    expect_not_on_top "full screen, round $round"
done
case $windowed in 800x600+*) ;; *) qx_fail "windowed area $windowed" ;; esac

# Close, Play, and level 1 shown.
click_at 120 990
click_at 960 450
wait_for " state=2 next=2 fade=2 "
wait_for " paused=0 "

# Another program comes in front with Alt-Tab: the game pauses.
xmessage -name gloamfell-other -geometry 300x100+200+200 "another program" >/dev/null 2>&1 &
other=$!
other_window=
for _ in $(seq 1 100); do
    other_window=$(xdotool search --classname gloamfell-other 2>/dev/null | head -n 1 || true)
    [ -n "$other_window" ] && break
    sleep 0.05
done
[ -n "$other_window" ] || qx_fail "the other program's window did not show"
# The window manager gives a new window the focus, which already pauses the game: resume first.
xdotool windowactivate --sync "$window"
wait_frames 10
if grep -q " paused=1 " <<<"$(last)"; then
    xdotool key Escape
    wait_for " paused=0 "
fi
wait_frames 10
xdotool key alt+Tab
wait_for " paused=1 "
[ "$(xdotool getactivewindow)" = "$other_window" ] || qx_fail "Alt-Tab left $(xdotool getactivewindow) active"
stack=$(xprop -root -notype _NET_CLIENT_LIST_STACKING)
hex() { printf '0x%x' "$1"; }
[[ "$stack" == *"$(hex "$window")"*"$(hex "$other_window")"* ]] ||
    qx_fail "the other program is not above the game: $stack"

# Back to the game: still paused until the player resumes.
xdotool windowactivate --sync "$window"
wait_frames 20
grep -q " paused=1 " <<<"$(last)" || qx_fail "the pause menu closed on its own: $(last)"
xdotool key Escape
wait_for " paused=0 "

xdotool key alt+F4
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { cat "$work/out"; qx_fail "the program ended with status $status"; }
echo "full screen 1920x1080+0+0, windowed $windowed three times, Alt-Tab paused the level, not on top"
