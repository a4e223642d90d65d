#!/usr/bin/env bash
# What is heard of the cues: a real-time run of a small level with SDL's disk audio driver (and no level
# music, so the cues are heard alone). The player steps east over a battery and waits with the light off
# while a walker comes at them from the west: its breath is louder on the left than on the right and
# grows as it nears. It hurts the player, whose knock-backs end in the locked room east, where the room's
# walker dies on its trap as it comes for the player. The hurt and the battery are each found in the
# recording within a few frames of the frame the trace shows them at, and the unlock within a few frames
# of the walker's death, which frees the room.
#   cue_check.sh GLOAMFELL CUE_FIND
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/lib.sh"
game=$(realpath "$1")
find_cue=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The level: the start room with a walker at its west wall and a battery east of the middle, then a
# locked room whose walker stands east of a spike trap, then two ordinary rooms (the stairs in the last).
mkdir -p "$work/Data/Levels" "$work/Data/Sound"
ln -s "$root/Data/Sprites" "$work/Data/Sprites"
for f in "$root"/Data/Sound/*.ogg; do
    case $(basename "$f") in game_bgm_*) ;; *) ln -s "$f" "$work/Data/Sound/" ;; esac
done
printf '1 4\n4 10 0 0\n' >"$work/Data/Levels/Level_1.txt"
printf '2 0 1 0 1 0\n1 -4 0\n2 4 0\n2 1 0\n1 3 0\n' >"$work/Data/Levels/Level_1_Hurdles.txt"
{
    qx_script_menu_to_play
    cat <<'SCRIPT'
@70 down D
@135 up D
@150 down LBUTTON
@151 up LBUTTON
@153 down LBUTTON
@154 up LBUTTON
@640 close
SCRIPT
} >"$work/cues.input"

# The disk driver truncates its file whenever a device opens: the file keeps the level's device alone,
# from its Load to its Unload. The trace goes through a pipe whose reader stamps each line with the wall
# clock as it arrives (the line is flushed after the frame's Draw), for the recording's time of a frame.
mkfifo "$work/trace.pipe"
while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done <"$work/trace.pipe" >"$work/timed" &
stamper=$!
(cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" QX_INPUT_SCRIPT="$work/cues.input" \
    QX_TRACE="$work/trace.pipe" qx_on_display "$game" >"$work/out" 2>&1) || qx_fail "the run exited with $?"
wait "$stamper"
cut -d ' ' -f 2- "$work/timed" >"$work/trace"

# From the trace: the level's first frame, the first hurt (health falls), the battery taken (the frame
# after the player's box first meets it: x 180 and more) and the move into the locked room.
field() { sed -n "s/.* $1=\([-0-9.]*\).*/\1/p"; }
first=$(grep -m 1 " state=2 " "$work/trace" | sed 's/^frame=\([0-9]*\) .*/\1/')
last=$(grep " state=2 " "$work/trace" | tail -n 1 | sed 's/^frame=\([0-9]*\) .*/\1/')
hurt=$(awk '/ state=2 / { split($0, a, " health="); split(a[2], h, " "); if (h[1] < 100) { sub("frame=", "", $1); print $1; exit } }' "$work/trace")
taken=$(awk '/ state=2 / { split($0, a, " player="); split(a[2], p, ","); if (p[1] >= 180) { sub("frame=", "", $1); print $1 + 1; exit } }' "$work/trace")
entered=$(awk '/ state=2 .* cam=800.000,/ { sub("frame=", "", $1); print $1; exit }' "$work/trace")
[ -n "$first" ] && [ -n "$hurt" ] && [ -n "$taken" ] && [ -n "$entered" ] ||
    qx_fail "the run did not play out: level from ${first:-?}, hurt ${hurt:-?}, battery ${taken:-?}, locked room ${entered:-?}"
grep -q " state=2 .* cam=800.000,.* health=[1-9]" <(tail -n 2 "$work/trace") || qx_fail "the player did not stay in the locked room"

# Recording time of a frame: the breath starts on the level's first frame; from there the frame's wall
# clock time (frames may run late on a busy machine; the recording keeps the clock).
raw() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/out.raw" "$@"; }
length=$(raw -n stat 2>&1 | awk '/Length/ { print $3 }')
read -r start score < <("$find_cue" "$work/out.raw" "$root/Data/Sound/walker_breath_loop.ogg" 0 1)
awk -v s="$score" 'BEGIN { exit !(s > 0.8) }' || qx_fail "no breath at the level's start (best match $score at $start s)"
wall() { awk -v f="$1" '$2 == "frame=" f { print $1; exit }' "$work/timed"; }
wallFirst=$(wall "$first")
at() { awk -v w="$(wall "$1")" -v a="$wallFirst" -v s="$start" 'BEGIN { printf "%.3f", s + w - a }'; }
echo "level frames $first to $last: $(awk -v a="$wallFirst" -v b="$(wall "$last")" 'BEGIN { printf "%.3f", b - a }') s of wall clock, $length s of recording; breath from $start s"

# The approach: the player stands still from frame 135 until the walker reaches them. Two windows of a
# whole breath (2 s) each, at its start and its end; RMS of each side. The first opens at frame 170, once
# the battery's pickup (frame 130, 0.4 s) and the light's two clicks (frames 150 and 153) have ended:
# centred and louder than a far breath, they would count as breath there.
side() { raw -n trim "$1" 2 remix "$2" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
early=$(at 170)
late=$(awk -v t="$(at "$hurt")" 'BEGIN { printf "%.3f", t - 2.0 }')
awk -v e="$early" -v l="$late" 'BEGIN { exit !(l > e + 0.5) }' || qx_fail "the approach is too short: windows at $early and $late s"
el=$(side "$early" 1) er=$(side "$early" 2) ll=$(side "$late" 1) lr=$(side "$late" 2)
echo "breath from the west: at $early s left $el right $er; at $late s left $ll right $lr"
awk -v l="$el" -v r="$er" 'BEGIN { exit !(l > 1.5 * r) }' || qx_fail "far: the left ($el) is not louder than the right ($er)"
awk -v l="$ll" -v r="$lr" 'BEGIN { exit !(l > 1.1 * r) }' || qx_fail "near: the left ($ll) is not louder than the right ($lr)"
# Loudness is the power of both sides: the equal-power pan moves it between them as the walker comes
# round from the west, so the left side alone may even fall while the breath grows.
power() { awk -v l="$1" -v r="$2" 'BEGIN { printf "%.6f", sqrt(l * l + r * r) }'; }
ep=$(power "$el" "$er") lp=$(power "$ll" "$lr")
awk -v a="$ep" -v b="$lp" 'BEGIN { exit !(b > 1.2 * a) }' || qx_fail "the breath does not grow as it nears: $ep, then $lp"

# Each event's sound is found against a sound the game plays at a frame the trace shows, near it:
# the flashlight's click (on at frame 150, off three frames later) and the door into the locked room.
# The recording keeps the audio device's pace, which on a busy machine drifts from the wall clock by a
# few percent: the event is due at the anchor's onset plus the wall time between the two frames, and is
# heard within six frames of that (the device mixes 1024 frames, 1.4 of ours, at a time), plus a tenth
# of the distance to the anchor. The unlock is told from
# the walker's death heard with it by its chord, 0.45 s into it; the door by its closing thud, 1.1 s
# into it, after the hurt heard with it.
onset() { # NAME TIME REACH SKIP: onset and match of the sound within REACH seconds of TIME
    "$find_cue" "$work/out.raw" "$root/Data/Sound/$1.ogg" "$(awk -v t="$2" -v r="$3" 'BEGIN { print (t > r ? t - r : 0) }')" \
        "$(awk -v t="$2" -v r="$3" 'BEGIN { print t + r }')" "$4"
}
heard() { # NAME FRAME SKIP ANCHOR ANCHOR_FRAME ANCHOR_SKIP
    local name=$1 frame=$2 anchor onset score want gap
    read -r anchor score < <(onset "$4" "$(at "$5")" 0.7 "$6")
    awk -v s="$score" 'BEGIN { exit !(s > 0.6) }' || qx_fail "$4 (frame $5) not found (best match $score at $anchor s)"
    want=$(awk -v a="$anchor" -v w="$(wall "$frame")" -v v="$(wall "$5")" 'BEGIN { printf "%.3f", a + w - v }')
    gap=$(awk -v a="$frame" -v b="$5" 'BEGIN { d = a - b; print (d < 0 ? -d : d) }')
    read -r onset score < <(onset "$name" "$want" 0.3 "$3")
    echo "$name: frame $frame due at $want s ($4 at $anchor s, frame $5), heard at $onset s (match $score)"
    awk -v s="$score" 'BEGIN { exit !(s > 0.6) }' || qx_fail "$name not heard near $want s (best match $score at $onset s)"
    awk -v a="$onset" -v b="$want" -v g="$gap" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= (6 + g / 10) / 60) }' ||
        qx_fail "$name heard at $onset s, due at $want s (frame $frame)"
}
heard battery_pickup_sfx "$taken" 0 torchlight_toggle_sfx 150 0
heard player_hurt_sfx "$hurt" 0 door_sfx "$entered" 1.1
# The death in the locked room: the walker's kill sound, in the three seconds after the player came in.
read -r death score < <(onset enemy_kill_player2_sfx "$(awk -v t="$(at "$entered")" 'BEGIN { print t + 1.5 }')" 1.5 0)
awk -v s="$score" 'BEGIN { exit !(s > 0.5) }' || qx_fail "no death heard in the locked room (best match $score at $death s)"
read -r unlock score < <(onset room_unlock_sfx "$death" 0.3 0.45)
echo "room_unlock_sfx: heard at $unlock s (match $score), the death that freed the room at $death s"
awk -v s="$score" 'BEGIN { exit !(s > 0.6) }' || qx_fail "no unlock heard near the death at $death s (best match $score at $unlock s)"
awk -v a="$unlock" -v b="$death" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 4 / 60) }' ||
    qx_fail "the unlock heard at $unlock s, the death that freed the room at $death s"
awk -v p="$(raw -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')" 'BEGIN { exit !(p < 0.999) }' ||
    qx_fail "the mix reaches full scale"
