#!/usr/bin/env bash
# Replays an autopilot script through the real program and checks where it went:
#   replay_check.sh GLOAMFELL SCRIPT LAST_LEVEL_STATE FINAL_STATE
# The run must exit with 0, finish every level from state 2 to LAST_LEVEL_STATE on the stairs, never
# let the player's health reach 0, and end in FINAL_STATE (the next level, or the menu after level 3).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
game=$1 script=$2 last=$3 final=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} QX_FIXED_FRAME_TIME=1 QX_INPUT_SCRIPT="$script" \
    QX_TRACE="$work/trace" qx_on_display "$game" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/out"; qx_fail "the replay of $script exited with $status"; }

for state in $(seq 2 "$last"); do
    qx_expect_level_finished "$work/trace" "$state"
done
if grep -q " health=-\| health=0\.000" "$work/trace"; then
    qx_fail "the player died during $script: $(grep -m1 ' health=-\| health=0\.000' "$work/trace")"
fi
end=$(tail -n 1 "$work/trace")
case "$end" in
*" state=$final "*) ;;
*) qx_fail "the replay ended in another state than $final: $end" ;;
esac
echo "$(basename "$script"): $(wc -l <"$work/trace") frames, levels 1 to $((last - 1)) finished, ended in state $final"
