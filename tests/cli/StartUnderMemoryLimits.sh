#!/bin/sh
# Starts tuvek-roll under ever larger limits of its address space (ulimit -v), from a limit
# too small to load it to one where it answers, once with five numbers and once with a line
# on standard input. Each run must end in one of three ways: the system cannot load the
# program; the program says "tuvek-roll: out of memory" and ends with status 1, having
# written nothing; or it answers. Any other end, a crash above all, is reported.
#   StartUnderMemoryLimits.sh TUVEK_ROLL WORK_DIR
# Ends with 0 when every run ended one of those ways and some ran out of memory, 1
# otherwise, 99 when ulimit -v is not available.
roll=$1
work=$2
answer='258.836
4108.5
749.0
43.14'
printf '200\t20\t0.12\t63\t100\n' >"$work/memory-line"
lineAnswer=$(printf '258.836\t4108.5\t749.0\t43.14')

( ulimit -v 1000000 ) 2>/dev/null || exit 99

# Runs the program in one of its forms under a limit of $1 KiB: sets status, out and err.
# A shell of its own waits for it, so that a crash is told in the status alone.
run() {
    if [ "$2" = operands ]; then
        set -- "$1" "200 20 0.12 63 100" /dev/null
    else
        set -- "$1" "" "$work/memory-line"
    fi
    # shellcheck disable=SC2086 # the operands are split on purpose
    sh -c 'ulimit -v "$1" && "$0" $2 <"$3" >"$4-out" 2>"$4-err"' \
        "$roll" "$1" "$2" "$3" "$work/memory" 2>/dev/null
    status=$?
    out=$(cat "$work/memory-out")
    err=$(cat "$work/memory-err")
}

# The dynamic loader could not map the libraries or set up the first thread: it ends with
# 127, which tuvek-roll never does.
notLoaded() {
    [ "$status" -eq 127 ] && [ -z "$out" ]
}

# Up in steps of 64 KiB to the first limit that loads the program, then from one step
# below it in steps of a page, 4 KiB: the room between loading and answering is some
# hundred KiB wide.
limit=1024
while run "$limit" operands && notLoaded && [ "$limit" -le 262144 ]; do
    limit=$((limit + 64))
done
limit=$((limit - 64))

failures=0
outOfMemory=0
answered=0
while [ "$answered" -lt 2 ] && [ "$limit" -le 262144 ]; do
    answered=0
    for form in operands line; do
        run "$limit" "$form"
        if [ "$form" = operands ]; then
            expected=$answer
        else
            expected=$lineAnswer
        fi
        if [ "$status" -eq 0 ] && [ "$out" = "$expected" ] && [ -z "$err" ]; then
            answered=$((answered + 1))
        elif [ "$status" -eq 1 ] && [ -z "$out" ] && [ "$err" = "tuvek-roll: out of memory" ]; then
            outOfMemory=$((outOfMemory + 1))
        elif ! notLoaded; then
            echo "ulimit -v $limit, $form: status $status, stdout [$out], stderr [$err]"
            failures=$((failures + 1))
        fi
    done
    limit=$((limit + 4))
done

echo "up to ulimit -v $((limit - 4)): $outOfMemory runs out of memory, $failures otherwise"
[ "$answered" -eq 2 ] || { echo "no limit up to $((limit - 4)) KiB was enough to answer"; exit 1; }
[ "$outOfMemory" -gt 0 ] || { echo "no run ran out of memory: the limits missed the start"; exit 1; }
[ "$failures" -eq 0 ]
