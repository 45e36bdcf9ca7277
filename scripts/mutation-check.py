#!/usr/bin/env python3
"""Mutation check of the loop engine: does a test fail when one of its branches is broken?

Usage (from anywhere; with five workers it takes about twenty minutes, so it is run by hand
and is no part of scripts/test.sh; it needs what scripts/deps.sh installs, and python3):

    scripts/mutation-check.py                 every mutant, 3 workers of 2 build jobs each
    scripts/mutation-check.py --jobs 5 --build-jobs 1    five workers of one job each
    scripts/mutation-check.py --list          the mutants, without building anything
    scripts/mutation-check.py --only RegionSum.cpp:120   the mutants whose name has this
                                              (repeatable; a name is file:line:column: change)

The mutants are made systematically from the engine's sources (roll/loop/RegionSum.cpp,
roll/loop/RotationProduct.h, roll/loop/LoopRuns.cpp, roll/loop/RollLoop.cpp): every comparison flipped
(< to <=, > to >=, == to !=, and back), every && to || and back, every condition of an if
or a while negated, every choice c ? a : b on a flag or a call negated, every + 1 and - 1
dropped (an off-by-one in a count), every correction term of the form + (c ? 1 : 0)
dropped, every += to -= and back; and a few
written by hand, the tie decisions among them (ties to even made ties up or down, a parity
test inverted). Each worker copies the working tree (tracked and new files, not the build)
to build/mutation/worker-N/source, builds tuvek_roll_tests there once with ninja (optimised,
with libstdc++'s assertions, so that an index past an array's end stops the tests rather
than pass unseen), and then, one mutant at a time, writes the mutant into its copy,
rebuilds (ninja recompiles only what changed), runs tuvek_roll_tests with --gtest_fail_fast
under a timeout (three times the unchanged run, and 15 s), and restores the file, also when
anything goes wrong. The working tree itself is never written.

A mutant is killed when the build passes and a test fails, crashes or outlasts the timeout
(a hang); it survives when every test passes. A mutant that does not compile is
reported apart and counted with neither. Mutants known to be equivalent (no input can tell
them from the original) are listed in EQUIVALENT below with the reason; they are still
built and run, and reported as equivalent when they survive. The exit status is 1 when a
mutant survives that is not in that list.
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
FILES = ["roll/loop/RegionSum.cpp", "roll/loop/RotationProduct.h", "roll/loop/LoopRuns.cpp", "roll/loop/RollLoop.cpp"]
TEST = "tests/roll/tuvek_roll_tests"

# Written by hand: (file, text, replacement, what it breaks). The text must occur once.
HAND_WRITTEN = [
    ("roll/loop/RegionSum.cpp",
     "return tie && (rounded & 1) != 0 ? rounded - 1 : rounded;",
     "return rounded;",
     "the product's and the sum's rounding: ties up instead of to even"),
    ("roll/loop/RegionSum.cpp",
     "return tie && (rounded & 1) != 0 ? rounded - 1 : rounded;",
     "return tie ? rounded - 1 : rounded;",
     "the product's and the sum's rounding: ties down instead of to even"),
    ("roll/loop/RegionSum.cpp",
     "} else if ((next & 1) != 0) {",
     "} else if ((next & 1) == 0) {",
     "the store's tie in the direct walk: to odd"),
    ("roll/loop/RegionSum.cpp",
     "lowering + static_cast<std::uint64_t>(sumParity ^ roundedParity);",
     "lowering + static_cast<std::uint64_t>(1 ^ sumParity ^ roundedParity);",
     "the store's tie in the induction: to odd"),
    ("roll/loop/RegionSum.cpp",
     "lowering + static_cast<std::uint64_t>(sumParity ^ roundedParity);",
     "lowering;",
     "the store's tie in the induction: ties up"),
    ("roll/loop/RegionSum.cpp",
     "parities |= static_cast<std::uint8_t>((sumParity ^ roundedParity) << start);",
     "parities |= static_cast<std::uint8_t>((sumParity ^ roundedParity ^ 1) << start);",
     "the sum's parity after a pass without a tie, inverted"),
    ("roll/loop/RegionSum.cpp",
     "const int roundedParity = (start & 1) ^ (lowered ? 1 : 0);",
     "const int roundedParity = start & 1;",
     "the lowered pass's parity forgotten"),
    ("roll/loop/RegionSum.cpp",
     "std::uint8_t parities = oddSlope ? 0x10 : 0;",
     "std::uint8_t parities = 0;",
     "an odd slope no longer flips the base's parity"),
    ("roll/loop/RegionSum.cpp",
     "run.parities |= 0x10;",
     "run.parities |= 0;",
     "a wrap no longer flips the base's parity"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint64_t each = corrections[parity];  // = corrections[parity ^ 1]",
     "const std::uint64_t each = corrections[0];",
     "a power's corrections from the even sum alone"),
    ("roll/loop/RegionSum.cpp",
     "return first + (count - 1) * corrections[parity];",
     "return count * corrections[parity];",
     "a power's corrections from the parity after the first copy"),
    ("roll/loop/RegionSum.cpp",
     "return {grid + Bit(product) + 1, false};",
     "return {grid + Bit(product), false};",
     "the tie window one short where both roundings meet"),
    ("roll/loop/RegionSum.cpp",
     "return {grid + grid / 2, true};",
     "return {grid + grid / 2, false};",
     "the lowered point of the sum's rounding forgotten"),
    ("roll/loop/RegionSum.cpp",
     "return count * base + sign * (slopeSum + static_cast<SWide>(taken.wrapsBefore)) -\n"
     "               static_cast<SWide>(taken.corrections[startState]);",
     "return count * base + sign * (slopeSum + static_cast<SWide>(taken.wrapsBefore));",
     "the corrections of the ties and the lowered passes dropped"),
    ("roll/loop/RegionSum.cpp",
     "power.wrapsBefore = run.wrapsBefore * count + UWide{run.wraps} * run.passes * pairs;",
     "power.wrapsBefore = run.wrapsBefore * count;",
     "a power's wraps before each pass: the later copies' own wraps dropped"),
    ("roll/loop/RegionSum.cpp",
     "run.wrapsBefore = a.wrapsBefore + b.wrapsBefore + UWide{a.wraps} * b.passes;",
     "run.wrapsBefore = a.wrapsBefore + b.wrapsBefore;",
     "a product's wraps before each pass: the first part's wraps dropped"),
    ("roll/loop/RegionSum.cpp",
     "constexpr std::uint64_t kDirectPasses = 256;",
     "constexpr std::uint64_t kDirectPasses = 0;",
     "no direct walk: every run by the induction"),
    ("roll/loop/RegionSum.cpp",
     "const std::uint64_t walk = std::min<std::uint64_t>(passes, 2 * kDirectPasses);",
     "const std::uint64_t walk = std::min<std::uint64_t>(passes, 2);",
     "the direct walk hands on after two passes"),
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
    ("roll/loop/RotationProduct.h",
     "static constexpr int kFewExcursions = 3;",
     "static constexpr int kFewExcursions = 0;",
     "every excursion through the level above"),
    ("roll/loop/RotationProduct.h",
     "bisect = !bisect && 2 * (failing - fitting) > span;",
     "bisect = false;",
     "the budget's search by interpolation alone"),
]

# Mutants that no input can tell from the original, by key (file, the line's text without
# its indentation, the change's column in it, the change), with the reason.
ROUTE = "a choice between two exact ways to the same sums (the passes one by one or the " \
    "induction, a level's excursions one by one or the level above): only the cost differs"
SEARCH = "how the budget's search picks its trials: interpolation and bisection find the same " \
    "last copy that fits, at another cost"
EQUIVALENT = {
    ("roll/loop/LoopRuns.cpp",
     "units[bits] = static_cast<std::uint64_t>((Bit(bits - 1) + kPiUnits - 1) / kPiUnits);",
     67, "- 1 dropped"):
    "2^(bits - 1) is never a multiple of the odd kPiUnits, so (a + m) / m and (a + m - 1) / m "
    "are both its ceiling",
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
    ("roll/loop/RegionSum.cpp", "constexpr std::uint64_t kDirectPasses = 256;", 1,
     "no direct walk: every run by the induction"): ROUTE,
    ("roll/loop/RegionSum.cpp", "if (passes <= kDirectPasses || rise * kDirectPasses > room) {", 12,
     "<= to <"): ROUTE,
    ("roll/loop/RegionSum.cpp", "if (passes <= kDirectPasses || rise * kDirectPasses > room) {", 53,
     "> to >="): ROUTE,
    ("roll/loop/RegionSum.cpp", "if (passes <= kDirectPasses || rise * kDirectPasses > room) {", 29,
     "|| to &&"): ROUTE,
    ("roll/loop/RegionSum.cpp",
     "const auto room = static_cast<UWide>(grows ? limit - units0 : units0 - limit);", 38,
     "the choice on grows negated"): ROUTE,
    ("roll/loop/RegionSum.cpp",
     "const std::uint64_t each = corrections[parity];  // = corrections[parity ^ 1]", 1,
     "a power's corrections from the even sum alone"):
    "a map that is the identity or the swap comes from a word without a tie of the store, "
    "whose corrections do not depend on the sum's parity (claim 11): both entries are equal",
    ("roll/loop/RegionSum.cpp", "if (count <= 2) {", 11, "<= to <"):
    "two copies by the closed form instead of run * run: the same element",
    ("roll/loop/RegionSum.cpp", "if (roundings.store >= 112) {", 21, ">= to >"):
    "at a store of exactly 2^112 the general path, which the widths still allow, also adds "
    "nothing (claim 20)",
    ("roll/loop/RegionSum.cpp", "if (store < 60) {", 11, "< to <="):
    "a product of 53-bit units and the 53-bit significand of 3.14159 is below 2^106, so Y "
    "is below 2^108 and never reaches 2^(60 + 54)",
    ("roll/loop/RegionSum.cpp", "if (y >= far || y <= -far) {", 14, "|| to &&"):
    "the early return for a first pass of 2^54 units or more is a shortcut: such a pass is "
    "walked directly (its rise x 256 exceeds any room in the binade), which stops before it "
    "too; its level, below 2^63 because SumRunOf keeps the product's grid two bits below the "
    "store, fits the walk's 64-bit integers",
    ("roll/loop/RegionSum.cpp", "if (y >= far || y <= -far) {", 7, ">= to >"):
    "at exactly 2^(store + 54) the direct walk stops before the first pass too (see || to &&)",
    ("roll/loop/RegionSum.cpp", "if (y >= far || y <= -far) {", 19, "<= to <"):
    "at exactly -2^(store + 54) the direct walk stops before the first pass too (see || to &&)",
    ("roll/loop/RegionSum.cpp", "const bool grows = run.product >= 0;", 32, ">= to >"):
    "no product is 0: the diameter of a run or of the stuck phase is never 0",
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
    ("roll/loop/RollLoop.cpp", "if (shortPasses_ >= kShortRun) {", 18, ">= to >"):
    "one more pass near the sum's binade edge walked as written: only the cost differs",
    ("roll/loop/RollLoop.cpp", "if (shortPasses_ >= kShortRun) {", 4,
     "if (shortPasses_ >= kShortRun) negated"):
    "the passes near the sum's binade edge then go to the runs, which stop at the edge and "
    "walk the pass that crosses it: only the cost differs",
    ("roll/loop/RollLoop.cpp", "sumAtEdge_ = added < passes;", 20, "< to <="):
    "a run that ended where it was asked to is followed by one pass as written: only the "
    "cost differs",
    ("roll/loop/RollLoop.cpp", "if (turns < 0x1p53) {", 11, "< to <="):
    "at 2^53 turns the count is clamped to 2^53 again",
    ("roll/loop/RollLoop.cpp", "if (state.diameter < inner_ || PassesLeft() == 0) {", 20, "< to <="):
    "a stuck diameter at the core itself: its pass as written sticks and goes on as the stuck "
    "phase would, so only the route differs",
    ("roll/loop/RollLoop.cpp", "if (once.units == sum.units) {", 1,
     "the stuck phase: a pass that leaves the sum as it is no longer ends the loop"):
    "the second pass then leaves the sum as it is too, and the pass as written that follows "
    "ends the loop after the same passes (its stuck pass that leaves the sum is tested)",
    ("roll/loop/RotationProduct.h", "static constexpr int kFewExcursions = 3;", 1,
     "every excursion through the level above"): ROUTE,
    ("roll/loop/RotationProduct.h", "if (excursions != 0 && excursions <= kFewExcursions) {", 16,
     "!= to =="): ROUTE,
    ("roll/loop/RotationProduct.h", "if (excursions != 0 && excursions <= kFewExcursions) {", 35,
     "<= to <"): ROUTE,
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
     "the budget's search by interpolation alone"): SEARCH,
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

    def add(start, end, replacement, what):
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
            raise SystemExit(f"{file}: the hand-written mutant's text is not there once: {old!r}")
        add(at, at + len(old), new, what)
    return mutants


def all_mutants():
    mutants = []
    for file in FILES:
        mutants += generate(file, (ROOT / file).read_text())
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
                          # An index past an array's end stops the tests.
                          "-DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS",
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
