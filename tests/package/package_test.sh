#!/usr/bin/env bash
# The Debian package made from this build (as scripts/package makes it from the release build), checked
# by package_check.sh. Usage: package_test.sh BUILD_DIR SOURCE_DIR.
set -Eeuo pipefail
trap 'echo "package_test.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$source/scripts/lib/deb.sh"
qx_make_deb "$build" "$work" 2>"$work/make.log" || {
    cat "$work/make.log"
    exit 1
}
bindir=$(sed -n 's/^CMAKE_INSTALL_BINDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
"$source/tests/package/package_check.sh" "$QX_DEB" "${bindir:-bin}" "$source" "$build"
