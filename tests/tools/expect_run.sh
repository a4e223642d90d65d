#!/usr/bin/env bash
# Runs a command and passes only when it exits with the expected status and its output (stdout and stderr)
# holds the expected line, whole. CTest's own output match ignores the exit status, hence this.
#
#   expect_run.sh STATUS LINE COMMAND ARGS...
set -uo pipefail
want_status=$1 want_line=$2
shift 2
output=$("$@" 2>&1)
status=$?
fail=0
if [ "$status" -ne "$want_status" ]; then
    echo "expect_run: $1 exited with status $status, expected $want_status"
    fail=1
fi
if ! grep -qxF -- "$want_line" <<<"$output"; then
    echo "expect_run: no line \"$want_line\" in the output"
    fail=1
fi
[ "$fail" -eq 0 ] || printf '%s\n' "$output" | head -n 20
exit $fail
