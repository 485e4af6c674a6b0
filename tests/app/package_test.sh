#!/bin/sh
# package_test.sh BUILD_DIR VERSION: makes the Debian package of the build
# with cpack and checks it: named lumora_VERSION_ARCH.deb, section graphics,
# a maintainer and a description, the Qt, C and zlib libraries among the
# dependencies that dpkg-shlibdeps found, exactly the files that
# "cmake --install --prefix /usr" installs, and among them the licence as a
# machine-readable copyright file that says what LICENSE says.
set -u
build=${1:?usage: package_test.sh BUILD_DIR VERSION}
version=${2:?usage: package_test.sh BUILD_DIR VERSION}
licence=$(cd "$(dirname "$0")/../.." && pwd)/LICENSE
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
dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb cannot unpack the package"
copyright=$work/unpacked/usr/share/doc/lumora/copyright
[ -f "$copyright" ] || fail "no usr/share/doc/lumora/copyright in the package"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$licence")" "$copyright" ||
    fail "the copyright file does not name LICENSE's holder"
# The text of the stand-alone licence paragraph, unfolded, against LICENSE's
# permission text.
awk '/^License: Expat$/ { n++; next } n == 2' "$copyright" | sed 's/^ //; s/^\.$//' >"$work/licence-text"
sed '1,/^Copyright/d' "$licence" | sed '1{/^$/d}' >"$work/licence-expected"
diff "$work/licence-expected" "$work/licence-text" >"$work/licence-diff" ||
    fail "the copyright file's licence text differs from LICENSE: $(cat "$work/licence-diff")"
echo "package test: $(basename "$deb") holds the installed files and the MIT licence"
