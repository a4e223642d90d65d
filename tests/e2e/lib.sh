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

# Prints the input-script lines that skip the splash, open Options, switch full screen off, close Options
# and press Play (frames 0 to 48, client pixels of the 1920 by 1080 screen the menu starts on), as the
# kept playthroughs start.
qx_script_menu_to_play() {
    cat <<'SCRIPT'
@0 cursor 400 300
@2 down LBUTTON
@3 up LBUTTON
@20 cursor 960 558
@23 down LBUTTON
@25 up LBUTTON
@28 cursor 1176 468
@31 down LBUTTON
@32 cursor 490 260
@33 up LBUTTON
@36 cursor 50 550
@39 down LBUTTON
@41 up LBUTTON
@44 cursor 400 250
@47 down LBUTTON
@48 up LBUTTON
SCRIPT
}

# ---- Real-window checks: the game runs in the background as $pid, writing its trace to $trace ----
last() { tail -n 1 "$trace" 2>/dev/null || true; }
frame() { last | sed -n 's/^frame=\([0-9]*\) .*/\1/p'; }
# Waits (up to 30 seconds) until the newest trace line matches the pattern.
wait_for() {
    local i
    for i in $(seq 1 600); do
        last | grep -q -- "$1" && return 0
        kill -0 "$pid" 2>/dev/null || qx_fail "the game ended while waiting for '$1'"
        sleep 0.05
    done
    qx_fail "timed out waiting for '$1'; last line: $(last)"
}
# Waits until frame n has run: a count, not a line to be caught (on a loaded machine a poll may miss
# every line of a stretch of frames).
wait_frame() {
    until [ "$(frame)" -ge "$1" ] 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || qx_fail "the game ended before frame $1"
        sleep 0.02
    done
}
# Waits until n more frames have run, so the game has seen the pointer where it now is.
wait_frames() {
    local start
    start=$(frame)
    start=${start:-0}
    while [ "$(frame)" -lt $((start + $1)) ]; do
        kill -0 "$pid" 2>/dev/null || qx_fail "the game ended early"
        sleep 0.02
    done
}
# Design pixel (x, y) of the full-screen window is screen pixel (2.4 x, 1.8 y).
click_at() {
    xdotool mousemove "$1" "$2"
    wait_frames 4
    xdotool click 1
    wait_frames 4
}
