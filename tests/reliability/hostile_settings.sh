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
#   - an input script saved with a byte-order mark first: read as if it had none;
#   - standard input, output and error closed (with fontconfig complaining into stderr as a level starts):
#     the run ends on its own with status 0;
#   - QX_FIXED_FRAME_TIME other than 0 or 1, a capture frame list with anything but frame numbers below
#     QX_MAX_FRAMES (one line however long the list), a capture folder that cannot be made: status 2;
#   - a capture that cannot be written (a full disk): one line naming it, no partial file, the run ended
#     there, status 1;
#   - an input script with a NUL after a cursor value, a line or a file past the caps: status 2; a script
#     just under the size cap loads within bounded memory;
#   - 4096 by 4096 pictures in place of every shipped one: the picture budget refuses those that would
#     pass it, naming them, and the run stays within bounded memory.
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

# Closed standard streams: the X connection must not take descriptor 2, where fontconfig's complaint
# about its broken configuration would go into the X protocol stream as the first level starts.
play_opening >"$scratch/to_level.input"
echo '<fontconfig><broken' >"$scratch/broken.conf"
(ulimit -v 4194304 && FONTCONFIG_FILE="$scratch/broken.conf" QX_MAX_FRAMES=120 \
    QX_INPUT_SCRIPT="$scratch/to_level.input" QX_TRACE="$scratch/closed.trace" timeout -k 5 60 "$game" <&- >&- 2>&-)
status=$?
[ "$status" -eq 0 ] || fail closed_streams "exit status $status (124 or 137: it hung)"
grep -q " state=2 " "$scratch/closed.trace" || fail closed_streams "the run did not reach the first level"

for value in true yes 2 " 1"; do
    run fixed_time "$(pwd)" QX_FIXED_FRAME_TIME="$value" QX_MAX_FRAMES=5
    expect fixed_time 2 "^QX_FIXED_FRAME_TIME: \"$value\" is neither 0 \(off\) nor 1 \(on\)"
done
run fixed_time_off "$(pwd)" QX_FIXED_FRAME_TIME=0 QX_MAX_FRAMES=5
[ "$status" -eq 0 ] || fail fixed_time_off "exit status $status: $(head -c 300 "$scratch/fixed_time_off.err")"

for list in "5,x" "5,,6" "5," "1e3" "-1"; do
    run capture_list "$(pwd)" QX_MAX_FRAMES=20 QX_CAPTURE_DIR="$scratch/list" QX_CAPTURE_FRAMES="$list"
    expect capture_list 2 "^QX_CAPTURE_FRAMES: \".*\" is not a frame number"
done
run capture_late "$(pwd)" QX_MAX_FRAMES=20 QX_CAPTURE_DIR="$scratch/list" QX_CAPTURE_FRAMES=3,20
expect capture_late 2 "^QX_CAPTURE_FRAMES: frame 20 is never drawn: QX_MAX_FRAMES=20 ends the run before it"
long=$(printf 'x,%.0s' $(seq 1 60000))
run capture_long "$(pwd)" QX_MAX_FRAMES=20 QX_CAPTURE_DIR="$scratch/list" QX_CAPTURE_FRAMES="$long"
expect capture_long 2 "^QX_CAPTURE_FRAMES: "
[ "$(wc -l <"$scratch/capture_long.err")" -eq 1 ] || fail capture_long "more than one line on stderr"
: >"$scratch/a_file"
for dir in "$scratch/a_file" "$scratch/a_file/sub"; do
    run capture_dir "$(pwd)" QX_MAX_FRAMES=20 QX_CAPTURE_DIR="$dir" QX_CAPTURE_FRAMES=3
    expect capture_dir 2 "^QX_CAPTURE_DIR: \"$dir\" cannot hold the captures: "
done

# A full disk under the capture folder: the first capture's file is a link to /dev/full.
mkdir -p "$scratch/full"
ln -s /dev/full "$scratch/full/frame_000003.png"
run capture_full "$(pwd)" QX_MAX_FRAMES=20 QX_CAPTURE_DIR="$scratch/full" QX_CAPTURE_FRAMES=3,6 \
    QX_TRACE="$scratch/full.trace"
expect capture_full 1 "frame_000003\.png: cannot write the capture: No space left on device$"
[ ! -e "$scratch/full/frame_000003.png" ] && [ ! -e "$scratch/full/frame_000006.png" ] ||
    fail capture_full "a partial or later capture was left: $(ls "$scratch/full")"
[ "$(wc -l <"$scratch/full.trace")" -eq 4 ] || fail capture_full "the run went on past frame 3"

printf '@0 cursor 10 10\0junk\n' >"$scratch/nul.input"
{ printf '@0 down'; head -c 5000 /dev/zero | tr '\0' ' '; printf ' A\n'; } >"$scratch/long_line.input"
head -c $((64 << 20)) /dev/zero | tr '\0' '\n' >"$scratch/huge.input"
for case in "nul:cursor needs two integers" "long_line:the line is longer than 4096 bytes" \
    "huge:cannot read the file: larger than 4194304 bytes"; do
    name=${case%%:*}
    run "script_$name" "$(pwd)" QX_MAX_FRAMES=5 QX_INPUT_SCRIPT="$scratch/$name.input"
    expect "script_$name" 2 "$name\.input:[0-9]+: ${case#*:}"
done

# peak_kib NAME DIR [VAR=VALUE...]: as run, and the run's peak resident memory in KiB in $peak.
peak_kib() {
    local name=$1 dir=$2
    shift 2
    peak=$(cd "$dir" && ulimit -v 4194304 && env "$@" python3 -c '
import resource, subprocess, sys
with open(sys.argv[1] + ".out", "w") as out, open(sys.argv[1] + ".err", "w") as err:
    status = subprocess.call(sys.argv[2:], stdout=out, stderr=err)
print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$scratch/$name" timeout 120 "$game")
    status=${peak% *}
    peak=${peak#* }
}

# The most commands a script under the size cap can hold: one short line after another.
yes '@0 down A' | head -c $(((4 << 20) - 10)) | sed '$d' >"$scratch/dense.input"
peak_kib script_dense "$(pwd)" QX_MAX_FRAMES=5 QX_INPUT_SCRIPT="$scratch/dense.input"
[ "$status" -eq 0 ] || fail script_dense "exit status $status: $(head -c 300 "$scratch/script_dense.err")"
echo "script of $(wc -c <"$scratch/dense.input") bytes, $(wc -l <"$scratch/dense.input") lines: peak ${peak} KiB"
[ "$peak" -lt $((512 << 10)) ] || fail script_dense "peak resident memory ${peak} KiB"

# Every shipped picture replaced by a valid 4096 by 4096 one (within the cap for one picture).
mkdir -p "$scratch/big_pictures"
cp -r "$data" "$scratch/big_pictures/Data"
python3 - "$scratch/big.png" <<'PY'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
row = b"\0" + b"\x40\x20\x10\xff" * 4096
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4096, 4096, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(row * 4096, 9)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
for p in "$scratch/big_pictures/Data/Sprites/"*.png; do cp "$scratch/big.png" "$p"; done
peak_kib big_pictures "$scratch/big_pictures" QX_MAX_FRAMES=60 QX_INPUT_SCRIPT="$scratch/to_level.input"
cat "$scratch/big_pictures.out" >>"$scratch/big_pictures.err"
[ "$status" -eq 0 ] || fail big_pictures "exit status $status: $(tail -c 300 "$scratch/big_pictures.err")"
refused=$(grep -c '^Texture "Data\\Sprites\\[A-Za-z0-9_]*\.png" not loaded: 4096 by 4096 pixels (64 MiB) would take the pictures past their budget of 256 MiB' "$scratch/big_pictures.err")
echo "4096 by 4096 pictures: $refused refused by the budget, peak ${peak} KiB"
[ "$refused" -gt 0 ] || fail big_pictures "no picture was refused by the budget: $(grep -m2 Texture "$scratch/big_pictures.err")"
[ "$peak" -lt $((1 << 20)) ] || fail big_pictures "peak resident memory ${peak} KiB"

if [ "$failures" -eq 0 ]; then
    echo "hostile_settings: every case ended as it should"
    exit 0
fi
echo "hostile_settings: $failures failure(s)"
exit 1
