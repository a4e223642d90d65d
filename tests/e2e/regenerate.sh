#!/usr/bin/env bash
# Rewrites the kept autopilot scripts (tests/e2e/scripts/level_N.input) after a level or the game
# changed, and prints the frames, health and battery of each level. Run from anywhere; builds the
# autopilot in build/e2e first.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. tests/e2e/lib.sh
cmake -S . -B build/e2e -G Ninja >/dev/null
cmake --build build/e2e --target gloamfell_autopilot >/dev/null
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for n in 1 2 3; do
    qx_on_display build/e2e/tests/e2e/gloamfell_autopilot "$n" "tests/e2e/scripts/level_$n.input" \
        "build/e2e/autopilot_report_$n.txt" >/dev/null
done
cat build/e2e/autopilot_report_3.txt
