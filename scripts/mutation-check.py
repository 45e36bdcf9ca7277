#!/usr/bin/env python3
"""Mutation check of the loop engine: does a test fail when one of its branches is broken?

Usage (from anywhere; with four workers of one build job each it takes about 65 minutes, so
it is run by hand and is no part of scripts/test.sh; it needs what scripts/deps.sh installs,
and python3):

    scripts/mutation-check.py                 every mutant, 3 workers of 2 build jobs each
    scripts/mutation-check.py --jobs 4 --build-jobs 1    four workers of one job each
    scripts/mutation-check.py --list          the mutants, without building anything
    scripts/mutation-check.py --only RegionSum.cpp:120   the mutants whose name has this
                                              (repeatable; a name is file:line:column: change)

The mutants are made systematically from the engine's sources (FILES below: the sum's runs,
roll/loop/RegionSum.cpp and .h; the rotation's product, roll/loop/RotationProduct.h, with
the 128-bit integers it counts in, roll/extended/WideInteger.h: the division of the
compiler's type and the two-word form, which the tests hold against it; the diameter's runs,
roll/loop/LoopRuns.cpp and .h; the engine's steps, roll/loop/RollLoop.cpp): every comparison
flipped (< to <=, > to >=, == to !=, and back), every && to || and back, every condition of
an if or a while negated, every choice c ? a : b on a flag or a call negated, every + 1 and
- 1 dropped (an off-by-one in a count), every correction term of the form + (c ? 1 : 0)
dropped, every += to -= and back, but none inside an assert, which the optimised build
leaves out; and some written by hand (HAND_WRITTEN below): the ties to even made ties up or
down, the parities of the sum's monoid and its powers, the crossing's roundings and
refusals, the course kept across crossings, the walk's cap and the induction after it, the
rotation's levels, tails and search. The text of a hand-written mutant must occur once in
its file, and every mutant listed as equivalent must still be made: else the check stops at
once and says which, so that both lists follow the code. Each worker copies the working tree
(tracked and new files, not the build) to build/mutation/worker-N/source, builds
tuvek_roll_tests there once with ninja (optimised, with libstdc++'s assertions and the
sanitizer of shift counts, so that an index past an array's end or a shift by a negative
count stops the tests rather than pass unseen), and then, one mutant at a time, writes the
mutant into its copy, rebuilds (ninja recompiles only what changed), runs tuvek_roll_tests
with --gtest_fail_fast under a timeout (three times the unchanged run, and 15 s), and
restores the file, also when anything goes wrong. The working tree itself is never written.

A mutant is killed when the build passes and a test fails, crashes or outlasts the timeout
(a hang); it survives when every test passes. A mutant that does not compile is
reported apart and counted with neither. Mutants known to be equivalent (no input can tell
their results from the original's; some take another way to them, at another cost, which
the work that the engine reports shows but the tests only bound) are listed in EQUIVALENT
below with the reason; they are still built and run, and reported as equivalent when they
survive. The exit status is 1 when a mutant survives that is not in that list.
"""

import argparse
import queue
import re
import resource
import shutil
import subprocess
import sys
import threading
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FILES = ["roll/loop/RegionSum.cpp", "roll/loop/RegionSum.h", "roll/loop/RotationProduct.h",
         "roll/extended/WideInteger.h", "roll/loop/LoopRuns.cpp", "roll/loop/LoopRuns.h",
         "roll/loop/RollLoop.cpp"]
TEST = "tests/roll/tuvek_roll_tests"

# Written by hand: (file, text, replacement, what it breaks). The text must occur once.
HAND_WRITTEN = [
    # The roundings of a pass to 64 bits and to the double.
    ("roll/loop/RegionSum.cpp",
     "return tie && (rounded & 1) != 0 ? rounded - 1 : rounded;",
     "return rounded;",
     "the product's and the sum's rounding: ties up instead of to even"),
    ("roll/loop/RegionSum.cpp",
     "return tie && (rounded & 1) != 0 ? rounded - 1 : rounded;",
     "return tie ? rounded - 1 : rounded;",
     "the product's and the sum's rounding: ties down instead of to even"),
    ("roll/loop/RegionSum.h",
     "return {grid + Bit(product) + 1, false};",
     "return {grid + Bit(product), false};",
     "the tie window one short where both roundings meet"),
    ("roll/loop/RegionSum.h",
     "return {grid + grid / 2, true};",
     "return {grid + grid / 2, false};",
     "the lowered point of the sum's rounding forgotten"),
    # The walk in integers, its cap and the induction's hand-over after it.
    ("roll/loop/RegionSum.cpp",
     "} else if ((next & 1) != 0) {",
     "} else if ((next & 1) == 0) {",
     "the store's tie in the walk: to odd"),
    ("roll/loop/RegionSum.cpp",
     "if (lowered && x == 0) {\n                next -= 1;\n            } else ",
     "",
     "the walk's lowered pass: a tie instead"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint64_t walk = std::min<std::uint64_t>(passes, kDirectWalk);",
     "const std::uint64_t walk = passes;",
     "the walk in integers without its cap"),
    ("roll/loop/RegionSum.cpp",
     "constexpr std::uint64_t kDirectPasses = 1024;",
     "constexpr std::uint64_t kDirectPasses = 0;",
     "no walk in integers: every run by the induction"),
    ("roll/loop/RegionSum.cpp",
     "constexpr std::uint64_t kDirectWalk = 2 * kDirectPasses;",
     "constexpr std::uint64_t kDirectWalk = 2;",
     "the walk hands on to the induction after two passes"),
    ("roll/loop/RegionSum.cpp",
     "        // The binade's end is further off than it looked: the induction takes the rest.\n"
     "        y = FirstY(run);\n",
     "",
     "the induction after the walk starts from the walk's first pass"),
    ("roll/loop/RegionSum.cpp",
     "        work_.integerPasses += done;\n"
     "        run.product += static_cast<SWide>(done) * run.productStep;\n",
     "        work_.integerPasses += done;\n",
     "the walk's passes do not move the product on"),
    # The two-parity monoid: a pass, its composition and its closed-form powers.
    ("roll/loop/RegionSum.cpp",
     "run.firstTie = 0b10;",
     "run.firstTie = 0b01;",
     "the tie pass: a unit off when the sum's parity equals the base's"),
    ("roll/loop/RegionSum.cpp",
     "run.corrections = {1, 1};",
     "run.corrections = {1, 0};",
     "the lowered pass takes its unit off from an even base only"),
    ("roll/loop/RegionSum.cpp",
     "run.endParity = 0b01;",
     "run.endParity = 0b10;",
     "the lowered pass's parity: as a plain pass's"),
    ("roll/loop/RegionSum.cpp",
     "run.endParity = 0b10;",
     "run.endParity = 0b01;",
     "the plain pass's parity: as a lowered pass's"),
    ("roll/loop/RegionSum.cpp",
     "run.flipsBase = oddSlope;",
     "run.flipsBase = false;",
     "an odd slope no longer flips the base's parity"),
    ("roll/loop/RegionSum.cpp",
     "run.flipsBase = true;",
     "run.flipsBase = false;",
     "a wrap no longer flips the base's parity"),
    ("roll/loop/RegionSum.cpp",
     "pass * Wrap()",
     "Wrap() * pass",
     "the wrap before its pass"),
    ("roll/loop/RegionSum.cpp",
     "const int first = tie ? sum ^ ((firstTie >> base) & 1) : 0;",
     "const int first = tie ? sum ^ (firstTie & 1) : 0;",
     "a run's first tie read for an even base whatever the base"),
    ("roll/loop/RegionSum.cpp",
     "run.wrapsBefore = a.wrapsBefore + b.wrapsBefore + UWide{a.wraps} * b.passes;",
     "run.wrapsBefore = a.wrapsBefore + b.wrapsBefore;",
     "a product's wraps before each pass: the first part's wraps dropped"),
    ("roll/loop/RegionSum.cpp",
     "run.flipsBase = a.flipsBase != b.flipsBase;",
     "run.flipsBase = a.flipsBase;",
     "a product flips the base where its first part does"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint8_t bEnd = a.flipsBase ? Swapped(b.endParity) : b.endParity;",
     "const std::uint8_t bEnd = b.endParity;",
     "a product: the second part's end parity read for the base it had alone"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint8_t bFirst = a.flipsBase ? Swapped(b.firstTie) : b.firstTie;",
     "const std::uint8_t bFirst = b.firstTie;",
     "a product: the second part's first tie read for the base it had alone"),
    ("roll/loop/RegionSum.cpp",
     "const int flip = a.flipsBase ? 1 : 0;",
     "const int flip = 0;",
     "a product: the second part's corrections read for the base it had alone"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint8_t bFirstSeen = a.endParity ^ bFirst;",
     "const std::uint8_t bFirstSeen = bFirst;",
     "a product: the second part's first tie without the first part's end parity"),
    ("roll/loop/RegionSum.cpp",
     "run.endParity = b.tie ? bEnd : a.endParity ^ bEnd;",
     "run.endParity = bEnd;",
     "a product's end parity: the first part's forgotten before a part without a tie"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint8_t extra = a.tie && b.tie ? bFirstSeen : 0;",
     "const std::uint8_t extra = 0;",
     "a product: the second part's first tie never takes a unit off after the first's"),
    ("roll/loop/RegionSum.cpp",
     "b.corrections[1 ^ flip] + ((extra >> 1) & 1);",
     "b.corrections[1 ^ flip] + (extra & 1);",
     "a product: the extra unit for an odd base read as for an even one"),
    ("roll/loop/RegionSum.cpp",
     "return static_cast<std::uint8_t>(((bits & 1) << 1) | ((bits >> 1) & 1));",
     "return bits;",
     "the base's flip leaves the parities' bits in place"),
    ("roll/loop/RegionSum.cpp",
     "power.wrapsBefore = run.wrapsBefore * count + UWide{run.wraps} * run.passes * pairs;",
     "power.wrapsBefore = run.wrapsBefore * count;",
     "a power's wraps before each pass: the earlier copies' wraps dropped"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint8_t again = run.tie ? run.endParity ^ run.firstTie : 0;",
     "const std::uint8_t again = 0;",
     "a power: the first tie of a later copy never takes a unit off"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint8_t again = run.tie ? run.endParity ^ run.firstTie : 0;",
     "const std::uint8_t again = run.tie ? run.firstTie : 0;",
     "a power: the first tie of a later copy without the parity that the copy before leaves"),
    ("roll/loop/RegionSum.cpp",
     "((again >> base) & 1) * (count - 1);",
     "((again >> base) & 1) * count;",
     "a power: the first copy's first tie counted as a later one's"),
    ("roll/loop/RegionSum.cpp",
     "    if (!run.tie && (count & 1) == 0) {\n        power.endParity = 0;\n    }\n",
     "",
     "a power without a tie: the parity of one copy whatever the count"),
    ("roll/loop/RegionSum.cpp",
     "const PassRun pairs = SteadyPower(run * run, count / 2);",
     "const PassRun pairs = SteadyPower(run, count - (count & 1));",
     "a power of a run that flips the base taken as steady"),
    # The run's corrections and the parities at its start.
    ("roll/loop/RegionSum.cpp",
     "const int sumParity = static_cast<int>(run.units & 1);",
     "const int sumParity = 0;",
     "the induction takes the sum as even at the start"),
    ("roll/loop/RegionSum.cpp",
     "const int baseParity = static_cast<int>(base & 1);",
     "const int baseParity = 0;",
     "the induction takes the base as even at the start"),
    ("roll/loop/RegionSum.cpp",
     "const SWide base = forwards ? startLevel : -1 - startLevel;",
     "const SWide base = forwards ? startLevel : -startLevel;",
     "the falling product's base one unit off"),
    ("roll/loop/RegionSum.cpp",
     "sign * (slopeSum + static_cast<SWide>(taken.wrapsBefore)) -\n"
     "               static_cast<SWide>(taken.Corrections(baseParity, sumParity));",
     "sign * (slopeSum + static_cast<SWide>(taken.wrapsBefore));",
     "the corrections of the ties and the lowered passes dropped"),
    # The pass across the length's binades, in integers: its roundings and its refusals.
    ("roll/loop/RegionSum.cpp",
     "? RoundToEven(run.product, roundings.product) << roundings.product\n"
     "                              : run.product;",
     "? run.product : run.product;",
     "the crossing: the product not rounded to 64 bits"),
    ("roll/loop/RegionSum.cpp",
     "(grid > 0 ? RoundToEven(product, grid) : product);",
     "product;",
     "the crossing: the sum not rounded to 64 bits"),
    ("roll/loop/RegionSum.cpp",
     "const int drop = std::max(valueBits - 53, lowest);",
     "const int drop = valueBits - 53;",
     "the crossing: a subnormal store rounded to 53 bits"),
    ("roll/loop/RegionSum.cpp",
     "stored = static_cast<std::uint64_t>(RoundToEven(value, drop));",
     "stored = static_cast<std::uint64_t>(value >> drop);",
     "the crossing: the store truncated"),
    ("roll/loop/RegionSum.cpp",
     "    if (stored == kStoredEnd) {\n        stored >>= 1;\n        ++ulpExponent;\n    }\n",
     "",
     "the crossing: a store that rounds up to 2^53 units kept in its binade"),
    ("roll/loop/RegionSum.cpp",
     "if (!grows && stored == kStoredEnd / 2 && ulpExponent > -1074) {",
     "if (false) {",
     "the crossing: a falling sum that lands on a power of two kept in its own binade"),
    ("roll/loop/RegionSum.cpp",
     "    if (bits < 62) {\n        return false;  // more than two binades lower\n    }\n",
     "",
     "the crossing: landings more than two binades lower not refused"),
    ("roll/loop/RegionSum.cpp",
     "    if (store - onGrid > 72) {\n        return false;",
     "    if (false) {\n        return false;",
     "the crossing: sums that do not fit 128 bits not refused"),
    ("roll/loop/RegionSum.cpp",
     "    if (ulpExponent > kTopUlpExponent) {\n        return false;",
     "    if (false) {\n        return false;",
     "the crossing: stores beyond the largest double not refused"),
    ("roll/loop/RegionSum.cpp",
     "    if (next.store - next.sum < 2) {\n        return false;",
     "    if (false) {\n        return false;",
     "the crossing: a landing where the product's grid reaches the unit not refused"),
    ("roll/loop/RegionSum.cpp",
     "    run.roundings = next;\n    run.product += run.productStep;\n",
     "    run.roundings = next;\n",
     "the crossing does not move the product on"),
    # The diameter and the sum's start.
    ("roll/loop/LoopRuns.cpp",
     "return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;",
     "return rest >= half ? kept + 1 : kept;",
     "the thickness's rounding to 64 bits: ties up"),
    ("roll/loop/LoopRuns.cpp",
     "run.step = (nearest & 1) == 0 ? nearest : nearest - 1;",
     "run.step = nearest;",
     "the diameter's tie: the step always rounded up"),
    ("roll/loop/LoopRuns.cpp",
     "sum.units = kSignificandEnd;\n        --sumUlpExponent;",
     "",
     "a sum at a power of two that falls: kept in its own binade"),
    # The engine's steps: the course kept across crossings, the limit, the stuck phase.
    ("roll/loop/RollLoop.cpp",
     "        courseValid_ = true;\n        productPasses_ = 0;\n",
     "        courseValid_ = true;\n",
     "a new course keeps the product's passes of the old one"),
    ("roll/loop/RollLoop.cpp",
     "        if (run.passes == 0) {\n            courseValid_ = false;\n        }\n",
     "",
     "a course kept past its last pass"),
    ("roll/loop/RollLoop.cpp",
     "            // The sum's next pass lands where the runs do not follow it: walked as written.\n"
     "            courseValid_ = false;\n",
     "",
     "a course kept across a pass walked as written"),
    ("roll/loop/RollLoop.cpp",
     "        run.passes -= added;\n",
     "",
     "a course's passes not counted down"),
    ("roll/loop/RollLoop.cpp",
     "        productPasses_ -= added;\n",
     "",
     "the product's passes not counted down"),
    ("roll/loop/RollLoop.cpp",
     "std::min({run.passes, productPasses_, PassesLeft()});",
     "std::min({run.passes, productPasses_});",
     "a run beyond the passes asked for"),
    ("roll/loop/RollLoop.cpp",
     "std::min(static_cast<std::uint64_t>(turns) + passes, kSignificandEnd));",
     "static_cast<std::uint64_t>(turns) + passes);",
     "the turn count no longer stops at 2^53"),
    ("roll/loop/RollLoop.cpp",
     "if (once.units == sum.units) {\n            return End(LoopEnd::NeverEnds, outcome_.passes);\n        }",
     "",
     "the stuck phase: a pass that leaves the sum as it is no longer ends the loop"),
    ("roll/loop/RollLoop.cpp",
     "if (stuck && lengthSum == state.lengthSum) {",
     "if (false) {",
     "a pass as written that sticks and leaves the sum as it is: no longer the end"),
    ("roll/loop/RollLoop.cpp",
     "adder_.Add(sum, std::min(kForever, PassesLeft()));",
     "adder_.Add(sum, kForever);",
     "the stuck phase beyond the passes asked for"),
    # The rotation: the level loop, the tails, the descent into a copy, the search.
    ("roll/loop/RotationProduct.h",
     "static constexpr int kFewExcursions = 3;",
     "static constexpr int kFewExcursions = 0;",
     "every excursion through the level above"),
    ("roll/loop/RotationProduct.h",
     "x = step - 1 - returned;",
     "x = returned;",
     "the level above entered without the reflection"),
    ("roll/loop/RotationProduct.h",
     "tails[tailCount++] = {index, returned + used * step - excursions * modulus, left - used};",
     "tails[tailCount++] = {index, returned + used * step - excursions * modulus, left};",
     "a tail of all the visits left after the head"),
    ("roll/loop/RotationProduct.h",
     "    while (tailCount != 0) {\n        const Tail& tail = tails[--tailCount];\n",
     "    for (std::size_t t = 0; t < tailCount; ++t) {\n        const Tail& tail = tails[t];\n",
     "the tails in the order of the levels up instead of back down"),
    ("roll/loop/RotationProduct.h",
     "if (!AppendExcursion(tail.index, tail.x, tail.steps, product, taken, margin)) {\n"
     "            break;",
     "if (!AppendExcursion(tail.index, tail.x, tail.steps, product, taken, margin)) {\n"
     "            continue;",
     "the tails after one that does not fit still taken"),
    ("roll/loop/RotationProduct.h",
     "        piece = first + k;\n",
     "        piece = k;\n",
     "the descent into a copy: the piece counted from the excursion's first"),
    ("roll/loop/RotationProduct.h",
     "static_cast<std::uint64_t>(steps), product,\n                             taken, margin)) {\n"
     "                return taken;",
     "static_cast<std::uint64_t>(steps), product,\n                             taken, margin)) {\n"
     "                break;",
     "a power at the top level that does not fit: the tails still taken"),
    ("roll/loop/RotationProduct.h",
     "bisect = !bisect && 2 * (failing - fitting) > span;",
     "bisect = false;",
     "the search for the most copies by interpolation alone"),
    ("roll/loop/RotationProduct.h",
     "            fittingMargin = trialMargin;\n",
     "",
     "the search interpolates from the margin of no copies"),
    ("roll/loop/RotationProduct.h",
     "            fitting = middle;\n            fittingMargin = trialMargin;\n            product = trial;\n",
     "            fitting = middle;\n            fittingMargin = trialMargin;\n",
     "the search keeps the count of a trial that fits, not its product"),
    ("roll/loop/RotationProduct.h",
     "const Element trial = product * Power(element, middle - fitting);",
     "const Element trial = product * Power(element, middle);",
     "the search's trial counts the copies already taken again"),
    ("roll/loop/RotationProduct.h",
     "std::uint64_t failing = count;",
     "std::uint64_t failing = count - 1;",
     "the search takes the copy before the last as failing"),
    # The division that the levels use.
    ("roll/extended/WideInteger.h",
     "        while (numerator - product >= divisor) {\n            ++quotient;\n            product += divisor;\n        }\n",
     "",
     "the division's estimate never raised"),
]

# Mutants that no input can tell from the original, by key (file, the line's text without
# its indentation, the change's column in it, the change), with the reason.
ROUTE = "a choice between two exact ways to the same sums (the passes one by one in " \
    "integers or the induction, a level's excursions one by one or the level above): only the " \
    "cost differs"
SEARCH = "how the search for the most copies picks its trials: interpolation and bisection " \
    "find the same last copy that fits, at another cost"
CROSSING = "a pass that the sum's runs do not take, a crossing refused or the runs stopped " \
    "after one, is walked as written, exactly: only the cost differs"
NONZERO = "no product is 0: the diameter of a run or of the stuck phase is never 0"
# CrossBinade's bounds, whose proofs scripts/coverage.sh gives.
NEVER_FAR = "store - onGrid is at most 65 for a landing at most two binades lower"
DROP = "the store's drop in a crossing is 11 or more, never 0"
APART = "a crossing lands with the product's grid 9 bits or more below the new unit"
FAR_LANDINGS = "the landings more than two binades lower come out right as well: the " \
    "translation holds with store further above the grid still, the check of store - onGrid " \
    "refuses any whose terms would not fit 128 bits, and the check of the new grids any where " \
    "the product's grid reaches the new unit"
LEAST_CUT = "at is never 0 here: cuts[0] is 0, which no cut is below"
DIFFERENT_HIGH = "the high words differ here, and of two different words one is less than the " \
    "other exactly where it is less than or equal"
EQUIVALENT = {
    ("roll/loop/LoopRuns.cpp",
     "units[bits] = static_cast<std::uint64_t>((Bit(bits - 1) + kPiUnits - 1) / kPiUnits);",
     67, "- 1 dropped"):
    "kPiUnits, twice an odd number above 1, divides no power of two, so (a + m) / m and "
    "(a + m - 1) / m are both the ceiling of a / m for a = 2^(bits - 1)",
    ("roll/loop/LoopRuns.cpp", "if (!(inner > 0)) {", 13, "> to >="):
    "an inner diameter of 0 then scales to 0, whose ceiling is the same bound 0",
    ("roll/loop/LoopRuns.cpp", "if (!(inner < 0)) {", 13, "< to <="):
    "an inner diameter of 0 then scales to 0, whose floor is the same bound 0",
    ("roll/loop/LoopRuns.cpp",
     "return scaled >= kFar ? kUnbounded : static_cast<std::uint64_t>(std::ceil(scaled));",
     15, ">= to >"):
    "at exactly 2^62 the bound is 2^62 instead of kUnbounded: no units below 2^53 reach either",
    ("roll/loop/LoopRuns.cpp",
     "return scaled >= kFar ? std::uint64_t{1} << 62 : static_cast<std::uint64_t>(std::floor(scaled));",
     15, ">= to >"):
    "at exactly 2^62 the floor is 2^62, the same value",
    ("roll/loop/LoopRuns.cpp",
     "const std::uint64_t fine = toUnits + 11 >= 0 ? twice.units << (toUnits + 11)", 41,
     ">= to >"):
    "at a shift of 0 RoundUnits(units, 0) gives the units too: no rest, so no rounding",
    ("roll/loop/LoopRuns.cpp",
     "toUnits >= 0 ? twice.units << toUnits : twice.units >> std::min(-toUnits, 63);", 9,
     ">= to >"):
    "at a shift of 0 both sides give the units",
    ("roll/loop/LoopRuns.cpp",
     "toUnits >= 0 ? twice.units << toUnits : CeilingOf(twice.units, -toUnits);", 9, ">= to >"):
    "at a shift of 0 both sides give the units",
    ("roll/loop/LoopRuns.cpp", "if (run.units < low || run.units < bound) {", 34, "< to <="):
    "units at the bound leave no pass that stays (units - bound) / step = 0, so no run either way",
    ("roll/loop/LoopRuns.cpp", "if (run.units > high || run.units > bound) {", 35, "> to >="):
    "units at the bound leave no pass that stays (bound - units) / step = 0, so no run either way",
    ("roll/loop/RegionSum.cpp", "constexpr std::uint64_t kDirectPasses = 1024;", 1,
     "no walk in integers: every run by the induction"): ROUTE,
    ("roll/loop/RegionSum.cpp",
     "return run.product >= 0 ? (SWide{2} << run.binade) - 1 : (SWide{1} << run.binade) + 1;",
     20, ">= to >"): NONZERO,
    ("roll/loop/RegionSum.cpp",
     "const auto room = static_cast<UWide>(run.product >= 0 ? limit - units : units - limit);",
     50, ">= to >"): NONZERO,
    ("roll/loop/RegionSum.cpp",
     "done = run.product >= 0 ? WalkDirectly<true>(run, walk, window, y, limit)", 20,
     ">= to >"): NONZERO,
    ("roll/loop/RegionSum.cpp", "constexpr std::uint64_t kDirectWalk = 2 * kDirectPasses;", 1,
     "the walk hands on to the induction after two passes"): ROUTE,
    ("roll/loop/RegionSum.cpp", "if (passes <= kDirectPasses) {", 12, "<= to <"): ROUTE,
    ("roll/loop/RegionSum.cpp", "return rise * kDirectPasses > room;", 29, "> to >="): ROUTE,
    ("roll/loop/RegionSum.cpp", "if (done < walk || done == passes) {", 17, "|| to &&"):
    ROUTE + " (a walk that stopped before the binade's end hands on to the induction, which "
    "takes no pass either)",
    ("roll/loop/RegionSum.cpp", "if (g0 >= 0) {", 8, ">= to >"):
    "at g0 = 0 both ways add the product itself",
    ("roll/loop/RegionSum.cpp", "if (floorOnGrid <= 0) {", 17, "<= to <"):
    "a floor of 0 has no bits, which the next check refuses as well",
    ("roll/loop/RegionSum.cpp", "if (bits < 62) {", 10, "< to <="): CROSSING,
    ("roll/loop/RegionSum.cpp", "if (bits < 62) {", 4, "if (bits < 62) negated"):
    CROSSING + "; and " + FAR_LANDINGS,
    ("roll/loop/RegionSum.cpp", "if (store - onGrid > 72) {", 20, "> to >="): NEVER_FAR,
    ("roll/loop/RegionSum.cpp", "if (store - onGrid > 72) {", 4, "if (store - onGrid > 72) negated"):
    CROSSING + " (every crossing refused, as " + NEVER_FAR + ")",
    ("roll/loop/RegionSum.cpp", "if (drop > 0) {", 10, "> to >="): DROP,
    ("roll/loop/RegionSum.cpp", "if (ulpExponent > kTopUlpExponent) {", 17, "> to >="): CROSSING,
    ("roll/loop/RegionSum.cpp", "if (next.store - next.sum < 2) {", 27, "< to <="): APART,
    ("roll/loop/RegionSum.cpp", "if (next.store - next.sum < 2) {", 4,
     "if (next.store - next.sum < 2) negated"):
    CROSSING + " (every crossing refused, as " + APART + ")",
    ("roll/loop/RegionSum.cpp", "if (done == passes) {", 10, "== to !="): CROSSING,
    ("roll/loop/RegionSum.cpp", "if (done == passes) {", 4, "if (done == passes) negated"):
    CROSSING + " (and where no pass is left, the next turn adds none and stops)",
    ("roll/loop/RegionSum.cpp", "if (run.roundings.store >= kInertStore) {", 25, ">= to >"):
    "at a store of exactly 2^112 the general path, which the widths still allow, also adds "
    "nothing (claim 20)",
    ("roll/loop/RegionSum.cpp",
     "if (!grows && stored == kStoredEnd / 2 && ulpExponent > -1074) {", 1,
     "the crossing: a falling sum that lands on a power of two kept in its own binade"):
    "the sum at 2^52 units has then no pass in its own binade's grids, and the next crossing "
    "rounds the exact sum from there as well (claim 22 needs no more than units in the "
    "binade): " + CROSSING,
    ("roll/loop/RegionSum.cpp", "if (bits < 62) {", -3,
     "the crossing: landings more than two binades lower not refused"): FAR_LANDINGS,
    ("roll/loop/RegionSum.cpp", "if (store - onGrid > 72) {", -3,
     "the crossing: sums that do not fit 128 bits not refused"): NEVER_FAR,
    ("roll/loop/RegionSum.cpp", "if (next.store - next.sum < 2) {", -3,
     "the crossing: a landing where the product's grid reaches the unit not refused"): APART,
    ("roll/loop/RegionSum.h",
     "return {productDrop, productDrop > sumGrid ? productDrop : sumGrid, store};", 34,
     "> to >="): "at equality both choices are the same grid",
    ("roll/loop/RegionSum.cpp", "if (count <= 2) {", 11, "<= to <"):
    "two copies by the closed form instead of run * run: the same element",
    ("roll/loop/RegionSum.cpp", "if (store < 60) {", 11, "< to <="):
    "a product of 53-bit units and the 53-bit significand of 3.14159 is below 2^106, so Y "
    "is below 2^108 and never reaches 2^(60 + 54)",
    ("roll/loop/RegionSum.cpp", "if (y >= far || y <= -far) {", 14, "|| to &&"):
    "the early return for a first pass of 2^54 units or more is a shortcut: such a pass is "
    "walked in integers (its rise x 1024 exceeds any room in the binade), which stops before it "
    "too; its level, below 2^63 because SumRunOf keeps the product's grid two bits below the "
    "store, fits the walk's 64-bit integers",
    ("roll/loop/RegionSum.cpp", "if (y >= far || y <= -far) {", 7, ">= to >"):
    "at exactly 2^(store + 54) the walk in integers stops before the first pass too (see || to &&)",
    ("roll/loop/RegionSum.cpp", "if (y >= far || y <= -far) {", 19, "<= to <"):
    "at exactly -2^(store + 54) the walk in integers stops before the first pass too (see || to &&)",
    ("roll/loop/RegionSum.cpp", "const bool grows = run.product >= 0;", 32, ">= to >"):
    NONZERO,
    ("roll/loop/RegionSum.cpp", "const auto rise = static_cast<UWide>(level < 0 ? -level : level);",
     44, "< to <="): "-0 is 0",
    ("roll/loop/RegionSum.cpp", "const bool forwards = run.productStep >= 0;", 39, ">= to >"):
    "a step of 0 taken backwards: the reflected rotation of a fixed point is exact too",
    ("roll/loop/RegionSum.cpp", "if (low < wrapFrom) {", 9, "< to <="):
    "adds a piece of no width, at the start of the wrapped piece after it: never visited",
    ("roll/loop/RegionSum.cpp", "if (wrapFrom < high) {", 14, "< to <="):
    "adds a piece of no width, at the start of the next span's piece: never visited",
    ("roll/loop/LoopRuns.cpp", "if (ulpExponent >= -1022) {", 17, ">= to >"):
    "at -1022 the scale in two steps multiplies by 2^1022 and by 2^0: the same product, "
    "rounded once",
    ("roll/loop/RollLoop.cpp", "if (added < passes) {", 11, "< to <="): CROSSING,
    ("roll/loop/RollLoop.cpp", "if (turns < 0x1p53) {", 11, "< to <="):
    "at 2^53 turns the count is clamped to 2^53 again",
    ("roll/loop/RollLoop.cpp", "if (state.diameter < inner_ || PassesLeft() == 0) {", 20, "< to <="):
    "a stuck diameter at the core itself: its pass as written sticks and goes on as the stuck "
    "phase would, so only the route differs",
    ("roll/loop/RollLoop.cpp", "if (once.units == sum.units) {", 1,
     "the stuck phase: a pass that leaves the sum as it is no longer ends the loop"):
    "the second pass then leaves the sum as it is too, and the pass as written that follows "
    "ends the loop after the same passes (its stuck pass that leaves the sum is tested)",
    ("roll/loop/RotationProduct.h", "while (at > 0 && cuts[at - 1] > cut) {", 11, "> to >="):
    LEAST_CUT,
    ("roll/loop/RotationProduct.h", "if (at > 0 && cuts[at - 1] == cut) {", 8, "> to >="):
    LEAST_CUT,
    ("roll/loop/RotationProduct.h", "for (int move = sorted; move > at; --move) {", 30, "> to >="):
    "one more move, of cuts[at - 1] into cuts[at], which the cut then overwrites",
    ("roll/loop/RotationProduct.h", "if (excursions <= kFewExcursions) {", 16, "<= to <"): ROUTE,
    ("roll/loop/RotationProduct.h", "for (; k < pieces; ++k) {", 10, "< to <="):
    "the loop always stops at a piece that does not fit before k reaches pieces: the copy that "
    "did not fit is the product of its excursion's pieces",
    ("roll/loop/RotationProduct.h", "fittingMargin = trialMargin;", -11,
     "the search interpolates from the margin of no copies"):
    SEARCH + " (every trial still lies strictly between the two counts)",
    # The two-word form.
    ("roll/extended/WideInteger.h",
     "return isSigned ? static_cast<std::int64_t>(a.high) < static_cast<std::int64_t>(b.high)",
     53, "< to <="): DIFFERENT_HIGH,
    ("roll/extended/WideInteger.h", ": a.high < b.high;", 10, "< to <="): DIFFERENT_HIGH,
    ("roll/extended/WideInteger.h",
     "while (quotient >= kBase || quotient * divisorLow > ((estimateRemainder << 32) | digit)) {",
     17, ">= to >"):
    "wherever the digit's estimate is 2^32, its remainder is high - 2^32 x divisorHigh, below "
    "divisorLow as high is below the divisor, so the product test that follows holds as well",
    ("roll/extended/WideInteger.h",
     ": value_(value < 0 ? words::Negate(words::FromDouble(-value)) : words::FromDouble(value)) {}",
     16, "< to <="): "a double of 0 or -0 converts to 0 either way, and 0 negated is 0",
    # The division that the levels use.
    ("roll/extended/WideInteger.h", "for (std::uint64_t quotient = 1; quotient < 4; ++quotient) {", 43,
     "< to <="): "a quotient of 4 found by subtraction too: the same quotient",
    ("roll/extended/WideInteger.h", "rest -= divisor;", 6, "-= to +="):
    "the quotients 2 and 3 then go to the estimate, which finds them too: its corrections "
    "make any estimate exact",
    ("roll/extended/WideInteger.h", "if (estimate < 0x1p40) {", 14, "< to <="):
    "an estimate of exactly 2^40 is corrected to the exact quotient as well",
    ("roll/extended/WideInteger.h", "while (product > numerator) {", 16, "> to >="):
    "a product equal to the numerator is taken one divisor down and then back up",
    ("roll/loop/RotationProduct.h", "static constexpr int kFewExcursions = 3;", 1,
     "every excursion through the level above"): ROUTE,
    ("roll/loop/RotationProduct.h", "if (steps <= toTurn) {", 11, "<= to <"):
    "steps that end at the turn: the excursion, then nothing left (no excursion completed, "
    "none of the rest)",
    ("roll/loop/RotationProduct.h",
     "for (int p = first; p < level.count && done < steps; ++p) {", 23, "< to <="):
    "the last piece takes every step left, so the loop ends on done == steps first",
    ("roll/loop/RotationProduct.h",
     "for (int p = first; p < level.count && done < steps; ++p) {", 37, "&& to ||"):
    "the pieces after the steps run out get counts of 0, which every caller skips",
    ("roll/loop/RotationProduct.h",
     "for (int p = first; p < level.count && done < steps; ++p) {", 45, "< to <="):
    "the pieces after the steps run out get counts of 0, which every caller skips",
    ("roll/loop/RotationProduct.h",
     "const internal::UWide high = c + 1 < cutCount ? cuts[c + 1] : below.step;", 36,
     "< to <="):
    "only the first piece's start changes (to step - cuts[cutCount]); no piece is looked up "
    "by it, and its residue as a cut of the next level only splits a piece into two whose "
    "excursions are the same",
    ("roll/loop/RotationProduct.h",
     "const internal::UWide high = c + 1 < cutCount ? cuts[c + 1] : below.step;", 31,
     "+ 1 dropped"):
    "the same as c + 1 <= cutCount here: only the first piece's start changes",
    ("roll/loop/RotationProduct.h", "for (int p = 0; p < level.count; ++p) {", 19, "< to <="):
    "also divides the start of the slot after the last piece, which nothing reads (a level "
    "with every slot in use would stop at the array's end)",
    # in BuildAbove and in AppendExcursion
    ("roll/loop/RotationProduct.h", "for (int k = 0; k < pieces; ++k) {", 19, "< to <="):
    "the count after the last piece is 0 (the counts start at 0), which adds nothing",
    ("roll/loop/RotationProduct.h", "if (!bisect) {", 4, "if (!bisect) negated"): SEARCH,
    ("roll/loop/RotationProduct.h",
     "middle = fitting + std::clamp<std::uint64_t>(ahead, 1, span - 1);", 60, "- 1 dropped"):
    SEARCH + " (a trial at the failing copy fails again and the next trial bisects)",
    ("roll/loop/RotationProduct.h", "bisect = !bisect && 2 * (failing - fitting) > span;", 18,
     "&& to ||"): SEARCH,
    ("roll/loop/RotationProduct.h", "bisect = !bisect && 2 * (failing - fitting) > span;", 45,
     "> to >="): SEARCH,
    ("roll/loop/RotationProduct.h", "bisect = !bisect && 2 * (failing - fitting) > span;", 1,
     "the search for the most copies by interpolation alone"): SEARCH,
    ("roll/loop/RotationProduct.h",
     "const internal::UWide steps = below.turns + (origin < below.rest ? 1 : 0);", 53,
     "< to <="):
    "the excursion into the copy that did not fit stops inside that copy, before the step "
    "more",
}


@dataclass
class Mutant:
    file: str
    line: int
    start: int  # offset of the change in the file's text
    end: int
    replacement: str
    what: str  # the change, for the report
    column: int
    key: tuple  # (file, the line's text, its column, the change): stable while the line is

    @property
    def name(self):
        return f"{Path(self.file).name}:{self.line}:{self.column}: {self.what}"


def code_mask(text):
    """The text with comments and literals blanked, so that mutants only touch code."""
    out = list(text)
    i = 0
    n = len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif text[i] in "\"'":
            quote = text[i]
            j = i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == "\\" else 1
            for k in range(i + 1, min(j, n)):
                out[k] = " "
            i = j + 1
        elif text[i] == "#" and (i == 0 or text[i - 1] == "\n"):
            j = text.find("\n", i)
            j = n if j < 0 else j
            for k in range(i, j):
                out[k] = " "
            i = j
        else:
            i += 1
    return "".join(out)


def matching_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced parentheses")


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def line_text(text, offset):
    begin = text.rfind("\n", 0, offset) + 1
    end = text.find("\n", offset)
    return text[begin:end if end >= 0 else len(text)].strip()


FLIPS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "==",
         "&&": "||", "||": "&&", "+=": "-=", "-=": "+="}


def generate(file, text):
    code = code_mask(text)
    mutants = []
    # The asserts, which the optimised build leaves out, are not mutated.
    asserts = [(m.start(), matching_paren(code, m.end() - 1))
               for m in re.finditer(r"\bassert\(", code)]

    def add(start, end, replacement, what):
        if any(low <= start <= high for low, high in asserts):
            return
        column = start - text.rfind("\n", 0, start)
        indent = len(text[start - column + 1:]) - len(text[start - column + 1:].lstrip(" "))
        key = (file, line_text(text, start), column - indent, what)
        mutants.append(Mutant(file, line_of(text, start), start, end, replacement, what, column,
                              key))

    # Operators written with a space on either side, as clang-format writes binary ones;
    # template brackets and shifts have none.
    for m in re.finditer(r"(?<= )(<=|>=|==|!=|<|>|&&|\|\||\+=|-=)(?= )", code):
        op = m.group(1)
        add(m.start(), m.end(), FLIPS[op], f"{op} to {FLIPS[op]}")
    for m in re.finditer(r"\b(if|while) \(", code):
        open_at = m.end() - 1
        close = matching_paren(code, open_at)
        condition = text[open_at + 1:close]
        add(open_at, close + 1, f"(!({condition}))", f"{m.group(1)} ({' '.join(condition.split())}) negated")
    # A choice a ? b : c on a flag or a call alone: the flag negated (the choices on a
    # comparison are the comparison's flips above).
    for m in re.finditer(r"(?:(?<=\()|(?<=[^<>=!]= )|(?<=return )|(?<=, ))(!?)([A-Za-z_][\w.]*(?:\(\))?) \? ",
                         code):
        negated = m.group(2) if m.group(1) else "!" + m.group(2)
        add(m.start(), m.end() - 3, negated, f"the choice on {m.group(1)}{m.group(2)} negated")
    # An off-by-one: a + 1 or - 1 dropped (not the 1 of a shift, 1 << n, nor a bit mask).
    for m in re.finditer(r" ([+-]) 1\b(?![.'xX])", code):
        add(m.start(), m.end(), "", f"{m.group(1)} 1 dropped")
    # A correction term: + (condition ? 1 : 0) dropped.
    for m in re.finditer(r" [+-] \(", code):
        close = matching_paren(code, m.end() - 1)
        inner = code[m.end():close]
        if re.search(r"\? 1 : 0$", inner):
            add(m.start(), close + 1, "", f"the term {text[m.start() + 1:close + 1]} dropped")
    for hand_file, old, new, what in HAND_WRITTEN:
        if hand_file != file:
            continue
        at = text.find(old)
        if at < 0 or text.find(old, at + 1) >= 0:
            raise SystemExit(f"{file}: the text of the hand-written mutant \"{what}\" occurs "
                             f"{text.count(old)} times, not once: {old!r}")
        add(at, at + len(old), new, what)
    return mutants


def all_mutants():
    mutants = []
    for file in FILES:
        mutants += generate(file, (ROOT / file).read_text())
    # An equivalent mutant whose line has changed no longer says anything: its reason has to
    # be checked against the new line.
    keys = {m.key for m in mutants}
    stale = [key for key in EQUIVALENT if key not in keys]
    if stale:
        raise SystemExit("equivalent mutants that are no longer made (line, column, change):\n"
                         + "\n".join(f"  {key!r}" for key in stale))
    return mutants


def limit_memory():
    # A mutant that builds the levels of the induction without end stops at 4 GiB.
    resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))


def run(command, cwd, timeout=None, limited=False):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, timeout=timeout, preexec_fn=limit_memory if limited else None,
                          errors="replace")


class Worker:
    def __init__(self, index, build_jobs):
        self.home = ROOT / "build" / "mutation" / f"worker-{index}"
        self.source = self.home / "source"
        self.binary = self.home / "binary"
        self.build_jobs = build_jobs

    def prepare(self):
        """A copy of the working tree and a build of the tests in it."""
        listed = run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                     ROOT).stdout.split("\0")
        for name in filter(None, listed):
            origin = ROOT / name
            if not origin.is_file():
                continue
            target = self.source / name
            if target.exists() and target.read_bytes() == origin.read_bytes():
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(origin, target)  # a new time, so that ninja rebuilds
        # (again each time: cmake keeps what has not changed)
        configured = run(["cmake", "-S", str(self.source), "-B", str(self.binary), "-G", "Ninja",
                          "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTUVEK_BUILD_GUI=OFF",
                          # An index past an array's end, or a shift by a negative count or
                          # by the width or more, stops the tests.
                          "-DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS -fsanitize=shift-exponent "
                          "-fno-sanitize-recover=shift-exponent",
                          "-DTUVEK_BUILD_BENCH=OFF", "-DTUVEK_BUILD_TOOLS=OFF"], ROOT)
        if configured.returncode != 0:
            raise SystemExit(f"configure failed:\n{configured.stdout}")
        built = self.build()
        if built.returncode != 0:
            raise SystemExit(f"the unchanged tests do not build:\n{built.stdout}")

    def build(self):
        return run(["ninja", "-C", str(self.binary), f"-j{self.build_jobs}", TEST], ROOT)

    def test(self, timeout):
        """None when every test passes, else the first failure (or the timeout)."""
        try:
            result = run([str(self.binary / TEST), "--gtest_fail_fast", "--gtest_brief=1"],
                         self.binary, timeout, limited=True)
        except subprocess.TimeoutExpired:
            return f"timeout after {timeout:.0f} s"
        if result.returncode == 0:
            return None
        failed = re.search(r"^\[  FAILED  \] (\S+)", result.stdout, re.M)
        return failed.group(1) if failed else f"exit status {result.returncode}"

    def check(self, mutant, timeout):
        path = self.source / mutant.file
        original = path.read_text()
        try:
            path.write_text(original[:mutant.start] + mutant.replacement + original[mutant.end:])
            built = self.build()
            if built.returncode != 0:
                return "no build", ""
            failure = self.test(timeout)
            return ("killed", failure) if failure else ("survived", "")
        finally:
            path.write_text(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, default=3, help="workers, each with its own build")
    parser.add_argument("--build-jobs", type=int, default=2, help="ninja jobs per worker")
    parser.add_argument("--only", action="append", default=[],
                        help="only the mutants whose name contains this (repeatable)")
    parser.add_argument("--list", action="store_true", help="list the mutants and stop")
    args = parser.parse_args()

    mutants = [m for m in all_mutants() if not args.only or any(o in m.name for o in args.only)]
    if args.list:
        for m in mutants:
            print(m.name)
        print(f"{len(mutants)} mutants")
        return 0
    began = time.monotonic()
    workers = [Worker(i, args.build_jobs) for i in range(max(1, args.jobs))]
    threads = [threading.Thread(target=w.prepare) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    # The unchanged tests must pass; their time sets the timeout.
    started = time.monotonic()
    failure = workers[0].test(None)
    if failure:
        raise SystemExit(f"the unchanged tests fail: {failure}")
    timeout = 3 * (time.monotonic() - started) + 15
    print(f"{len(mutants)} mutants, {len(workers)} workers, a test run's timeout {timeout:.0f} s",
          flush=True)

    todo = queue.Queue()
    for m in mutants:
        todo.put(m)
    results = []
    lock = threading.Lock()

    def serve(worker):
        while True:
            try:
                m = todo.get_nowait()
            except queue.Empty:
                return
            status, detail = worker.check(m, timeout)
            if status == "survived" and m.key in EQUIVALENT:
                status, detail = "equivalent", EQUIVALENT[m.key]
            with lock:
                results.append((m, status, detail))
                print(f"[{len(results)}/{len(mutants)}] {status:<10} {m.name}"
                      + (f"  ({detail})" if detail else ""), flush=True)

    threads = [threading.Thread(target=serve, args=(w,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    counts = {}
    for _, status, _ in results:
        counts[status] = counts.get(status, 0) + 1
    print("\nsurvivors:")
    for m, status, detail in sorted(results, key=lambda r: (r[0].file, r[0].line)):
        if status in ("survived", "equivalent"):
            print(f"  {status:<10} {m.name}" + (f": {detail}" if detail else ""))
            if status == "survived":
                print(f"             key {m.key!r}")
    minutes = (time.monotonic() - began) / 60
    print(f"\n{len(results)} mutants: " + ", ".join(f"{counts[s]} {s}" for s in sorted(counts))
          + f"; {minutes:.1f} minutes")
    return 1 if counts.get("survived", 0) else 0


if __name__ == "__main__":
    sys.exit(main())
