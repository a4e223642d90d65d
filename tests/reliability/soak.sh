#!/usr/bin/env bash
# The soak: runs a program that plays the game with the soak's input (the soak writer itself, or the
# game replaying a script the writer made) and samples its resident memory while it runs.
#
#   soak.sh OUT_DIR MAX_GROWTH_KB COMMAND ARGS...
#
# The command runs with QX_FIXED_FRAME_TIME=1 and QX_TRACE=OUT_DIR/trace.txt. Every second the script
# writes "seconds frame VmRSS_kB" to OUT_DIR/memory.txt, the frame being the last one the trace names.
# It fails when the command fails or prints a sanitizer report, and when the resident memory of the last
# quarter of the run's samples (their median) lies more than MAX_GROWTH_KB above that of the second
# quarter: the first quarter is start-up and the sanitizer's quarantine filling.
set -uo pipefail
out=$1 growth=$2
shift 2
mkdir -p "$out"
trace=$out/trace.txt mem=$out/memory.txt log=$out/output.txt
rm -f "$trace" "$mem"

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
    if [ $((last - second)) -gt "$growth" ]; then
        echo "soak: resident memory grew by $((last - second)) kB (allowed $growth kB)"
        fail=1
    fi
else
    echo "soak: too few memory samples ($samples) to judge growth"
fi
exit $fail
