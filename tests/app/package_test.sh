#!/bin/sh
# package_test.sh BUILD_DIR VERSION: makes the Debian package of the build
# with cpack and checks it: named lumora_VERSION_ARCH.deb, section graphics,
# a maintainer and a description, the Qt, C and zlib libraries among the
# dependencies that dpkg-shlibdeps found, and exactly the files that
# "cmake --install --prefix /usr" installs.
set -u
build=${1:?usage: package_test.sh BUILD_DIR VERSION}
version=${2:?usage: package_test.sh BUILD_DIR VERSION}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "package test: $*" >&2
    exit 1
}

# CPack's Debian generator runs dpkg-shlibdeps, which needs file.
. "$(dirname "$0")/require.sh"
require cpack dpkg-deb dpkg-shlibdeps file

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/out/lumora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = lumora ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Section)" = graphics ] || fail "section $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 zlib1g; do
    field Depends | tr ',' '\n' | grep -q "^ *$library\b" || fail "$library is not among the dependencies: $(field Depends)"
done

DESTDIR=$work/dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
(cd "$work/dest" && find . -type f | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/packaged"
diff "$work/installed" "$work/packaged" >"$work/diff" ||
    fail "the package's files differ from the installed ones: $(cat "$work/diff")"
echo "package test: $(basename "$deb") holds the installed files"
