#!/bin/sh
# install_test.sh BUILD_DIR: installs the build into a private DESTDIR as
# "cmake --install --prefix /usr/local" would and checks what a desktop
# needs of it: both validators pass on the desktop entry and the metainfo,
# both carry English and Japanese texts and the metainfo the licences,
# the entry's icon and MIME type are the installed ones, the MIME database
# built from the package maps *.vantelproj to that type and the desktop
# database maps the type to the entry, each icon PNG has its folder's size
# and shows the same picture as the SVG, and the installed lumora-render
# renders a project.
set -u
build=${1:?usage: install_test.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "install test: $*" >&2
    exit 1
}

. "$here/require.sh"
require desktop-file-validate appstreamcli update-mime-database update-desktop-database \
    identify compare rsvg-convert python3

dest=$work/dest
DESTDIR=$dest cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
prefix=$dest/usr/local
share=$prefix/share

for program in lumora lumora-render; do
    [ -x "$prefix/bin/$program" ] || fail "no bin/$program"
done

set -- "$share"/applications/*.desktop
[ $# -eq 1 ] && [ -f "$1" ] || fail "not one desktop entry in share/applications: $*"
entry=$1
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "appstreamcli rejects the metainfo"

# value KEY: the value of KEY in the desktop entry.
value() {
    sed -n "s/^$1=//p" "$entry"
}
icon=$(value Icon)
mime_type=$(value MimeType | tr -d ';')
[ -n "$icon" ] && [ -n "$mime_type" ] || fail "the entry names no icon or no MIME type"
for key in Name GenericName Comment Keywords; do
    [ -n "$(value "$key" | LC_ALL=C grep -v '[^ -~]')" ] || fail "the entry has no English $key"
    [ -n "$(value "$key\[ja\]" | LC_ALL=C grep '[^ -~]')" ] || fail "the entry has no Japanese $key[ja]"
done
metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
for element in name summary p; do
    grep -q "<$element>" "$metainfo" && grep -q "<$element xml:lang=\"ja\">" "$metainfo" ||
        fail "the metainfo has no <$element> in English and in Japanese"
done
grep -q '<project_license>MIT</project_license>' "$metainfo" && grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
    fail "the metainfo does not give the project licence MIT and the metadata licence CC0-1.0"

# The MIME and desktop databases as update-mime-database and
# update-desktop-database build them on the user's machine.
update-mime-database "$share/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database failed: $(cat "$work/mime.log")"
grep -qx "$mime_type:\*\.vantelproj" "$share/mime/globs" ||
    fail "the MIME database does not map *.vantelproj to $mime_type: $(cat "$share/mime/globs")"
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
grep -qx "$mime_type=$(basename "$entry");" "$share/applications/mimeinfo.cache" ||
    fail "the desktop database does not give $mime_type to $(basename "$entry")"

svg=$share/icons/hicolor/scalable/apps/$icon.svg
[ -f "$svg" ] || fail "no scalable icon $icon.svg"
for size in 16 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/$icon.png
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x$size" ] ||
        fail "no ${size}x$size icon $png"
done
# The SVG drawn by another renderer matches the window icon's drawing.
rsvg-convert -w 256 -h 256 -o "$work/svg256.png" "$svg" || fail "rsvg-convert cannot draw $svg"
difference=$(compare -metric RMSE "$work/svg256.png" "$share/icons/hicolor/256x256/apps/$icon.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.02) }' ||
    fail "the SVG and the 256 px icon differ (normalised RMSE $difference)"

python3 "$here/make_project.py" "$work/band.vantelproj" 64 32 || fail "cannot write the project"
"$prefix/bin/lumora-render" "$work/band.vantelproj" "$work/band.png" || fail "the installed lumora-render failed"
[ "$(identify -format '%wx%h' "$work/band.png")" = "64x32" ] || fail "lumora-render wrote no 64x32 image"
count=$(ls "$share"/lumora/gradients/*.ggr 2>/dev/null | wc -l)
[ "$count" -ge 30 ] || fail "share/lumora/gradients holds $count gradients, not about 30"
HOME=$work/home XDG_DATA_HOME= XDG_CONFIG_HOME= "$prefix/bin/lumora-render" --list-gradients >"$work/list.txt" ||
    fail "the installed lumora-render cannot list the gradients"
[ "$(grep -c '^Lumora	' "$work/list.txt")" -eq "$count" ] ||
    fail "the installed lumora-render does not list the installed gradients: $(cat "$work/list.txt")"
echo "install test: installed files pass both validators, the databases and the icon checks"
