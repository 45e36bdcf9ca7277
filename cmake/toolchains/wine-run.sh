#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and in a Wine prefix of its own:
# WINEPREFIX if set, otherwise the build tree's wine/ folder beside the program's folder
# tree (the first run creates it, once, whoever runs in parallel).
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
program=$1
shift

if [ -z "${WINEPREFIX:-}" ]; then
    dir=$(cd "$(dirname "$program")" && pwd)
    # The build tree is the nearest folder above the program with a CMakeCache.txt.
    while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
        dir=$(dirname "$dir")
    done
    [ "$dir" != / ] || dir=$(cd "$(dirname "$program")" && pwd)
    export WINEPREFIX=$dir/wine
fi
# No debugging chatter, no Mono or Gecko to offer, no display wanted.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            "$wine" wineboot.exe --init >/dev/null 2>&1 || true
            wineserver -w 2>/dev/null || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$program" "$@"
