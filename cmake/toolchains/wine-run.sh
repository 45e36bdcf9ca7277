#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and in a Wine prefix of its own: WINEPREFIX
# if set, otherwise the folder wine/ of the build tree that holds the program.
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

# The prefix is made once, before any program runs in it: whoever comes first makes it,
# the others wait, and the mark is set only when it is complete.
ready=$WINEPREFIX/.tuvek-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$ready" ]; then
            "$wine" wineboot.exe --init >/dev/null 2>&1 || true
            wineserver -w 2>/dev/null || true
            touch "$ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$program" "$@"
