#!/usr/bin/env bash
# Branch coverage of the loop engine by the core's tests: builds the preset "coverage" (the
# core and its tests with GCC's --coverage, unoptimised, no window, no benchmarks), runs
# tuvek_roll_tests once (about two minutes) and reports, with gcovr, the branches of the
# engine's files taken. Two tables: every branch that GCC counts, and the same without the
# branches that it adds for exceptions and for code it knows cannot run. The second lists
# under "Missing" the lines of any branch that no test takes; gcovr 5.2 still counts there
# the exception edges of three calls in RotationProduct.h that pass a bool on (gcov -b on
# build/coverage/roll/CMakeFiles/tuvek_roll.dir/loop/RegionSum.cpp.o marks them "(throw)").
# Run by hand; no part of scripts/test.sh.
#   scripts/coverage.sh            the engine's files
#   scripts/coverage.sh --html     and build/coverage/html/index.html, line by line
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh gcovr
jobs=${TUVEK_JOBS:-$(nproc)}

cmake --preset coverage >/dev/null
cmake --build --preset coverage -j "$jobs" --target tuvek_roll_tests
find build/coverage -name '*.gcda' -delete
build/coverage/tests/roll/tuvek_roll_tests --gtest_brief=1

files=(-f 'roll/loop/(RegionSum|LoopRuns|RollLoop)\.cpp' -f 'roll/(loop/RotationProduct|extended/WideInteger)\.h')
echo "== every branch"
gcovr -r . build/coverage "${files[@]}" -b 2>/dev/null
echo "== without the branches for exceptions and for code that cannot run"
gcovr -r . build/coverage "${files[@]}" -b --exclude-throw-branches \
    --exclude-unreachable-branches 2>/dev/null
if [ "${1:-}" = "--html" ]; then
    mkdir -p build/coverage/html
    gcovr -r . build/coverage "${files[@]}" --exclude-throw-branches \
        --exclude-unreachable-branches --html-details -o build/coverage/html/index.html 2>/dev/null
    echo "build/coverage/html/index.html"
fi
