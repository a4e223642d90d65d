#!/usr/bin/env bash
# Bad data through the real program: every file of Data removed in turn, then damaged pictures, sounds
# and level files, each in a scratch copy of Data (the real one is only read). Each case runs the game
# from the splash through the menu into level 1 (or, for the files only later levels read, into level 2
# or 3 on the autopilot's input) and expects exit status 0, a console line naming the file, and for a
# refused level the way back to the menu.
#
#   bad_data.sh GAME SCRATCH_DIR [AUTOPILOT]
#
# Without AUTOPILOT the files that only levels 2 and 3 read are checked for a clean run only.
set -uo pipefail
. "$(dirname "$0")/lib.sh" bad_data "$1" "$2"
autopilot=${3:+$(realpath "$3")}

# Into level 1, then a walk with the light switched on and off so the level's sounds play.
{
    play_opening
    cat <<'SCRIPT'
@130 down D; cursor 700 300
@150 down LBUTTON
@152 up LBUTTON
@170 up D; down S
@190 up S; down LBUTTON
@192 up LBUTTON
SCRIPT
} >"$scratch/level1.script"

# Level 2 and level 3 scripts: the autopilot playing levels before them on the shipped data.
if [ -n "$autopilot" ]; then
    for n in 1 2; do
        (cd "$(dirname "$data")" && "$autopilot" "$n" "$scratch/level$((n + 1)).script" >/dev/null 2>&1) ||
            { echo "bad_data: the autopilot did not finish level $n"; exit 1; }
    done
fi

# run NAME SCRIPT FRAMES: the game in scratch/NAME (which holds the Data copy) with the script.
run() {
    local dir=$scratch/$1
    (cd "$dir" && QX_INPUT_SCRIPT=$2 QX_MAX_FRAMES=$3 QX_TRACE=$dir/trace.txt \
        timeout 600 "$game" >"$dir/output.txt" 2>&1)
    echo $? >"$dir/status"
}

# prepare NAME: a fresh copy of Data in scratch/NAME.
prepare() {
    mkdir -p "$scratch/$1"
    cp -r "$data" "$scratch/$1/Data"
}

# The file's path as the game names it: Data\Sprites\x.png as the game spells it, or Data/Sprites/x.png
# as the file was opened (the sound layer names that one).
game_path() { echo "Data/$1" | sed 's|/|\\|g'; }
names_file() { grep -F -e "\"$(game_path "$1")\"" -e "\"Data/$1\"" -e " $(game_path "$1")," "$2"; }

# Which run reaches the file: level 2 or 3 files need those levels, the icons are for the desktop only.
script_for() {
    case $1 in
    Levels/Level_2* | Sound/game_bgm_2.ogg) echo 2 ;;
    Levels/Level_3* | Sound/game_bgm_3.ogg) echo 3 ;;
    *) echo 1 ;;
    esac
}

frames_for() { [ "$1" = 1 ] && echo 240 || echo $(($(tail -n 1 "$scratch/level$1.script" | sed 's/^@\([0-9]*\).*/\1/') + 60)); }

# ---- every file removed in turn ----
mapfile -t files < <(cd "$data" && find . -type f | sed 's|^\./||' | sort)
cases=()
for f in "${files[@]}"; do
    name=missing_$(echo "$f" | tr '/.' '__')
    prepare "$name"
    rm "$scratch/$name/Data/$f"
    echo "$f" >"$scratch/$name/file"
    cases+=("$name")
done

# ---- damaged files ----
damage() { # NAME FILE: a Data copy whose FILE the caller then overwrites (called in a subshell)
    prepare "$1"
    echo "$2" >"$scratch/$1/file"
    echo "$scratch/$1/Data/$2"
}
p=$(damage truncated_png Sprites/Player.png)
head -c $(($(stat -c %s "$data/Sprites/Player.png") / 2)) "$data/Sprites/Player.png" >"$p"
p=$(damage huge_png Sprites/menu.png)
# A valid signature and header chunk that claim 100000 by 100000 RGBA pixels, then one small data chunk.
python3 - "$p" <<'PY'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\0" * 4096)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
# Palette pictures whose transparency chunk libpng would drop: its CRC broken, after the image data,
# longer than the palette. Each must be refused with a line, not drawn opaque.
for where in bad_crc after_data too_long; do
    p=$(damage "transparency_$where" Sprites/Player.png)
    python3 - "$p" "$where" <<'PY'
import struct, sys, zlib
def chunk(kind, body, crc_flip=0):
    crc = (zlib.crc32(kind + body) & 0xFFFFFFFF) ^ crc_flip
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)
where = sys.argv[2]
alpha = chunk(b"tRNS", b"\0" * (3 if where == "too_long" else 1), 1 if where == "bad_crc" else 0)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 3, 0, 0, 0))
png += chunk(b"PLTE", bytes([0, 0, 0, 200, 180, 90]))
data = chunk(b"IDAT", zlib.compress((b"\0" + bytes([0, 1] * 4)) * 8))
png += data + alpha if where == "after_data" else alpha + data
open(sys.argv[1], "wb").write(png + chunk(b"IEND", b""))
PY
done
p=$(damage empty_sound Sound/button_sfx.ogg)
: >"$p"
p=$(damage text_sound Sound/menu_bgm.ogg)
printf 'this is not an Ogg stream\n%.0s' {1..40} >"$p"
p=$(damage wav_sound Sound/door_sfx.ogg)
printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x44\xac\x00\x00' >"$p"
# Level files: letters, negative and huge sizes and counts, out-of-range rooms, unknown codes.
level_case() { # NAME FILE TEXT
    p=$(damage "$1" "$2")
    printf '%b' "$3" >"$p"
    echo refused >"$scratch/$1/expect"
}
level_case map_letters Levels/Level_1.txt '1 4\n4 0 x0 0\n'
level_case map_negative_rows Levels/Level_1.txt '-1 4\n4 0 0 0\n'
level_case map_huge_size Levels/Level_1.txt '100000 100000\n4 0 0 0\n'
level_case map_size_overflow Levels/Level_1.txt '4294967296 1\n4\n'
level_case map_zero_rows Levels/Level_1.txt '0 4\n'
level_case map_short Levels/Level_1.txt '2 4\n4 0 0 0\n0 0\n'
level_case map_unknown_code Levels/Level_1.txt '1 4\n4 0 7 0\n'
level_case hurdles_letters Levels/Level_1_Hurdles.txt '1 0 0 0 0 0\n2 one 0\n'
level_case hurdles_negative_count Levels/Level_1_Hurdles.txt '0 -3 0 0 0 0\n'
level_case hurdles_huge_count Levels/Level_1_Hurdles.txt '4000000000 0 0 0 0 0\n1 0 0\n'
level_case hurdles_count_sum_wraps Levels/Level_1_Hurdles.txt '2863311531 2863311531 2863311531 0 0 0\n'
level_case hurdles_room_zero Levels/Level_1_Hurdles.txt '0 0 1 0 0 0\n0 1 1\n'
level_case hurdles_room_past_end Levels/Level_1_Hurdles.txt '0 0 0 0 1 0\n9999 0 0\n'
level_case hurdles_room_negative Levels/Level_1_Hurdles.txt '0 0 0 0 1 0\n-2 0 0\n'

for d in "$scratch"/*/; do
    c=$(basename "$d")
    case " ${cases[*]} " in *" $c "*) ;; *) cases+=("$c") ;; esac
done

# ---- run them, several at a time ----
export -f run
export game scratch
jobs=$(($(nproc) / 2))
[ "$jobs" -ge 1 ] || jobs=1
for c in "${cases[@]}"; do
    f=$(cat "$scratch/$c/file")
    n=$(script_for "$f")
    [ -f "$scratch/level$n.script" ] || n=1
    echo "$n" >"$scratch/$c/level"
    echo "$c $scratch/level$n.script $(frames_for "$n")"
done | xargs -P "$jobs" -L 1 bash -c 'run "$@"' run

# ---- judge them ----
for c in "${cases[@]}"; do
    dir=$scratch/$c
    f=$(cat "$dir/file")
    status=$(cat "$dir/status")
    named=$(names_file "$f" "$dir/output.txt" | wc -l)
    if [ "$status" != 0 ]; then
        fail "$c" "exit status $status; output: $(tail -n 5 "$dir/output.txt" | tr '\n' '|')"
        continue
    fi
    if grep -qE '==ERROR|runtime error:|SUMMARY: .*Sanitizer' "$dir/output.txt"; then
        fail "$c" "sanitizer report: $(grep -m1 -E '==ERROR|runtime error:' "$dir/output.txt")"
        continue
    fi
    level=$(cat "$dir/level")
    reached=$(grep -c "state=$((level + 1)) " "$dir/trace.txt")
    case $f in
    Icons/*)
        # The desktop's icons: the game never opens them, so it runs as with the full data.
        [ "$named" = 0 ] || fail "$c" "the game named a file it should not read"
        [ "$reached" -gt 0 ] || fail "$c" "level $level was not reached"
        continue ;;
    esac
    if [ "$level" != 1 ] && [ ! -f "$scratch/level$level.script" ]; then
        [ "$reached" -eq 0 ] || fail "$c" "unexpected level $level"
        echo "ok   $c (clean run only: no script reaches level $level)"
        continue
    fi
    if [ "$named" -lt 1 ]; then
        fail "$c" "no console line names $(game_path "$f"); output: $(grep -v '^$' "$dir/output.txt" | tail -n 3 | tr '\n' '|')"
        continue
    fi
    if [ -f "$dir/expect" ] || grep -q "^Level refused: " "$dir/output.txt"; then
        # A refused level: one line naming the file (or, with the map gone, the hurdle list that names
        # rooms it no longer has), no frame of the level, back to the menu.
        grep -q "^Level refused: " "$dir/output.txt" || { fail "$c" "no refusal line"; continue; }
        [ "$reached" -eq 0 ] || { fail "$c" "the refused level ran $reached frames"; continue; }
        tail -n 1 "$dir/trace.txt" | grep -q "state=0 " || { fail "$c" "not back in the menu"; continue; }
    else
        [ "$reached" -gt 0 ] || { fail "$c" "level $level was not reached"; continue; }
    fi
    echo "ok   $c: $(names_file "$f" "$dir/output.txt" | head -n 1)"
done
echo "bad_data: ${#cases[@]} cases, $failures failed"
[ "$failures" -eq 0 ]
