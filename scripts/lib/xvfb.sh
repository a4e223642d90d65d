# qx_with_xvfb CMD...: runs CMD with DISPLAY set to a fresh Xvfb server (1920 by 1080, 24-bit) and stops
# the server afterwards; returns CMD's exit status. Sourced by the scripts in scripts/.
# The server picks a free display itself (-displayfd), so several runs can share the machine.

qx_with_xvfb() {
    local ready pid display status i
    ready=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 1 100); do
        display=$(head -n 1 "$ready" 2>/dev/null)
        [ -n "$display" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$ready"
    if [ -z "$display" ]; then
        echo "Xvfb did not start" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    status=0
    DISPLAY=":$display" XAUTHORITY=/dev/null "$@" || status=$?
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return "$status"
}
