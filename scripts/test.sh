#!/usr/bin/env bash
# Builds Tuvek and runs every test: the release build (core, command line, window,
# packaging), the web page in headless Chromium against the release build's tuvek-roll, the
# build with the software extended type and the two-word 128-bit integers, the core under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core and the command line cross-built
# for 64-bit Arm (run under qemu-user) and for Windows (run under Wine), and a short run of
# each fuzz target. TUVEK_JOBS caps the parallel jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
jobs=${TUVEK_JOBS:-$(nproc)}
fuzz_seconds=${TUVEK_FUZZ_SECONDS:-20}

step() { printf '\n== %s\n' "$*"; }

# Configures, builds and tests one preset.
build_and_test() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
    # A failing test shows what it printed, so that a run on a clean machine can be read
    # afterwards.
    ctest --preset "$1" -j "$jobs" --output-on-failure
}

step "style: clang-format and the naming rule"
# The layout of every tracked source is what .clang-format gives, and every name follows
# the rule in .clang-tidy, read with the release build's compile commands (and the files
# that its build generates).
git ls-files '*.h' '*.cpp' '*.js' '*.mjs' | xargs clang-format --dry-run --Werror
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" >/dev/null
git ls-files 'roll/*.cpp' 'ui/*.cpp' 'app/*.cpp' 'cli/*.cpp' 'bench/*.cpp' 'tools/*.cpp' \
    'tests/roll/*.cpp' 'tests/cli/*.cpp' 'tests/ui/*.cpp' 'tests/platform/*.cpp' |
    xargs -P "$jobs" -n 8 clang-tidy -p build/default --quiet --warnings-as-errors='*' 2>/dev/null
echo "style: clean"

# The Wine server that the Windows tests share (cmake/toolchains/wine-run.sh) goes with this
# script.
trap 'WINEPREFIX="$PWD/build/mingw/wine" wineserver -k 2>/dev/null || true' EXIT

# default: the release build (core, command line, window, packaging); web: the page in
# headless Chromium against the release build's tuvek-roll; soft: the software extended
# type and the two-word 128-bit integers; asan: the core and the command line under the sanitizers; aarch64 and mingw: the
# core and the command line cross-built, under qemu-user and Wine.
for preset in default web soft asan aarch64 mingw; do
    step "preset $preset"
    build_and_test "$preset"
done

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
