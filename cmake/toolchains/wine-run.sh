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

# Whoever comes first makes the prefix, once, and starts its Wine server; the others wait.
# The server stays up for five minutes after its last program: one that stops a few seconds
# after each program (Wine's default) can go while the next is connecting. Wine's own
# background programs (services, device drivers) start with a server's first program and
# live as long as the server, so they are started here, with nothing of the caller's open:
# started by a test, they would hold its output open and keep ctest waiting for it.
ready=$WINEPREFIX/.tuvek-ready
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$ready" ]; then
        "$wine" wineboot.exe --init </dev/null >/dev/null 2>&1 9>&- || true
        wineserver -w 9>&- 2>/dev/null || true
        touch "$ready"
    fi
    # Exits with 0 only when it started a server, which no other program uses yet.
    if wineserver -p300 </dev/null >/dev/null 2>&1 9>&-; then
        "$wine" wineboot.exe </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$WINEPREFIX.lock"

exec "$wine" "$program" "$@"
