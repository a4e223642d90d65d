#!/usr/bin/env bash
# The soak kept in CI: the soak writer plays FRAMES frames of seeded random input in process (through
# soak.sh: no crash, no sanitizer report, resident memory flat), then the real game replays the first
# REPLAY frames of the script it wrote, and both traces must agree line for line.
#
#   soak_ci.sh WRITER GAME OUT_DIR SEED FRAMES REPLAY MAX_GROWTH_KB
set -uo pipefail
writer=$1 game=$2 out=$3 seed=$4 frames=$5 replay=$6 growth=$7
here=$(dirname "$0")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$here/soak.sh" "$out" "$growth" "$writer" "$seed" "$frames" "$out/soak.script" "$out/summary.txt" || exit 1
cat "$out/summary.txt"
QX_FIXED_FRAME_TIME=1 QX_INPUT_SCRIPT=$out/soak.script QX_MAX_FRAMES=$replay QX_TRACE=$out/replay.txt \
    "$game" >"$out/replay-output.txt" 2>&1 || { echo "soak: the replay exited with status $?"; exit 1; }
if ! cmp -s <(head -n "$replay" "$out/trace.txt") "$out/replay.txt"; then
    echo "soak: the replay of the script departs from the writer's run:"
    diff <(head -n "$replay" "$out/trace.txt") "$out/replay.txt" | head -n 4
    exit 1
fi
echo "soak: the replay of $replay frames matches the writer's run"
