#!/usr/bin/env bash
# Plays all three levels with the autopilot, replays the script it wrote through the real program, and
# passes when both traces agree line for line and the kept script tests/e2e/scripts/level_3.input is the
# one the autopilot writes today (else the levels or the game changed: run tests/e2e/regenerate.sh).
#   autopilot_check.sh GLOAMFELL_AUTOPILOT GLOAMFELL KEPT_SCRIPT
set -euo pipefail
. "$(dirname "$0")/lib.sh"
pilot=$1 game=$2 kept=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

status=0
QX_TRACE="$work/pilot.trace" qx_on_display "$pilot" 3 "$work/script.input" "$work/report" \
    >"$work/pilot.out" 2>&1 || status=$?
cat "$work/report" 2>/dev/null || true
[ "$status" -eq 0 ] || { cat "$work/pilot.out"; qx_fail "the autopilot did not finish every level (status $status)"; }

QX_FIXED_FRAME_TIME=1 QX_INPUT_SCRIPT="$work/script.input" QX_TRACE="$work/replay.trace" \
    qx_on_display "$game" >"$work/replay.out" 2>&1 || qx_fail "the replay exited with $?"
if ! cmp -s "$work/pilot.trace" "$work/replay.trace"; then
    diff "$work/pilot.trace" "$work/replay.trace" | head -n 6
    qx_fail "the replay's trace differs from the autopilot's"
fi
qx_expect_level_finished "$work/replay.trace" 4
tail -n 1 "$work/replay.trace" | grep -q " state=0 " || qx_fail "the replay did not end in the menu"
echo "autopilot and replay agree on $(wc -l <"$work/replay.trace") trace lines"

cmp -s "$work/script.input" "$kept" ||
    qx_fail "$kept is not what the autopilot writes now: run tests/e2e/regenerate.sh and review the change"
