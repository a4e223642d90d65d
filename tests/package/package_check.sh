#!/usr/bin/env bash
# Checks a built gloamfell .deb without installing it: what must hold is
#   - its name, package, version (the changelog's) and architecture agree, every member belongs to root;
#   - it holds exactly the expected files: the launcher in usr/COMMAND_DIR, the game, Data's Sprites, Sound
#     and Levels byte for byte, the menu entry (naming the launcher), the icons, the software-centre
#     metadata (valid, naming the menu entry and this version), the manual page (this version, no groff
#     warning), the copyright and changelog; its md5sums match;
#   - Depends names the package of every library the game links (read from the ELF, not from a list);
#   - no file, not even the game, names a path in the source or build folder.
# Usage: package_check.sh DEB COMMAND_DIR SOURCE_DIR [BUILD_DIR]. Prints one line per failed check.
set -Eeuo pipefail
trap 'echo "package_check.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR
deb=$1 command_dir=$2 source=$(cd "$3" && pwd)
build=${4:+$(cd "$4" && pwd)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dpkg-deb -x "$deb" "$tree"
dpkg-deb -e "$deb" "$work/control"
field() { dpkg-deb -f "$deb" "$1"; }

# Identity.
version=$(dpkg-parsechangelog -l "$source/packaging/debian/changelog" -SVersion)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
[ "$(field Package)" = gloamfell ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the changelog says $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
[ "$(basename "$deb")" = "gloamfell_${version}_${arch}.deb" ] || fail "$(basename "$deb") is misnamed"
strangers=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" { print $6 }')
[ -z "$strangers" ] || fail "members not owned by root: $strangers"

# Exactly the expected files.
game=usr/libexec/gloamfell/gloamfell
launcher=usr/$command_dir/gloamfell
metainfo=usr/share/metainfo/org.gloamfell.gloamfell.metainfo.xml
desktop=usr/share/applications/gloamfell.desktop
man=usr/share/man/man6/gloamfell.6.gz
{
    printf '%s\n' "$launcher" "$game" "$desktop" "$metainfo" "$man" \
        usr/share/doc/gloamfell/copyright usr/share/doc/gloamfell/changelog.gz
    for size in 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/gloamfell.png"
    done
    (cd "$source" && find Data/Sprites Data/Sound Data/Levels -type f | sed 's|^|usr/share/gloamfell/|')
} | LC_ALL=C sort >"$work/expected"
(cd "$tree" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort >"$work/found"
LC_ALL=C comm -3 "$work/expected" "$work/found" |
    awk -F '\t' '{ print($1 == "" ? "unexpected: " $2 : "missing: " $1) }' >"$work/odd"
[ ! -s "$work/odd" ] || fail "files: $(paste -sd ';' "$work/odd")"

for d in Sprites Sound Levels; do
    diff -r "$source/Data/$d" "$tree/usr/share/gloamfell/Data/$d" >/dev/null 2>&1 ||
        fail "usr/share/gloamfell/Data/$d differs from Data/$d"
done
for size in 64 128 256; do
    cmp -s "$tree/usr/share/icons/hicolor/${size}x${size}/apps/gloamfell.png" \
        "$source/Data/Icons/gloamfell_$size.png" || fail "the ${size}x${size} icon is not Data/Icons/gloamfell_$size.png"
done
for f in "$launcher" "$game"; do
    [ -x "$tree/$f" ] || fail "$f is not executable"
done
(cd "$tree" && md5sum -c --quiet "$work/control/md5sums" >/dev/null 2>&1) || fail "md5sums do not match the files"

# The menu entry, the software-centre metadata and the manual page.
if ! verdict=$(desktop-file-validate "$tree/$desktop" 2>&1) || [ -n "$verdict" ]; then
    fail "desktop-file-validate: ${verdict:-exit status non-zero}"
fi
exec_line=$(sed -n 's/^Exec=//p' "$tree/$desktop")
[ "$exec_line" = "/$launcher" ] || fail "the menu entry runs '$exec_line', not /$launcher"
# The whole tree, so that the menu entry the metadata names must be there too.
verdict=$(appstreamcli validate-tree --no-net --pedantic --no-color "$tree" 2>&1) || true
grep -q 'Validation was successful.$' <<<"$verdict" || fail "appstreamcli validate-tree: $verdict"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$tree/$metainfo" ||
    fail "the metadata does not name $(basename "$desktop")"
grep -q "<release version=\"$version\"" "$tree/$metainfo" || fail "the metadata has no release $version"
zcat "$tree/$man" | grep -q "^\.TH GLOAMFELL 6 [0-9-]* \"Gloamfell $version\"" ||
    fail "the manual page's title line does not name version $version"
verdict=$(zcat "$tree/$man" | groff -ww -man -z -Tutf8 2>&1) || true
[ -z "$verdict" ] || fail "groff warns on the manual page: $verdict"

# Depends: the package of every library the game links.
# The package names Depends lists, one a line (versions and alternatives' bars dropped).
field Depends | tr ',|' '\n\n' | awk '{ print $1 }' >"$work/depends"
for soname in $(objdump -p "$tree/$game" | awk '$1 == "NEEDED" { print $2 }'); do
    path=$(ldd "$tree/$game" | awk -v s="$soname" '$1 == s && !found { print $3; found = 1 }')
    owner=$( (dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "/usr$path" 2>/dev/null) | head -n 1 | cut -d: -f1)
    if [ -z "$owner" ]; then
        fail "$soname: no installed package holds it"
    elif ! grep -qxF "$owner" "$work/depends"; then
        fail "$soname ($owner) is linked but not in Depends: $(field Depends)"
    fi
done

# No path of the machine that built it: nothing under either folder (with its slash, so that a short
# folder name such as /proj does not match Data/Sprites/projectile.png).
for dir in "$source" ${build:+"$build"}; do
    hits=$(grep -rlF -- "$dir/" "$tree" "$work/control" | sed "s|^$work/||") || true
    [ -z "$hits" ] || fail "$dir appears in: $(paste -sd ' ' <<<"$hits")"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed on $deb"
    exit 1
fi
echo "$(basename "$deb"): all checks passed"
