#!/usr/bin/env python3
"""Records tests/data/cross-platform.tsv: roll inputs and the texts that the x86 build gives.

Every platform's tests compare their results with this table text for text, so the table
must come from the reference arithmetic: a build whose extended type is the x87 long
double (an x86 build without TUVEK_SOFT_EXTENDED). The script refuses any other build.

Each row: the five input texts, the decimal separator, then either the four result texts
(length, labels, turns, time) or the error message as tuvek-roll writes it ("Floating point
overflow."). The inputs are the named cases
below and a seeded random sample (the same on every run) of ordinary, tiny, huge, endless,
rejected and malformed rolls, each separator's rows written with that separator. Rows
whose loop would take more than MAX_PASSES passes are left out, so that the table stays
quick under an emulator.

    scripts/record-cross-platform-table.py [--build build/default] [--output FILE]
"""

import argparse
import math
import pathlib
import random
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent
SEED = 20261221
RANDOM_ROWS = 1600
MAX_PASSES = 400_000

# Named cases, written with a comma; the point rows get them with a point.
NAMED = [
    ("200", "20", "0,12", "63", "100"),  # the defaults: 749 turns, not 750
    ("20,24", "20", "0,12", "63", "100"),  # rejected by the extended sum
    ("20,5", "20", "0,25", "63", "100"),  # one turn at exactly the core
    ("20,48", "20", "0,12", "63", "100"),
    ("200", "20", "0,1", "63", "100"),  # 900 turns, drift the other way
    ("100", "40", "0,2", "30", "50"),
    ("200", "20", "0,0001", "63", "100"),  # 900 000 passes
    ("200", "20", "0", "63", "100"),
    ("200", "20", "-0,12", "63", "100"),
    ("200", "20", "-0", "63", "100"),
    ("200", "20", "0,12", "0", "100"),
    ("200", "20", "0,12", "-63", "100"),
    ("200", "20", "0,12", "63", "0"),
    ("200", "20", "0,12", "63", "-100"),
    ("", "20", "0,12", "63", "100"),
    ("200", "", "0,12", "63", "100"),
    ("200", "0", "0,12", "63", "100"),
    ("200", "-0", "0,12", "63", "100"),
    ("200", "-20", "0,12", "63", "100"),
    ("1", "-100", "0,12", "63", "100"),
    ("-10", "-20", "0,12", "63", "100"),
    ("10", "20", "0,12", "63", "100"),
    ("20", "20", "0,12", "63", "100"),
    ("abc", "20", "0,12", "63", "100"),
    ("200", "20", "0,12", "63", "0,001"),
    ("200", "20", "0,125", "63", "100"),
    ("1E309", "20", "0,12", "63", "100"),
    ("200", "20", "0,12", "63", "1E309"),
    ("1E308", "-1E308", "1E308", "1", "1"),
    ("200", "20", "1E-15", "63", "100"),  # never ends
    ("200", "-1E300", "0,12", "63", "100"),  # never ends once the diameter sticks
    ("1E300", "20", "0,12", "63", "100"),  # its length must overflow
    ("1E300", "-1E308", "1E285", "63", "100"),
    ("1E300", "-1E300", "1E298", "1", "1"),
    ("1E18", "0", "1E17", "1", "1"),  # results of 10^18 and more: general layout
    ("1E20", "0", "1E19", "3", "7"),
    ("999999", "999990", "0,0001", "1", "1"),
    (" 200", "20 ", "0,12", "63", "100"),  # blanks around numbers
    ("\u00a0200", "20", "0,12", "63", "100"),  # not a blank: no number
    ("+200", "20", "0,12E0", "63", "100"),
    ("2E2", "2e1", "1,2E-1", "6,3e+1", "1E+02"),
    ("200", "20", "0,12", "63", "1E"),
    ("E5", "20", "0,12", "63", "100"),
    ("200", "20", "0,12", "63", "1E5000"),  # exponent digits past 500
    ("200", "20", "0,12", "63", "1E4999"),  # beyond the extended range
    ("1E-999", "-20", "0,12", "63", "100"),
    ("200", "20", "0,12", "63", "1E400"),
    (",5", "0", "0,1", "1", "1"),
    ("5,", "0", "0,1", "1", "1"),
    (",", "-5", "0,1", "1", "1"),
    ("12345678901234567890", "12345678901234567000", "1000", "7", "9"),
    ("0,000000000000000000001", "0", "0,00000000000000000000001", "0,001", "0,001"),
    ("4,9E-324", "0", "4,9E-324", "1", "1"),  # subnormal
    ("2,2250738585072014E-308", "-2,2250738585072014E-308", "1E-310", "1E-300", "1E-300"),
    ("1,7976931348623157E308", "1,7976931348623157E308", "0", "1", "1"),
    ("1,7976931348623157E308", "1,797693134862315E308", "1E292", "1", "1"),
    ("1,7976931348623158E308", "20", "0,12", "63", "100"),
    ("1E126", "0", "1E125", "1", "1"),  # scaling lands on the neighbour above
    ("2,675", "0", "1", "1", "1"),
    ("0,3", "0,1", "0,1", "0,1", "0,1"),
]


def SeparatorOf(row_texts, separator):
    if separator == ",":
        return row_texts
    # The point rows: the same numbers written with a point, so ',' becomes '.', and a
    # text that had a point keeps it (it is then a number, where the comma row's was not).
    return tuple(text.replace(",", ".") for text in row_texts)


class Numbers:
    """Number texts for the random rows."""

    def __init__(self, generator, separator):
        self.random = generator
        self.separator = separator

    def Text(self, value, digits=None):
        """value written with `digits` significant digits in one of the layouts a user types."""
        if digits is None:
            digits = self.random.choice([1, 1, 2, 2, 3, 3, 4, 5, 6, 8, 12, 17, 21])
        if value == 0:
            return self.random.choice(["0", "-0", "0" + self.separator + "0"])
        text = f"{abs(value):.{digits - 1}e}"
        mantissa, exponent = text.split("e")
        exponent = int(exponent)
        mantissa_digits = mantissa.replace(".", "")
        sign = "-" if value < 0 else self.random.choice(["", "", "", "+"])
        layout = self.random.random()
        if layout < 0.35 or abs(exponent) > 12:
            # d,dddE±x, with the point moved now and then.
            shift = self.random.choice([0, 0, 0, 1, 2, -1])
            head = mantissa_digits[: 1 + max(shift, 0)] or "0"
            tail = mantissa_digits[1 + max(shift, 0):]
            if shift < 0:
                head, tail = "0", "0" * (-shift - 1) + mantissa_digits
            body = head + (self.separator + tail if tail else "")
            letter = self.random.choice(["E", "e"])
            shown = exponent - max(shift, 0) + (1 if shift < 0 else 0)
            exponent_text = str(shown)
            if shown >= 0 and self.random.random() < 0.2:
                exponent_text = "+" + exponent_text
            return sign + body + letter + exponent_text
        # Plain decimal digits.
        point = exponent + 1  # digits before the separator
        if point <= 0:
            body = "0" + self.separator + "0" * (-point) + mantissa_digits
        elif point >= len(mantissa_digits):
            body = mantissa_digits + "0" * (point - len(mantissa_digits))
        else:
            body = mantissa_digits[:point] + self.separator + mantissa_digits[point:]
        if self.separator in body:
            body = body.rstrip("0").rstrip(self.separator) or "0"
        return sign + body

    def Magnitude(self, low, high):
        return 10.0 ** self.random.uniform(low, high)


def Passes(outer, inner, thickness):
    """About how many passes the loop takes, or None when the diameter never moves."""
    if not (thickness > 0) or 2 * thickness + inner > outer:
        return 0
    if 2 * thickness < math.ulp(outer) / 2:
        return None  # the diameter sticks at the start: endless, and known at once
    # A diameter that sticks later, on its way to a far negative core, takes more passes
    # than this, and so is left out with the long loops.
    return (outer - inner) / (2 * thickness)


def RandomRow(numbers):
    r = numbers.random
    kind = r.choices(
        ["ordinary", "small", "tiny", "huge", "endless", "negative", "rejected", "malformed"],
        weights=[40, 8, 6, 8, 8, 10, 8, 6])[0]
    pitch = numbers.Magnitude(-1, 3)
    speed = numbers.Magnitude(-2, 3)
    if kind in ("ordinary", "small", "tiny", "huge", "negative"):
        scale = {"ordinary": (0, 3.5), "small": (-6, 0), "tiny": (-310, -295),
                 "huge": (295, 307.5), "negative": (0, 3)}[kind]
        outer = numbers.Magnitude(*scale)
        if kind == "negative":
            inner = -numbers.Magnitude(scale[0] - 1, scale[1] + 0.5)
            if r.random() < 0.3:
                outer = -outer / 10
                inner = outer - abs(outer) * r.uniform(0.1, 3)
        else:
            inner = outer * r.choice([0, r.uniform(0, 0.95), r.uniform(0.9, 0.999)])
        passes = 10.0 ** r.uniform(0, math.log10(MAX_PASSES / 2))
        thickness = (outer - inner) / (2 * passes)
        if kind == "huge" and r.random() < 0.5:
            pitch, speed = numbers.Magnitude(-300, -200), numbers.Magnitude(-300, 10)
        texts = [numbers.Text(outer), numbers.Text(inner), numbers.Text(thickness)]
    elif kind == "endless":
        outer = numbers.Magnitude(-2, 12)
        inner = outer * r.choice([0, -1, -1e6, r.uniform(0, 0.9)])
        thickness = abs(outer) * 10.0 ** r.uniform(-22, -16.5)
        texts = [numbers.Text(outer), numbers.Text(inner), numbers.Text(thickness, r.randint(1, 3))]
    elif kind == "rejected":
        outer = numbers.Magnitude(0, 3)
        choice = r.random()
        if choice < 0.4:
            inner = outer * r.uniform(1, 2)
            thickness = numbers.Magnitude(-3, 1)
        elif choice < 0.7:
            inner = outer * r.uniform(0, 0.9)
            thickness = -numbers.Magnitude(-3, 1) if r.random() < 0.8 else 0
        else:
            inner = outer * r.uniform(0, 0.9)
            thickness = (outer - inner) / 2 * r.uniform(1, 1.5)
        if r.random() < 0.3:
            pitch = -pitch if r.random() < 0.7 else 0
        elif r.random() < 0.3:
            speed = -speed if r.random() < 0.7 else 0
        texts = [numbers.Text(outer), numbers.Text(inner), numbers.Text(thickness)]
    else:  # malformed texts: no number, counted as 0
        outer = numbers.Magnitude(1, 3)
        inner = outer * r.uniform(0, 0.9)
        thickness = (outer - inner) / (2 * 10.0 ** r.uniform(0, 4))
        texts = [numbers.Text(outer), numbers.Text(inner), numbers.Text(thickness)]
        which = r.randrange(3)
        other = "." if numbers.separator == "," else ","
        texts[which] = r.choice([
            "", " ", "-", "+", "1 000", "- 5", "12a", "x", "1e5e",
            texts[which].replace(numbers.separator, other),
            texts[which] + numbers.separator + "5",
            texts[which] + "E",
        ])
    texts += [numbers.Text(pitch), numbers.Text(speed)]
    return tuple(texts)


def Estimate(texts, separator):
    """The inputs as Python floats (0 for what is no number), or None when none can tell."""
    values = []
    for text in texts:
        stripped = text.strip(" ")
        try:
            values.append(float(stripped.replace(separator, ".")) if stripped else 0.0)
        except ValueError:
            values.append(0.0)
    return values


def Rows():
    rows = []
    for separator in (",", "."):
        for named in NAMED:
            rows.append((SeparatorOf(named, separator), separator))
    generator = random.Random(SEED)
    count = 0
    while count < RANDOM_ROWS:
        separator = "," if count % 2 == 0 else "."
        texts = RandomRow(Numbers(generator, separator))
        try:
            outer, inner, thickness, _, _ = Estimate(texts, separator)
            passes = Passes(outer, inner, thickness)
        except OverflowError:
            passes = 0
        if passes is not None and passes > MAX_PASSES:
            continue
        rows.append((texts, separator))
        count += 1
    return rows


def CheckReferenceBuild(build):
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8")
    native = "TUVEK_NATIVE_EXTENDED_AVAILABLE:INTERNAL=1" in cache
    soft = "TUVEK_SOFT_EXTENDED:BOOL=ON" in cache
    cross = "CMAKE_CROSSCOMPILING:INTERNAL=TRUE" in cache
    if not native or soft or cross:
        sys.exit(f"{build}: not a native x86 build with the x87 long double as its extended type")


def Record(roll, rows):
    """Each row with its answer: the four texts, or the one error message."""
    answers = [None] * len(rows)
    for separator in (",", "."):
        chosen = [index for index, (_, row_separator) in enumerate(rows)
                  if row_separator == separator]
        lines = "".join("\t".join(rows[index][0]) + "\n" for index in chosen)
        run = subprocess.run([str(roll), "--separator", separator], input=lines.encode("utf-8"),
                             capture_output=True, check=False)
        output = run.stdout.decode("utf-8").split("\n")[: len(chosen)]
        if len(output) != len(chosen) or run.stderr:
            sys.exit(f"tuvek-roll answered {len(output)} of {len(chosen)} lines: "
                     + run.stderr.decode("utf-8", "replace"))
        for index, answer in zip(chosen, output):
            fields = answer.split("\t")
            if len(fields) != 4 and not (len(fields) == 1 and answer.endswith(".")):
                sys.exit(f"unexpected answer {answer!r} for {rows[index]!r}")
            answers[index] = fields
    return [(texts, separator, fields) for (texts, separator), fields in zip(rows, answers)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=pathlib.Path, default=SOURCE / "build" / "default")
    parser.add_argument("--output", type=pathlib.Path,
                        default=SOURCE / "tests" / "data" / "cross-platform.tsv")
    arguments = parser.parse_args()
    CheckReferenceBuild(arguments.build)
    version = subprocess.run(["git", "-C", str(SOURCE), "describe", "--always", "--dirty"],
                             capture_output=True, text=True, check=False).stdout.strip()
    results = Record(arguments.build / "cli" / "tuvek-roll", Rows())
    header = [
        "# Roll inputs and the texts that the reference arithmetic gives for them; every",
        "# platform's tests (tests/platform) must give the same texts, or the same error.",
        "# Recorded by scripts/record-cross-platform-table.py (seed %d) through tuvek-roll of" % SEED,
        "# the x86-64 Linux build with the x87 long double as its extended type (GCC,",
        "# -ffp-contract=off), at commit %s. Do not edit by hand: record it again." % version,
        "# Columns, tab-separated: outer, inner, thickness, pitch, speed, separator, then",
        "# length, labels, turns, time, or the error message (Floating point overflow.).",
    ]
    with open(arguments.output, "w", encoding="utf-8", newline="\n") as table:
        table.write("\n".join(header) + "\n")
        for texts, separator, fields in results:
            table.write("\t".join(list(texts) + [separator] + fields) + "\n")
    print(f"{arguments.output}: {len(results)} rows")


if __name__ == "__main__":
    main()
