#!/usr/bin/env bash
# Runs a command on a desktop of its own: a private Xvfb server (1920 by 1080) with the openbox window
# manager running, so that the window is framed, placed and taken to full screen as on a real desktop.
# The shared test server is left alone. Exits with the command's status.
#   openbox_desktop.sh COMMAND [ARG...]
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"

# Ready once its start-up is over: openbox names itself on the root window early, but a window mapped
# before it has set the work area and the client lists (its last steps) can be left unmanaged and never
# shown, and SDL then waits for that window's map for good.
openbox_ready() {
    local props
    props=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA _NET_CLIENT_LIST_STACKING 2>/dev/null) || return 1
    grep -q '^_NET_SUPPORTING_WM_CHECK(WINDOW): window id' <<<"$props" &&
        grep -q '^_NET_WORKAREA(CARDINAL) = ' <<<"$props" &&
        grep -q '^_NET_CLIENT_LIST_STACKING(WINDOW)' <<<"$props"
}

# Runs on the private server: openbox first, then the command; openbox is stopped whatever the command does.
with_openbox() {
    local wm status=0
    export DISPLAY XAUTHORITY
    # No menu or autostart of the user's own: the packaged configuration alone.
    openbox --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 1 100); do
        openbox_ready && break
        sleep 0.1
    done
    if ! openbox_ready; then
        echo "openbox_desktop.sh: openbox did not start" >&2
        kill "$wm" 2>/dev/null || true
        return 1
    fi
    "$@" || status=$?
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    return "$status"
}

# Whatever ends this script (a test's time-out too) takes the server and openbox with it.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
status=0
qx_with_xvfb with_openbox "$@" || status=$?
exit "$status"
