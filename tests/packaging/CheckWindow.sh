#!/usr/bin/env bash
# Starts the window program on a real X server (Xvfb) and checks its main window.
#   CheckWindow.sh TUVEK DESKTOP-ENTRY [CLOSE-WINDOW]
# Starts Xvfb on a display that it picks itself, runs TUVEK there, waits for a window
# titled "Tuvek", checks with xwininfo and xprop that it has that title in WM_NAME and
# _NET_WM_NAME and a 32 x 32 picture of the blue circle in _NET_WM_ICON, then closes it
# as a window manager would (CLOSE-WINDOW sends WM_DELETE_WINDOW) and expects exit status 0.
# Without CLOSE-WINDOW the program is ended with SIGTERM instead. The window's WM_CLASS
# must be the StartupWMClass of DESKTOP-ENTRY, by which a desktop ties the running window
# to its entry.
set -euo pipefail

tuvek=$1
desktopEntry=$2
closeWindow=${3:-}

for tool in Xvfb xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "CheckWindow: $tool is missing (packages xvfb, x11-utils)"; exit 1; }
done
[ -x "$tuvek" ] || { echo "CheckWindow: no program at $tuvek"; exit 1; }

scratch=$(mktemp -d)
xvfbPid=""
tuvekPid=""
Cleanup() {
    if [ -n "$tuvekPid" ] && kill -0 "$tuvekPid" 2>/dev/null; then
        kill "$tuvekPid" 2>/dev/null || true
        wait "$tuvekPid" 2>/dev/null || true
    fi
    if [ -n "$xvfbPid" ] && kill -0 "$xvfbPid" 2>/dev/null; then
        kill "$xvfbPid" 2>/dev/null || true
        wait "$xvfbPid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap Cleanup EXIT

Fail() {
    echo "CheckWindow: $*"
    for log in xvfb tuvek; do
        if [ -s "$scratch/$log.log" ]; then
            echo "--- $log.log"
            cat "$scratch/$log.log"
        fi
    done
    exit 1
}

# The real X11 platform, whatever the test environment asks for (offscreen, Wayland).
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Starts Xvfb and the program on it; sets window once a viewable top-level window titled
# "Tuvek" exists. Returns 2 when the program could not reach the server (seen now and then
# right after a server of a parallel run went away), 1 on any other failure.
StartOnce() {
    # -displayfd: Xvfb takes the first free display itself and writes its number once it
    # accepts connections, so parallel runs never collide.
    : >"$scratch/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
    xvfbPid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        kill -0 "$xvfbPid" 2>/dev/null || { echo "CheckWindow: Xvfb did not start"; return 1; }
        sleep 0.1
    done
    display=$(tr -d '[:space:]' <"$scratch/display")
    [ -n "$display" ] || { echo "CheckWindow: Xvfb gave no display number"; return 1; }
    export DISPLAY=":$display"
    echo "Xvfb on $DISPLAY"

    "$tuvek" >"$scratch/tuvek.log" 2>&1 &
    tuvekPid=$!
    window=""
    for _ in $(seq 200); do
        if ! kill -0 "$tuvekPid" 2>/dev/null; then
            grep -q "cannot open the display" "$scratch/tuvek.log" && return 2
            echo "CheckWindow: tuvek ended before its window appeared"
            return 1
        fi
        # Qt makes unmapped helper windows with the same name (the client leader): take the
        # top-level window titled "Tuvek" that is viewable.
        for candidate in $(xwininfo -root -children 2>/dev/null | awk '$2 == "\"Tuvek\":" { print $1 }'); do
            if xwininfo -id "$candidate" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                window=$candidate
                return 0
            fi
        done
        sleep 0.1
    done
    return 0
}

for attempt in 1 2 3; do
    status=0
    StartOnce || status=$?
    [ "$status" -eq 0 ] && break
    [ "$status" -eq 2 ] && [ "$attempt" -lt 3 ] || Fail "could not start tuvek on Xvfb (attempt $attempt)"
    echo "tuvek could not reach $DISPLAY; starting again"
    kill "$xvfbPid" 2>/dev/null || true
    wait "$xvfbPid" 2>/dev/null || true
done
[ -n "$window" ] || Fail "no viewable window titled \"Tuvek\" within 20 s"
echo "window $window"
xwininfo -id "$window" | sed -n 's/^ *\(Width\|Height\|Map State\):/  &/p'

wmName=$(xprop -id "$window" WM_NAME)
[ "$wmName" = 'WM_NAME(STRING) = "Tuvek"' ] || [ "$wmName" = 'WM_NAME(UTF8_STRING) = "Tuvek"' ] ||
    Fail "WM_NAME: $wmName"
netWmName=$(xprop -id "$window" _NET_WM_NAME)
[ "$netWmName" = '_NET_WM_NAME(UTF8_STRING) = "Tuvek"' ] || Fail "_NET_WM_NAME: $netWmName"
echo "  title: Tuvek"

wmClass=$(sed -n 's/^StartupWMClass=//p' "$desktopEntry")
[ -n "$wmClass" ] || Fail "$desktopEntry has no StartupWMClass"
xprop -id "$window" WM_CLASS | grep -q ", \"$wmClass\"\$" ||
    Fail "WM_CLASS is not the entry's StartupWMClass $wmClass: $(xprop -id "$window" WM_CLASS)"
echo "  class: $wmClass"

# _NET_WM_ICON holds width, height and width x height ARGB pixels, for each size in turn.
# The 32 x 32 one must be the icon: blue (#0000FF) and silver (#C0C0C0) pixels, all others
# fully transparent.
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)
case $icon in
    *"not found"* | *"no such atom"*) Fail "_NET_WM_ICON is not set" ;;
esac
iconReport=$(echo "$icon" | tr -d '\n' | sed 's/^_NET_WM_ICON = //' | tr ',' '\n' | awk '
    { value[NR] = $1 + 0 }
    END {
        sizes = ""; found = 0
        for (i = 1; i + 1 <= NR; ) {
            w = value[i]; h = value[i + 1]
            if (w <= 0 || h <= 0 || i + 1 + w * h > NR) { print "malformed"; exit }
            sizes = sizes " " w "x" h
            if (w == 32 && h == 32) {
                blue = 0; silver = 0; clear = 0; other = 0
                for (p = i + 2; p < i + 2 + 1024; ++p) {
                    if (value[p] == 4278190335) ++blue
                    else if (value[p] == 4290822336) ++silver
                    else if (value[p] < 16777216) ++clear
                    else ++other
                }
                found = 1
            }
            i += 2 + w * h
        }
        if (!found) { print "sizes" sizes ", none 32x32"; exit }
        printf "sizes%s; 32x32: %d blue, %d silver, %d transparent, %d other\n", sizes, blue, silver, clear, other
        if (blue > 0 && silver > 0 && other == 0) print "ok"
    }')
echo "  icon: ${iconReport%%$'\n'*}"
case $iconReport in
    *ok) ;;
    *) Fail "_NET_WM_ICON is not the 32 x 32 icon: $iconReport" ;;
esac

if [ -n "$closeWindow" ]; then
    xprop -id "$window" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW ||
        Fail "the window does not take WM_DELETE_WINDOW"
    "$closeWindow" "$window" || Fail "could not send WM_DELETE_WINDOW"
    how="closed"
else
    kill "$tuvekPid"
    how="terminated"
fi
status=""
for _ in $(seq 100); do
    if ! kill -0 "$tuvekPid" 2>/dev/null; then
        status=0
        wait "$tuvekPid" || status=$?
        tuvekPid=""
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || Fail "tuvek still runs 10 s after it was $how"
if [ "$how" = closed ] && [ "$status" -ne 0 ]; then
    Fail "tuvek exited with status $status after its window was closed"
fi
echo "tuvek $how, exit status $status"
echo "CheckWindow: passed"
