#!/usr/bin/env bash
# Branch coverage of the loop engine by the core's tests: builds the preset "coverage" (the
# core and its tests with GCC's --coverage, unoptimised, no window, no benchmarks), runs
# tuvek_roll_tests once (about two minutes) and reports, with gcovr, the branches of the
# engine's files taken. Two tables: every branch that GCC counts, and the same without the
# branches that it adds for exceptions and for code it knows cannot run. The second lists
# under "Missing" the lines of any branch that no test takes. None can take these:
# - RotationProduct.h, the calls that pass a bool on (AppendExcursion and AppendPower in
#   Append, FitCopies in AppendPower): gcovr 5.2 still counts their exception edges (gcov -b
#   on build/coverage/roll/CMakeFiles/tuvek_roll.dir/loop/RegionSum.cpp.o marks them "(throw)").
# - RotationProduct.h, the asserts: the branch where one fails.
# - RotationProduct.h, BuildAbove's sort: `at > 0` never fails, as cuts[0] is 0, the least.
# - RotationProduct.h, AppendPower's descent into the copy below (`k < pieces` never fails,
#   `k == pieces` never holds): the copy that FitCopies found not to fit is the product of
#   its excursion's pieces, so one of them does not fit either.
# - RegionSum.cpp, CrossBinade's `store - onGrid > 72`: a landing at most two binades lower
#   has bits >= 62, so store - onGrid is 127 - binade - bits <= 65 where the grid is not
#   below the local unit, and store itself is below 127 - binade - bits where it is.
# - RegionSum.cpp, CrossBinade's `drop > 0` is never false: on a grid at or above the local
#   unit the value has 64 bits or more; below it the value is S itself, of store + binade - 1
#   bits or more, and the subnormals' grid leaves drop <= 0 only where it lies at or below
#   the local unit, that is for a normal diameter, whose products of 105 bits or more put
#   store at 43 or more, which makes the sum normal (binade 52): drop >= 41.
# - RegionSum.cpp, CrossBinade's `next.store - next.sum < 2`: a growing sum lands where the
#   unit is as coarse or coarser; a falling one has a product below the sum, whose rounding
#   drops at most store - 11 bits, and lands at most two binades lower: 9 bits apart or more.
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
