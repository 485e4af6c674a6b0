#!/bin/sh
# smoke_test.sh LUMORA: starts the real program on a private Xvfb display,
# waits for its window "無題 - Lumora", checks that it asked to be maximised,
# makes one colour edit through the point editor pane and undoes it, closes
# the window as a window manager would and expects a clean exit; then starts
# it with a file that is no project and expects the message box and a
# non-zero exit. Every wait is bounded; Xvfb and the program are ended on
# any way out.
set -u
lumora=${1:?usage: smoke_test.sh LUMORA}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "smoke test: $*" >&2
    [ -s "$work/app.log" ] && sed 's/^/lumora: /' "$work/app.log" >&2
    [ -s "$work/xvfb.log" ] && sed 's/^/Xvfb: /' "$work/xvfb.log" >&2
    exit 1
}

. "$here/require.sh"
require Xvfb xwininfo xprop xdotool python3

# waitfor TENTHS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
waitfor() {
    tries=$1
    shift
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# -noreset: otherwise the server resets whenever its last client (xwininfo,
# xdotool, a closed lumora) leaves, and refuses a lumora connecting meanwhile.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
waitfor 100 test -s "$work/display" || fail "Xvfb did not start"

export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
# The Japanese source texts, whatever the caller's locale.
export LC_ALL=C.UTF-8

# start ARGS...: starts lumora in the background.
start() {
    "$lumora" "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
}

# find_window TITLE: sets window to the id of a window named TITLE.
find_window() {
    kill -0 "$app_pid" 2>/dev/null || fail "lumora ended before showing the window \"$1\""
    window=$(LC_ALL=C.UTF-8 xwininfo -root -tree | awk -v name="\"$1\":" 'index($0, name) { print $1; exit }')
    [ -n "$window" ]
}

# close_and_wait: closes the window as a window manager would and sets
# status to lumora's exit status.
close_and_wait() {
    python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
    waitfor 100 sh -c "! kill -0 $app_pid 2>/dev/null" || fail "lumora did not end after its window was closed"
    wait "$app_pid"
    status=$?
    app_pid=
}

# Without arguments: a maximised main window with an untitled document,
# closed without a question, a clean exit and no settings left behind.
start
waitfor 300 find_window "無題 - Lumora" || fail "no window titled 無題 - Lumora appeared"
waitfor 50 sh -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ" ||
    fail "the window did not ask to be maximised"

# One colour edit through the pane and its undo: a click into the point list
# and End, Home select the first point (opaque white); Tab enters the
# gradient bar at its marker and moves on to the second (the teal point),
# then five tabs pass the colour picker, the lightness strip, the opacity
# slider and the alpha field to the red field, and a typed 0 changes the
# point: the caption gains " *". Ctrl+Z in the field undoes it.
xdotool mousemove --window "$window" 150 180 click 1 || fail "could not click into the point list"
sleep 0.5
xdotool key --window "$window" End Home Tab Tab Tab Tab Tab Tab Tab && xdotool type --window "$window" 0 ||
    fail "could not type into the window"
waitfor 50 find_window "無題 * - Lumora" || fail "typing into the red field made no edit"
xdotool key --window "$window" ctrl+z || fail "could not type Ctrl+Z"
waitfor 50 find_window "無題 - Lumora" || fail "Ctrl+Z did not undo the colour edit"
close_and_wait
[ "$status" -eq 0 ] || fail "lumora ended with status $status"
[ ! -e "$work/config" ] || fail "lumora left settings behind: $(find "$work/config")"

# With a file that is no project: the message box, then a failed start.
echo "not a project" >"$work/picture.png"
start "$work/picture.png"
waitfor 300 find_window "Lumora" || fail "no message box for a file that is no project"
close_and_wait
[ "$status" -ne 0 ] || fail "a failed open of the named file ended with status 0"
echo "smoke test: window shown, a colour edited and undone, window closed; a file that is no project ends the start"
