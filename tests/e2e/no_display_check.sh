#!/usr/bin/env bash
# The game started where no window can be shown: no DISPLAY, a DISPLAY no server answers, or Wayland
# named with no compositor to reach. Each must end within a few seconds with status 1 and exactly one
# console line, naming the display and how to run the game (scripts/play). The offscreen driver still
# runs the game when SDL_VIDEODRIVER names it.
#   no_display_check.sh GLOAMFELL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A display number with no server behind it.
n=90
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done

check() {
    local name=$1 expect=$2
    shift 2
    local status=0
    # An unattended run that never ends (the offscreen fallback) is what this guards against.
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
        "$@" "$game" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || qx_fail "$name: status $status (124: still running after 10 s)"
    [ "$(wc -l <"$work/err")" -eq 1 ] || qx_fail "$name: stderr is not one line: $(cat "$work/err")"
    grep -qF -- "$expect" "$work/err" || qx_fail "$name: '$expect' not named in: $(cat "$work/err")"
    grep -qF "scripts/play" "$work/err" || qx_fail "$name: no way to run the game in: $(cat "$work/err")"
    echo "$name: $(cat "$work/err")"
}
check "no DISPLAY" "neither DISPLAY nor WAYLAND_DISPLAY is set"
check "no server at :$n" "DISPLAY=:$n" DISPLAY=":$n"
check "Wayland without a compositor" "SDL_VIDEODRIVER=wayland" SDL_VIDEODRIVER=wayland
check "Wayland socket missing" "WAYLAND_DISPLAY=gloamfell-none" XDG_RUNTIME_DIR="$work" \
    WAYLAND_DISPLAY=gloamfell-none DISPLAY=":$n"

# Asked for by name, the offscreen driver runs the game. Its EGL libraries stay loaded (as the test script
# keeps the GL driver loaded for the X runs): SDL unloads them at exit, before the sanitizer build's leak
# check, and what they hold would then count as leaks with no module to name.
status=0
timeout 60 env -u DISPLAY SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen QX_MAX_FRAMES=3 \
    LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}libEGL_mesa.so.0:libEGL.so.1" "$game" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/out"; qx_fail "offscreen, asked for: status $status"; }
echo "offscreen, asked for: 3 frames, status 0"
