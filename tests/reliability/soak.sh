#!/usr/bin/env bash
# The soak: runs a program that plays the game with the soak's input (the soak writer), samples its
# resident memory while it runs and judges the heap samples it writes.
#
#   soak.sh OUT_DIR MAX_HEAP_BYTES_PER_FRAME COMMAND ARGS...
#
# The command runs with QX_FIXED_FRAME_TIME=1 and QX_TRACE=OUT_DIR/trace.txt and writes its heap in use
# (blocks under 128 kB) to OUT_DIR/heap.txt as "frame state full_screen bytes" (the writer's HEAP_OUT).
# Every second the script writes "seconds frame VmRSS_kB" to OUT_DIR/memory.txt, the frame being the
# last one the trace names. It fails when the command fails or prints a sanitizer report, and when the
# heap grows: the run is cut into visits (a stretch of frames in one state); for each state, the least
# heap of its first visit after the run's first quarter (start-up, caches filling) is compared with that
# of its last visit, at least a quarter of the run later. A visit's least heap is where it starts, before
# the level's own sounds have filled their buffers, so like is compared with like whatever the level
# holds. Only the levels are judged: the menu's heap depends on the way it was entered (the splash, the
# pause menu, the last level's win) by as much as 0.9 MB from visit to visit with no trend, and a leak in
# the frame loop shows in every state alike. The largest growth per frame must not pass MAX_HEAP_BYTES_PER_FRAME. Resident memory is only
# reported: it follows the window's size (the GL driver's buffers) and, in a sanitizer build, the
# quarantine filling as the run plays on.
set -uo pipefail
out=$1 growth=$2
shift 2
mkdir -p "$out"
trace=$out/trace.txt mem=$out/memory.txt log=$out/output.txt
rm -f "$trace" "$mem" "$out/heap.txt"

QX_FIXED_FRAME_TIME=1 QX_TRACE=$trace "$@" >"$log" 2>&1 &
pid=$!
start=$SECONDS
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' /proc/$pid/status 2>/dev/null)
    frame=$(tail -c 400 "$trace" 2>/dev/null | tail -n 1 | sed -n 's/^frame=\([0-9]*\) .*/\1/p')
    [ -n "$rss" ] && [ -n "$frame" ] && echo "$((SECONDS - start)) $frame $rss" >>"$mem"
    sleep 1
done
wait "$pid"
status=$?

fail=0
if [ "$status" -ne 0 ]; then
    echo "soak: the program exited with status $status"
    fail=1
fi
if grep -qE '^(==[0-9]+==ERROR|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer)|runtime error:' "$log"; then
    echo "soak: sanitizer report:"
    grep -E -A20 '==ERROR|runtime error:' "$log" | head -60
    fail=1
fi
frames=$(tail -n 1 "$trace" | sed -n 's/^frame=\([0-9]*\) .*/\1/p')
echo "soak: frames traced: $((${frames:--1} + 1))"
# States the run went through, with their frame counts (0 menu, 2 to 4 the levels).
awk '{ split($2, s, "="); n[s[2]]++ } END { for (k in n) printf "soak: state %s: %d frames\n", k, n[k] }' "$trace" | sort
awk '{ split($3, s, "="); if (s[2] == 1 && last != 1) r++; last = s[2] } END { printf "soak: restarts requested: %d\n", r }' "$trace"

samples=$(wc -l <"$mem" 2>/dev/null || echo 0)
if [ "$samples" -ge 8 ]; then
    median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    q=$((samples / 4))
    second=$(sed -n "$((q + 1)),$((2 * q))p" "$mem" | awk '{print $3}' | median)
    last=$(tail -n "$q" "$mem" | awk '{print $3}' | median)
    echo "soak: resident memory (kB) over $samples samples: min $(awk '{print $3}' "$mem" | sort -n | head -1)," \
        "second quarter $second, last quarter $last, max $(awk '{print $3}' "$mem" | sort -n | tail -1)"
fi

heap=$out/heap.txt
if [ ! -s "$heap" ]; then
    echo "soak: no heap samples in $heap"
    exit 1
fi
# One line per state compared: "state from_frame to_frame from_bytes to_bytes bytes_per_frame".
awk -v frames="$((${frames:--1} + 1))" '
    function close_visit() {
        if (key != 0 && n >= 5 && start >= frames / 4) {
            if (!(key in first)) { first[key] = start; firstLow[key] = low }
            last[key] = start; lastLow[key] = low
        }
    }
    $2 != key { if (key != "") close_visit(); key = $2; start = $1; low = $4; n = 0 }
    { n++; if ($4 < low) low = $4 }
    END {
        close_visit()
        for (k in first)
            if (last[k] - first[k] >= frames / 4)
                printf "%s %d %d %d %d %.1f\n", k, first[k], last[k], firstLow[k], lastLow[k],
                    (lastLow[k] - firstLow[k]) / (last[k] - first[k])
    }' "$heap" | sort -n >"$out/heap_growth.txt"
if [ ! -s "$out/heap_growth.txt" ]; then
    echo "soak: heap growth not judged: no state was visited again a quarter of the run after its first visit"
    fail=1
else
    while read -r state from to low_from low_to rate; do
        echo "soak: heap in use in state $state: $low_from bytes at frame $from, $low_to at frame $to:" \
            "$rate bytes per frame"
    done <"$out/heap_growth.txt"
    worst=$(sort -k6 -g "$out/heap_growth.txt" | tail -n 1)
    if awk -v w="${worst##* }" -v max="$growth" 'BEGIN { exit !(w > max) }'; then
        echo "soak: the heap in use grew by ${worst##* } bytes per frame (allowed $growth)"
        fail=1
    fi
fi
exit $fail
