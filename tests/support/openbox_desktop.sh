#!/usr/bin/env bash
# Runs a command on a desktop of its own: a private Xvfb server (1920 by 1080) with the openbox window
# manager running, so that the window is framed, placed and taken to full screen as on a real desktop.
# The shared test server is left alone. Exits with the command's status.
#   openbox_desktop.sh COMMAND [ARG...]
set -euo pipefail
ready=$(mktemp)
xvfb=
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -f "$ready"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
display=
for _ in $(seq 1 100); do
    display=$(head -n 1 "$ready" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
done
[ -n "$display" ] || { echo "openbox_desktop.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" XAUTHORITY=/dev/null
# No menu or autostart of the user's own: the packaged configuration alone.
openbox --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
wm=$!
# Ready once its start-up is over: openbox names itself on the root window early, but a window mapped
# before it has set the work area and the client lists (its last steps) can be left unmanaged and never
# shown, and SDL then waits for that window's map for good.
ready() {
    local props
    props=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA _NET_CLIENT_LIST_STACKING 2>/dev/null) || return 1
    grep -q '^_NET_SUPPORTING_WM_CHECK(WINDOW): window id' <<<"$props" &&
        grep -q '^_NET_WORKAREA(CARDINAL) = ' <<<"$props" &&
        grep -q '^_NET_CLIENT_LIST_STACKING(WINDOW)' <<<"$props"
}
for _ in $(seq 1 100); do
    ready && break
    sleep 0.1
done
ready || { echo "openbox_desktop.sh: openbox did not start" >&2; exit 1; }
status=0
"$@" || status=$?
exit "$status"
