#!/usr/bin/env bash
# Builds Tuvek and runs every test: the release build (core, command line, window,
# packaging), the web page in headless Chromium against the release build's tuvek-roll, the
# software extended-precision build, the core under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
fuzz_seconds=${TUVEK_FUZZ_SECONDS:-20}

step() { printf '\n== %s\n' "$*"; }

step "release build and tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "web page: the core in WebAssembly, tested in headless Chromium"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"

step "software extended precision"
cmake --preset soft >/dev/null
cmake --build --preset soft -j "$jobs"
ctest --preset soft -j "$jobs"

step "sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

step "fuzzing, ${fuzz_seconds} s a target"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    corpus=$(mktemp -d)
    "$target" -max_total_time="$fuzz_seconds" -timeout=5 -rss_limit_mb=2048 "$corpus" fuzz/corpus/"$(basename "$target")" 2>&1 | tail -n 2
    rm -rf "$corpus"
done
echo "fuzzing: no crash"
