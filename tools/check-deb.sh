#!/bin/sh
# tools/check-deb.sh [BUILD_DIR]: as root, makes the Debian package of an
# optimised build (build/release unless given), installs it with apt-get,
# renders a project with the installed lumora-render, starts the installed
# lumora under a window manager (tests/app/wm_test.py), checks that the
# desktop knows the project file type, and purges the package again.
# A lumora package installed before is refused rather than replaced.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/release}
work=$(mktemp -d)
installed=
cleanup() {
    [ -n "$installed" ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y lumora >/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

if dpkg-query -W -f '${Status}' lumora 2>/dev/null | grep -q installed; then
    fail "a lumora package is installed already"
fi
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || fail "cpack failed"
set -- "$work"/lumora_*.deb
[ -f "$1" ] || fail "cpack made no package"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y "$1"

python3 tests/app/make_project.py "$work/band.vantelproj" 64 32
/usr/bin/lumora-render "$work/band.vantelproj" "$work/band.png" || fail "the installed lumora-render failed"
[ -s "$work/band.png" ] || fail "the installed lumora-render wrote nothing"
tests/app/wm_test.py /usr/bin/lumora || fail "the installed lumora did not start as it should"
grep -q '^application/x-lumora-project:\*\.vantelproj$' /usr/share/mime/globs ||
    fail "the MIME database does not know *.vantelproj"
grep -q '^application/x-lumora-project=org.example.Lumora.desktop;' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not give projects to Lumora"
echo "check-deb: $(basename "$1") installs with apt, renders a project, starts and registers the file type"
