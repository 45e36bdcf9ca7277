#!/bin/sh
# Starts the window program where there is no display to show it on, and expects one line
# on standard error that names the display, nothing on standard output, and status 1.
#   CheckNoDisplay.sh TUVEK
tuvek=$1
[ -x "$tuvek" ] || { echo "CheckNoDisplay: no program at $tuvek"; exit 1; }

# An X display that no server holds: neither its socket nor its lock file exists.
number=9300
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
free=":$number"

failures=0
# Check EXPECTED-LINE VARIABLE=VALUE... : runs the program with the variables that decide
# where a Qt window appears unset, then set as given ("" sets one empty).
Check() {
    expected=$1
    shift
    out=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" \
        timeout 30 "$tuvek" 2>"$scratch/err")
    status=$?
    err=$(cat "$scratch/err")
    if [ "$status" -ne 1 ] || [ -n "$out" ] || [ "$err" != "$expected" ]; then
        echo "CheckNoDisplay: with $*: status $status, stdout [$out], stderr [$err];"
        echo "  expected status 1 and stderr [$expected]"
        failures=$((failures + 1))
    else
        echo "with $*: $err"
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

none='tuvek: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set'
Check "$none"
Check "$none" DISPLAY= WAYLAND_DISPLAY=
Check "tuvek: cannot open the display \"$free\"" DISPLAY="$free"
Check 'tuvek: cannot open the display "tuvek-no-such-display"' WAYLAND_DISPLAY=tuvek-no-such-display
Check "tuvek: cannot open the display \"$free\" (QT_QPA_PLATFORM=xcb)" QT_QPA_PLATFORM=xcb DISPLAY="$free"

[ "$failures" -eq 0 ] || exit 1
echo "CheckNoDisplay: passed"
