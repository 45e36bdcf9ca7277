#!/usr/bin/env bash
# Takes the README's pictures of the window: the real program on a virtual X server (Xvfb)
# framed by a window manager (openbox), with Czech number texts, at 100 % into
# docs/window.png and at 200 % (QT_SCALE_FACTOR=2) into docs/window-200.png.
#   scripts/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh openbox x11-apps imagemagick
cmake --preset default >/dev/null
cmake --build --preset default --target tuvek

scratch=$(mktemp -d)
pids=()
# Ends the program, the window manager and the server, in that order.
Cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    pids=()
}
trap 'Cleanup; rm -rf "$scratch"' EXIT

# The top-level window that frames the program's viewable window titled "Tuvek".
FramedWindow() {
    local client="" candidate parent
    for candidate in $(xwininfo -root -tree | awk '$2 == "\"Tuvek\":" { print $1 }'); do
        if xwininfo -id "$candidate" | grep -q 'Map State: IsViewable'; then
            client=$candidate
        fi
    done
    [ -n "$client" ] || return 1
    local root
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    while parent=$(xwininfo -children -id "$client" | awk '/Parent window id:/ { print $4 }') &&
        [ "$parent" != "$root" ]; do
        client=$parent
    done
    echo "$client"
}

# Shoot SCALE OUT
Shoot() {
    : >"$scratch/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1200x24 3>"$scratch/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$scratch/display")"
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    LC_ALL=cs_CZ.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$1" XDG_RUNTIME_DIR="$scratch" \
        build/default/app/tuvek &
    pids+=($!)
    local window=""
    for _ in $(seq 100); do
        window=$(FramedWindow) && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "screenshot: no window titled Tuvek"; exit 1; }
    # Time to paint, and for the window manager to give it the focus.
    sleep 1
    xwd -silent -id "$window" | convert xwd:- "png:$2"
    echo "$2: $(identify -format '%w x %h' "$2")"
    Cleanup
}

Shoot 1 docs/window.png
Shoot 2 docs/window-200.png
