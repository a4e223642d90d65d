# qx_make_deb BUILD_DIR OUT_DIR: makes the binary package gloamfell_VERSION_ARCH.deb in OUT_DIR from a
# built tree, with the Debian tools: `cmake --install` under /usr into a staging folder, the programs
# stripped, the documents Debian asks for (copyright, compressed changelog and manual page), the library
# dependencies read from the ELF files by dpkg-shlibdeps, the control file from packaging/debian by
# dpkg-gencontrol, then dpkg-deb. Sets QX_DEB to the package's path. Needs dpkg-dev.
# On a fault: one line on stderr and status 1; the staging folder is removed either way.

# The project's root, found when this file is sourced (a caller may change folders later).
QX_DEB_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

qx_make_deb() {
    local build=$1 out=$2
    local root=$QX_DEB_ROOT
    local work status=0
    work=$(mktemp -d) || return 1
    qx_make_deb_in "$build" "$out" "$root" "$work" || status=$?
    rm -rf "$work"
    return "$status"
}

qx_make_deb_in() {
    local build=$1 out=$2 root=$3 work=$4
    local stage=$work/debian/gloamfell
    local doc=$stage/usr/share/doc/gloamfell
    local version project arch f
    local elves=()

    # The package is named after the changelog's version; it must be the version the tree was built as.
    version=$(dpkg-parsechangelog -l "$root/packaging/debian/changelog" -SVersion) || return 1
    project=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
    if [ "$version" != "$project" ]; then
        echo "packaging/debian/changelog: version $version, but $build was built as version ${project:-?}" >&2
        return 1
    fi

    mkdir -p "$stage" "$out" || return 1
    cp "$root/packaging/debian/control" "$root/packaging/debian/changelog" "$work/debian/" || return 1
    DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
        cat "$work/install.log" >&2
        echo "$build: cmake --install failed" >&2
        return 1
    }
    # Debian keeps manual pages and changelogs compressed without a name or time stamp inside.
    find "$stage/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} + || return 1
    install -d "$doc" &&
        install -m 644 "$root/packaging/debian/copyright" "$doc/copyright" &&
        gzip -9nc "$root/packaging/debian/changelog" >"$doc/changelog.gz" || return 1
    # Owner root (dpkg-deb below), and nothing writable but by the owner, whatever the umask was.
    chmod -R u+rwX,go=rX "$stage" || return 1

    # The programs lose their symbols (not the exported ones) and the compiler's notes, as dh_strip does.
    while IFS= read -r -d '' f; do
        cmp -s -n 4 "$f" <(printf '\177ELF') || continue
        strip --remove-section=.comment --remove-section=.note "$f" || return 1
        elves+=("${f#"$work/"}")
    done < <(find "$stage" -type f -perm -u+x -print0)
    if [ ${#elves[@]} -eq 0 ]; then
        echo "$build: the install holds no program" >&2
        return 1
    fi
    mkdir -p "$stage/DEBIAN" || return 1
    (cd "$work" && dpkg-shlibdeps -Tdebian/gloamfell.substvars "${elves[@]}" &&
        dpkg-gencontrol -pgloamfell -Pdebian/gloamfell -Tdebian/gloamfell.substvars) || {
        echo "$build: dpkg-shlibdeps or dpkg-gencontrol failed" >&2
        return 1
    }
    (cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums) || return 1

    arch=$(dpkg-architecture -qDEB_HOST_ARCH) || return 1
    QX_DEB=$out/gloamfell_${version}_${arch}.deb
    dpkg-deb --root-owner-group -Zxz --build "$stage" "$QX_DEB" >/dev/null || {
        echo "$QX_DEB: dpkg-deb failed" >&2
        return 1
    }
}
