#!/usr/bin/env bash
# Hostile settings and files through the real program. What must hold: every case ends on its own
# within its time limit and memory limit, with the exit status it names and one line that says what
# was wrong:
#   - started without a Data folder: status 1, one line naming the folder and how to start the game;
#   - a QX_MAX_FRAMES that is not a count: status 2; QX_MAX_FRAMES=0: no frame runs, status 0;
#   - a trace that cannot be written (a full disk): one line, status 1;
#   - QX_TRACE naming the input script (or a link to it): status 2, the script left as it was;
#   - QX_CAPTURE_DIR without QX_CAPTURE_FRAMES: a line saying so;
#   - a named pipe as the input script (status 2) or as a picture (status 0): refused at once, not read;
#   - an input script saved with a byte-order mark first: read as if it had none.
#
#   hostile_settings.sh GAME SCRATCH_DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh" hostile_settings "$1" "$2"

# run NAME DIR [VAR=VALUE...]: the game in DIR with the given settings, at most 60 s and 4 GiB of address
# space; leaves NAME.out, NAME.err and the status in $status.
run() {
    local name=$1 dir=$2
    shift 2
    (cd "$dir" && ulimit -v 4194304 && env "$@" timeout 60 "$game" >"$scratch/$name.out" 2>"$scratch/$name.err")
    status=$?
}

# expect NAME STATUS PATTERN: the run ended with STATUS and its stderr has exactly one line matching
# PATTERN (grep -E).
expect() {
    [ "$status" -eq "$2" ] || fail "$1" "exit status $status, expected $2 ($(head -c 300 "$scratch/$1.err"))"
    local n
    n=$(grep -c -E -e "$3" "$scratch/$1.err")
    [ "$n" -eq 1 ] || fail "$1" "$n stderr lines match '$3', expected 1: $(head -c 300 "$scratch/$1.err")"
}

# No Data folder: nothing else is tried, so stderr holds that one line and stdout nothing.
mkdir -p "$scratch/empty"
run no_data "$scratch/empty" QX_MAX_FRAMES=5
expect no_data 1 "cannot find its Data folder in $scratch/empty\. Start the game with scripts/play .* installed gloamfell command"
[ "$(wc -l <"$scratch/no_data.err")" -eq 1 ] || fail no_data "more than one line on stderr"
[ ! -s "$scratch/no_data.out" ] || fail no_data "stdout is not empty: $(head -c 200 "$scratch/no_data.out")"

echo "@0 cursor 10 10" >"$scratch/plain.input"
for value in "300 " abc -1 0x10; do
    run max_frames "$(pwd)" QX_MAX_FRAMES="$value" QX_INPUT_SCRIPT="$scratch/plain.input"
    expect max_frames 2 "^QX_MAX_FRAMES: \"$value\" is not a frame count"
done

run zero_frames "$(pwd)" QX_MAX_FRAMES=0 QX_TRACE="$scratch/zero.trace"
[ "$status" -eq 0 ] || fail zero_frames "exit status $status: $(head -c 300 "$scratch/zero_frames.err")"
[ -f "$scratch/zero.trace" ] && [ ! -s "$scratch/zero.trace" ] || fail zero_frames "a frame ran: $(head -2 "$scratch/zero.trace")"

run full_disk "$(pwd)" QX_MAX_FRAMES=20 QX_TRACE=/dev/full
expect full_disk 1 "^/dev/full: cannot write the trace: No space left on device"

cp "$scratch/plain.input" "$scratch/kept.input"
ln -sf "$scratch/kept.input" "$scratch/link.input"
for trace in "$scratch/kept.input" "$scratch/link.input"; do
    run trace_is_script "$(pwd)" QX_MAX_FRAMES=5 QX_INPUT_SCRIPT="$scratch/kept.input" QX_TRACE="$trace"
    expect trace_is_script 2 "^QX_TRACE: \"$trace\" is the input script"
    cmp -s "$scratch/kept.input" "$scratch/plain.input" || fail trace_is_script "the input script was changed"
done

run capture_dir_alone "$(pwd)" QX_MAX_FRAMES=5 QX_CAPTURE_DIR="$scratch/captures"
expect capture_dir_alone 0 "^QX_CAPTURE_DIR is set without QX_CAPTURE_FRAMES: no frame is captured"

mkfifo "$scratch/pipe.input"
run pipe_script "$(pwd)" QX_MAX_FRAMES=5 QX_INPUT_SCRIPT="$scratch/pipe.input"
expect pipe_script 2 "pipe\.input:0: cannot read the file: a named pipe"

mkdir -p "$scratch/pipe_picture"
cp -r "$data" "$scratch/pipe_picture/Data"
rm "$scratch/pipe_picture/Data/Sprites/menu.png"
mkfifo "$scratch/pipe_picture/Data/Sprites/menu.png"
run pipe_picture "$scratch/pipe_picture" QX_MAX_FRAMES=30
cat "$scratch/pipe_picture.out" >>"$scratch/pipe_picture.err"
expect pipe_picture 0 "menu\.png.*a named pipe"

printf '\xef\xbb\xbf@0 cursor 10 10\n' >"$scratch/bom.input"
run bom_script "$(pwd)" QX_MAX_FRAMES=5 QX_INPUT_SCRIPT="$scratch/bom.input"
[ "$status" -eq 0 ] || fail bom_script "exit status $status: $(head -c 300 "$scratch/bom_script.err")"

if [ "$failures" -eq 0 ]; then
    echo "hostile_settings: every case ended as it should"
    exit 0
fi
echo "hostile_settings: $failures failure(s)"
exit 1
