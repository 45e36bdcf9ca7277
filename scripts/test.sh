#!/usr/bin/env bash
# Builds Tuvek and runs every test: the release build (core, command line, window,
# packaging), the web page in headless Chromium against the release build's tuvek-roll, the
# software extended-precision build, the core under AddressSanitizer and
# UndefinedBehaviorSanitizer, the core and the command line cross-built for 64-bit Arm
# (run under qemu-user) and for Windows (run under Wine), and a short run of each fuzz
# target. TUVEK_JOBS caps the parallel jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${TUVEK_JOBS:-$(nproc)}
fuzz_seconds=${TUVEK_FUZZ_SECONDS:-20}

step() { printf '\n== %s\n' "$*"; }

# Configures, builds and tests one preset.
build_and_test() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs"
}

step "release build and tests"
build_and_test default

step "web page: the core in WebAssembly, tested in headless Chromium"
build_and_test web

step "software extended precision"
build_and_test soft

step "sanitizers"
build_and_test asan

step "64-bit Arm: aarch64 GCC, tests under qemu-user"
build_and_test aarch64

step "Windows x86-64: MinGW-w64, tests under Wine"
# The Wine server that the tests share (cmake/toolchains/wine-run.sh) goes with this script.
trap 'WINEPREFIX="$PWD/build/mingw/wine" wineserver -k 2>/dev/null || true' EXIT
build_and_test mingw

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
