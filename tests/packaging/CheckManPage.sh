#!/usr/bin/env bash
# Renders a manual page with man and with groff and fails on any warning.
#   CheckManPage.sh PAGE
set -euo pipefail
page=$1
export LC_ALL=C.UTF-8 MANWIDTH=80
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
if command -v man >/dev/null; then
    man --warnings -E UTF-8 -l "$page" >"$scratch/man.txt" 2>"$scratch/man.err" || {
        echo "CheckManPage: man failed"
        failures=$((failures + 1))
    }
    if [ -s "$scratch/man.err" ]; then
        echo "CheckManPage: man warns:"
        cat "$scratch/man.err"
        failures=$((failures + 1))
    fi
    grep -q '^NAME' "$scratch/man.txt" || { echo "CheckManPage: man rendered no NAME section"; failures=$((failures + 1)); }
fi
groff -man -Tutf8 -z -wall "$page" 2>"$scratch/groff.err" || {
    echo "CheckManPage: groff failed"
    failures=$((failures + 1))
}
if [ -s "$scratch/groff.err" ]; then
    echo "CheckManPage: groff warns:"
    cat "$scratch/groff.err"
    failures=$((failures + 1))
fi
# The NAME line as whatis and apropos read it.
if command -v lexgrog >/dev/null; then
    lexgrog "$page" || { echo "CheckManPage: lexgrog cannot read the NAME section"; failures=$((failures + 1)); }
fi
[ "$failures" -eq 0 ] || exit 1
echo "CheckManPage: passed"
