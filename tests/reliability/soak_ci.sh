#!/usr/bin/env bash
# The soak kept in CI: the soak writer plays FRAMES frames of seeded random input in process (through
# soak.sh: no crash, no sanitizer report, heap in use flat, and judged in every level), the run must have
# gone through what it soaks (the pause menu, a death, a restart, the second and the third level, read
# from the game's own trace), then the real game replays the first REPLAY frames of the script it wrote,
# and both traces must agree line for line.
#
#   soak_ci.sh WRITER GAME OUT_DIR SEED FRAMES REPLAY MAX_HEAP_BYTES_PER_FRAME
set -uo pipefail
writer=$1 game=$2 out=$3 seed=$4 frames=$5 replay=$6 growth=$7
here=$(dirname "$0")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$out"
fail=0
"$here/soak.sh" "$out" "$growth" "$writer" "$seed" "$frames" "$out/soak.script" "$out/summary.txt" \
    "$out/heap.txt" || fail=1
cat "$out/summary.txt" 2>/dev/null

# What the trace shows of each: a frame in the pause menu, a frame dead in a level, a restart asked
# for (next=1), a frame of level 2 and one of level 3.
missing=$(awk '
    { split("", f); for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] } }
    f["paused"] == 1 { seen["the pause menu"] = 1 }
    f["state"] >= 2 && f["state"] <= 4 && f["health"] != "" && f["health"] + 0 <= 0 { seen["a death"] = 1 }
    f["next"] == 1 { seen["a restart"] = 1 }
    f["state"] == 3 { seen["level 2"] = 1 }
    f["state"] == 4 { seen["level 3"] = 1 }
    END {
        n = split("the pause menu,a death,a restart,level 2,level 3", want, ",")
        for (k = 1; k <= n; ++k) if (!(want[k] in seen)) printf "%s%s", (m++ ? ", " : ""), want[k]
    }' "$out/trace.txt")
if [ -n "$missing" ]; then
    echo "soak: the run of seed $seed never reached $missing in $frames frames"
    fail=1
else
    echo "soak: the run went through the pause menu, a death, a restart, level 2 and level 3"
fi
# Every level's heap must have been judged: a run too short for the levels it plays would otherwise pass
# on the ones it happened to visit twice.
for state in 2 3 4; do
    if ! awk -v s="$state" '$1 == s { found = 1 } END { exit !found }' "$out/heap_growth.txt" 2>/dev/null; then
        echo "soak: the heap of level $((state - 1)) was not judged: no visit of it a quarter of the run" \
            "after its first judged one in $frames frames"
        fail=1
    fi
done
[ "$fail" -eq 0 ] || exit 1

QX_FIXED_FRAME_TIME=1 QX_INPUT_SCRIPT=$out/soak.script QX_MAX_FRAMES=$replay QX_TRACE=$out/replay.txt \
    "$game" >"$out/replay-output.txt" 2>&1 || { echo "soak: the replay exited with status $?"; exit 1; }
if ! cmp -s <(head -n "$replay" "$out/trace.txt") "$out/replay.txt"; then
    echo "soak: the replay of the script departs from the writer's run:"
    diff <(head -n "$replay" "$out/trace.txt") "$out/replay.txt" | head -n 4
    exit 1
fi
echo "soak: the replay of $replay frames matches the writer's run"
