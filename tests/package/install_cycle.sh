#!/usr/bin/env bash
# The package's life on this machine, as a player gets it: what must hold is
#   - `apt-get install` of the .deb resolves every dependency: right after it, the game finds each library;
#   - the installed `gloamfell` command, found on a player's PATH (/usr/games), starts from the player's
#     own folder and from /, reads every picture, sound and level it needs and runs into the first level;
#   - its manual page is found, and `apt-get remove` leaves none of its files or folders behind.
# Usage (as root: it installs and removes the package; gloamfell must not be installed already):
#   tests/package/install_cycle.sh [DEB]     # default: the newest out/gloamfell_*.deb
# Installs xvfb and xauth for the runs, after the package. Prints one line per failed check.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. scripts/lib/deps.sh

deb=${1:-$(ls -t out/gloamfell_*.deb 2>/dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || {
    echo "No package to install: run scripts/package first, or name the .deb" >&2
    exit 2
}
deb=$(realpath "$deb")
[ "$(id -u)" -eq 0 ] || {
    echo "Run as root: this installs and removes $deb" >&2
    exit 2
}
if dpkg-query -W -f='${Status}' gloamfell 2>/dev/null | grep -q "ok installed"; then
    echo "gloamfell is installed already; remove it first (this check removes what it installs)" >&2
    exit 2
fi

work=$(mktemp -d)
player=gloamfell-cycle
cleanup() {
    userdel -r "$player" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "Installing $deb (log: $work/install.log)"
{
    apt-get update -q || true
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
} >"$work/install.log" 2>&1 || {
    tail -n 20 "$work/install.log"
    echo "FAIL: apt-get install $deb"
    exit 1
}
dpkg-query -L gloamfell | grep -vx '/\.' >"$work/files"
game=/usr/libexec/gloamfell/gloamfell
unresolved=$(ldd "$game" | grep 'not found' || true)
[ -z "$unresolved" ] || fail "libraries missing after the install: $unresolved"
if command -v man >/dev/null; then
    [ "$(man -w gloamfell 2>/dev/null)" = /usr/share/man/man6/gloamfell.6.gz ] || fail "man -w gloamfell"
fi

# The runs: a player of their own, with a login shell's PATH, under a private X server.
qx_install_packages xvfb xauth
# A chroot unpacked into a private folder has a root that only root may enter; no player could start
# anything there.
if [ $((0$(stat -c %a /) & 1)) -eq 0 ]; then
    echo "/ is closed to other users (mode $(stat -c %a /)); opening it for the player's runs"
    chmod o+x /
fi
useradd -m "$player"
home=$(getent passwd "$player" | cut -d: -f6)
missing='not loaded|cannot open|not found|not made|cannot find its Data folder'
# Play (design pixel 400, 250) on the full-screen menu of the 1920 by 1080 screen below.
cat >"$work/play.input" <<'INPUT'
@0 cursor 0 0
@2 down RETURN
@3 up RETURN
@40 cursor 960 450
@45 down LBUTTON
@46 up LBUTTON
INPUT
chmod 644 "$work/play.input"
# run_as_player NAME FOLDER: the command from FOLDER for 120 frames; output in $work/NAME.log.
run_as_player() {
    local name=$1 folder=$2
    local trace=$work/$name.trace
    install -o "$player" -m 644 /dev/null "$trace"
    runuser -l "$player" -c "cd '$folder' && command -v gloamfell && SDL_AUDIODRIVER=dummy \
        QX_FIXED_FRAME_TIME=1 QX_MAX_FRAMES=120 QX_INPUT_SCRIPT='$work/play.input' QX_TRACE='$trace' \
        timeout 120 xvfb-run -a -s '-screen 0 1920x1080x24' gloamfell" >"$work/$name.log" 2>&1 ||
        fail "the run from $folder exited with status $?: $(tail -n 3 "$work/$name.log")"
    [ "$(head -n 1 "$work/$name.log")" = /usr/games/gloamfell ] ||
        fail "the player's PATH finds '$(head -n 1 "$work/$name.log")', not /usr/games/gloamfell"
    grep -E "$missing" "$work/$name.log" && fail "the run from $folder missed files"
    [ "$(wc -l <"$trace")" -eq 120 ] || fail "the run from $folder traced $(wc -l <"$trace") frames, not 120"
    tail -n 1 "$trace" | grep -q " state=2 " || fail "the run from $folder did not reach the first level"
}
install -d -o "$player" "$home/elsewhere"
run_as_player home "$home/elsewhere"
run_as_player root_folder /

echo "Removing gloamfell"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q gloamfell >"$work/remove.log" 2>&1 ||
    fail "apt-get remove: $(tail -n 3 "$work/remove.log")"
! dpkg-query -W -f='${Status}' gloamfell 2>/dev/null | grep -q "ok installed" || fail "gloamfell is still installed"
# Every file is gone; a folder that is left must belong to another package.
while IFS= read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        dpkg-query -S "$path" >/dev/null 2>&1 || fail "$path is left behind and no package holds it"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "$path is left behind"
    fi
done <"$work/files"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install cycle: $(grep -c . "$work/files") paths installed, the game ran from two folders, all removed"
