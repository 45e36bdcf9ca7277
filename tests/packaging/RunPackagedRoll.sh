#!/usr/bin/env bash
# Runs tuvek-roll from the package unpacked by BuildPackage.sh, not from the build tree.
#   RunPackagedRoll.sh SCRATCH
set -euo pipefail
roll=$1/root/usr/bin/tuvek-roll
[ -x "$roll" ] || { echo "RunPackagedRoll: no $roll; did BuildPackage.sh run?"; exit 1; }
export LC_ALL=C

failures=0
Expect() {
    local what=$1 actual=$2 expected=$3
    if [ "$actual" != "$expected" ]; then
        echo "RunPackagedRoll: $what: expected"
        echo "$expected"
        echo "got"
        echo "$actual"
        failures=$((failures + 1))
    fi
}

Expect "the defaults" "$("$roll" --separator . 200 20 0.12 63 100)" $'258.836\n4108.5\n749.0\n43.14'
Expect "the defaults, comma" "$("$roll" --separator , 200 20 0,12 63 100)" $'258,836\n4108,5\n749,0\n43,14'
Expect "two lines from standard input" \
    "$(printf '200\t20\t0.12\t63\t100\n200\t20\t0.125\t63\t100\n' | "$roll" --separator .)" \
    $'258.836\t4108.5\t749.0\t43.14\n248.531\t3944.9\t720.0\t41.42'
status=0
"$roll" 200 20 >/dev/null 2>&1 || status=$?
Expect "exit status of wrong usage" "$status" 2

[ "$failures" -eq 0 ] || exit 1
echo "RunPackagedRoll: passed"
