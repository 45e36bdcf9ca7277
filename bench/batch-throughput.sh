#!/usr/bin/env bash
# Batch throughput of tuvek-roll: lines a second on realistic rolls read from standard input,
# with the answers going into a file and into a pipe.
#
#   bench/batch-throughput.sh [TUVEK_ROLL] [LINES] [RUNS]
#
# TUVEK_ROLL defaults to build/default/cli/tuvek-roll, LINES to 100000, RUNS to 5; the best
# of the runs is reported. The lines are the same on every call (a fixed seed): rolls of 80 to
# 400 mm on the usual cores, webs of 0.05 to 0.30 mm, pitches and speeds as printers have them.
# Where strace is installed it also counts the write calls of one run into a file.
# Compare two builds on the same machine at the same time: the figures follow its load.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
roll=${1:-build/default/cli/tuvek-roll}
lines=${2:-100000}
runs=${3:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$lines" >"$work/input" <<'EOF'
import random
import sys

random.seed(20260101)
cores = ["25", "38", "40", "76", "76,2", "100"]
for _ in range(int(sys.argv[1])):
    outer = random.choice([str(random.randint(80, 400)), "%d,5" % random.randint(80, 399)])
    thickness = "0,%02d" % random.randint(5, 30)
    pitch = str(random.randint(10, 300))
    speed = str(random.randint(25, 300))
    print("\t".join([outer, random.choice(cores), thickness, pitch, speed]))
EOF

# The best wall time of the runs, in seconds, of "$@" with the input on standard input.
best_of_runs() {
    local times="" start
    for _ in $(seq "$runs"); do
        start=$EPOCHREALTIME
        "$@" <"$work/input"
        times+="$start $EPOCHREALTIME"$'\n'
    done
    awk 'NF == 2 && (best == "" || $2 - $1 < best) { best = $2 - $1 } END { print best }' <<<"$times"
}

into_file() { "$roll" --separator , >"$work/output"; }
into_pipe() { "$roll" --separator , | cat >/dev/null; }

report() {
    local what=$1 seconds=$2
    awk -v what="$what" -v s="$seconds" -v n="$lines" \
        'BEGIN { printf "%-6s %8.3f s  %9.0f lines/s\n", what, s, n / s }'
}

echo "$roll, $lines lines, best of $runs runs"
report "file" "$(best_of_runs into_file)"
report "pipe" "$(best_of_runs into_pipe)"
if [ "$(wc -l <"$work/output")" -ne "$lines" ]; then
    echo "the output has $(wc -l <"$work/output") lines, not $lines" >&2
    exit 1
fi
if command -v strace >/dev/null; then
    strace -e trace=write,writev -o "$work/trace" "$roll" --separator , <"$work/input" \
        >"$work/output"
    echo "write calls into a file: $(grep -cE '^writev?\(1,' "$work/trace")"
fi
