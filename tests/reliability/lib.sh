# Shared by the reliability scripts, sourced after `set -uo pipefail` with the script's name:
#   . lib.sh NAME GAME SCRATCH_DIR
# Sets game (GAME's full path), data (the Data folder of the current folder, which must exist) and
# scratch (SCRATCH_DIR emptied and made, full path); runs the game silent with fixed frame times; fail
# NAME WHY prints a failure and counts it in failures.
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
