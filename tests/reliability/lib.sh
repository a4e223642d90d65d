# Shared by the reliability scripts, sourced after `set -uo pipefail` with the script's name:
#   . lib.sh NAME GAME SCRATCH_DIR
# Sets game (GAME's full path), data (the Data folder of the current folder, which must exist) and
# scratch (SCRATCH_DIR emptied and made, full path); runs the game silent with fixed frame times; fail
# NAME WHY prints a failure and counts it in failures; play_opening prints the script lines that take the
# game from the splash into level 1.
game=$(realpath "$2")
scratch=$3
data=$(pwd)/Data
[ -d "$data" ] || { echo "$1: no Data folder in $(pwd)"; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(realpath "$scratch")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} QX_FIXED_FRAME_TIME=1

failures=0
fail() {
    echo "FAIL $1: $2"
    failures=$((failures + 1))
}

# The splash skipped with a click, Play pressed with Enter (the menu starts full screen: Play's centre is
# (0, 50) world units, scaled from the 800 by 600 design size to the display).
play_opening() {
    local size w h
    size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2]; exit }')
    read -r w h <<<"${size:-1920 1080}"
    printf '@5 down LBUTTON\n@7 up LBUTTON\n@40 cursor %d %d\n@45 down RETURN\n@47 up RETURN\n' \
        $((400 * w / 800)) $((250 * h / 600))
}
