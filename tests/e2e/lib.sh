# Shared by the whole-program test scripts: a display for the game (the test script's Xvfb, or one of its
# own when none is set), silent sound unless a test asks otherwise, and trace checks.

# Runs a command on the display; starts a 1920 by 1080 Xvfb for it when there is none.
qx_on_display() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
    fi
}

qx_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Passes when the trace shows level state $2 (2, 3, 4) ended on the stairs: the fade-out that only the
# stairs start, then the request for the next state.
qx_expect_level_finished() {
    local trace=$1 state=$2 next=$(($2 == 4 ? 0 : $2 + 1))
    grep -q "^frame=[0-9]* state=$state next=$next fade=0 " "$trace" ||
        qx_fail "level state $state did not end on the stairs in $trace"
}
