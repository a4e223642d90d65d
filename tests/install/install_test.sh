#!/usr/bin/env bash
# Installs the build into a fresh prefix (with a space in its path) and checks what a player gets: the
# layout, the menu entry, and the installed game run from another directory without a missing file.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR. Uses $DISPLAY, or its own Xvfb server when unset.
set -euo pipefail
cmake=$1 build=$2 source=$3

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/game prefix"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The game's lines for a picture, sound, level or font it could not read.
missing='not loaded|cannot open|not found|not made|cannot find its Data folder'

# Runs "$@" from $elsewhere with the test hooks; output in $work/$name.log, trace in $work/$name.trace.
run_game() {
    local name=$1 frames=$2
    shift 2
    local status=0
    (cd "$elsewhere" && SDL_AUDIODRIVER=dummy QX_FIXED_FRAME_TIME=1 QX_MAX_FRAMES=$frames \
        QX_TRACE="$work/$name.trace" timeout 120 "$@") >"$work/$name.log" 2>&1 || status=$?
    return $status
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    fail "cmake --install"
    exit 1
}

# Layout.
for f in bin/gloamfell libexec/gloamfell/gloamfell; do
    [ -x "$prefix/$f" ] || fail "$f is not an executable file"
done
for d in Sprites Sound Levels; do
    diff -r "$source/Data/$d" "$prefix/share/gloamfell/Data/$d" >/dev/null ||
        fail "share/gloamfell/Data/$d differs from Data/$d"
done
[ ! -e "$prefix/share/gloamfell/Data/Icons" ] || fail "the icon sources were installed as game data"
# A PNG's size, read from its header: WIDTHxHEIGHT, or "not a PNG".
png_size() {
    [ "$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] || {
        echo "not a PNG"
        return
    }
    set -- $(od -An -tu1 -j16 -N8 "$1")
    echo "$(($1 << 24 | $2 << 16 | $3 << 8 | $4))x$(($5 << 24 | $6 << 16 | $7 << 8 | $8))"
}
for size in 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/gloamfell.png"
    got=$(png_size "$icon")
    [ "$got" = "${size}x${size}" ] || fail "$icon: $got, expected ${size}x${size}"
    cmp -s "$icon" "$source/Data/Icons/gloamfell_$size.png" || fail "$icon is not Data/Icons/gloamfell_$size.png"
done

# The menu entry.
desktop="$prefix/share/applications/gloamfell.desktop"
if ! verdict=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$verdict" ]; then
    fail "desktop-file-validate: ${verdict:-exit status non-zero}"
fi

# Control: the game itself run from a directory without Data says that Data is missing, so the checks
# below can see it.
run_game control 30 "$prefix/libexec/gloamfell/gloamfell" || true
grep -Eq "$missing" "$work/control.log" || fail "a run without Data printed no missing-file line"

# The launcher from another directory: the menu for 30 frames.
run_game menu 30 "$prefix/bin/gloamfell" || fail "the launcher exited with status $?"
grep -E "$missing" "$work/menu.log" && fail "the launcher's run missed files"
[ "$(wc -l <"$work/menu.trace")" -eq 30 ] || fail "the launcher's run did not trace 30 frames"

# Through a link to the launcher, as a player's ~/bin might hold it: skip the splash, click Play and run
# into the first level, so its levels, pictures and sounds are read too. The menu is full screen, so
# Play (design pixel 400, 250) lies at the screen's width / 2, height * 5 / 12.
read -r width height < <(xdotool getdisplaygeometry)
cat >"$work/play.input" <<INPUT
@0 cursor 0 0
@2 down RETURN
@3 up RETURN
@40 cursor $((width / 2)) $((height * 5 / 12))
@45 down LBUTTON
@46 up LBUTTON
INPUT
ln -s "$prefix/bin/gloamfell" "$elsewhere/gloamfell-link"
QX_INPUT_SCRIPT="$work/play.input" run_game level 120 "$elsewhere/gloamfell-link" ||
    fail "the linked launcher exited with status $?"
grep -E "$missing" "$work/level.log" && fail "the run into the first level missed files"
tail -n 1 "$work/level.trace" | grep -q " state=2 " || fail "the run did not reach the first level"

# Relative hook paths name places in the folder the launcher was started from, not in the data folder
# it changes into: the script is read from there, and the trace and the capture are written there.
cp "$work/play.input" "$elsewhere/relative.input"
(cd "$elsewhere" && SDL_AUDIODRIVER=dummy QX_FIXED_FRAME_TIME=1 QX_MAX_FRAMES=10 QX_INPUT_SCRIPT=relative.input \
    QX_TRACE=relative.trace QX_CAPTURE_DIR="my shots" QX_CAPTURE_FRAMES=5 timeout 120 "$prefix/bin/gloamfell") \
    >"$work/relative.log" 2>&1 || fail "the launcher with relative hook paths exited with status $?: $(tail -n 2 "$work/relative.log")"
[ "$(wc -l <"$elsewhere/relative.trace" 2>/dev/null)" = 10 ] || fail "the relative trace is not in the starting folder"
[ -s "$elsewhere/my shots/frame_000005.png" ] || fail "the relative capture is not in the starting folder"
[ ! -e "$prefix/share/gloamfell/relative.trace" ] || fail "the relative trace went into the data folder"

# The menu entry starts the installed game: gio parses Exec as a desktop does. Its output comes
# through gio's inherited pipe, so the substitution ends when the game does.
out=$(cd "$elsewhere" && SDL_AUDIODRIVER=dummy QX_FIXED_FRAME_TIME=1 QX_MAX_FRAMES=30 \
    QX_TRACE="$work/entry.trace" timeout 120 gio launch "$desktop" 2>&1) || fail "gio launch: $out"
grep -E "$missing" <<<"$out" && fail "the menu entry's run missed files"
[ -f "$work/entry.trace" ] && [ "$(wc -l <"$work/entry.trace")" -eq 30 ] ||
    fail "the menu entry did not run the game for 30 frames"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install tree: all checks passed"
