#!/usr/bin/env bash
# Asks apt, without installing anything, whether it could install the package on a
# fresh system: with an empty list of installed packages every dependency has to come
# from the package lists of the configured Debian archive.
#   CheckAptResolves.sh SCRATCH
# Exits 77 (skipped) where apt has no package lists (before any apt-get update).
set -euo pipefail
package=$1/tuvek.deb
[ -e "$package" ] || { echo "CheckAptResolves: no $package; did BuildPackage.sh run?"; exit 1; }
command -v apt-get >/dev/null || { echo "CheckAptResolves: no apt-get here"; exit 77; }
if ! compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
    echo "CheckAptResolves: apt has no package lists (run apt-get update); skipped"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/status"
# Dir::State::status: the empty list of installed packages; NoLocking: only a simulation,
# so neither a running apt nor a missing root matters.
if ! apt-get --simulate --quiet \
        -o Dir::State::status="$scratch/status" -o Debug::NoLocking=true \
        -o APT::Install-Recommends=false \
        install "$(readlink -f "$package")" >"$scratch/apt.log" 2>&1; then
    cat "$scratch/apt.log"
    echo "CheckAptResolves: apt cannot install the package"
    exit 1
fi
grep -c '^Inst ' "$scratch/apt.log" | sed 's/^/packages apt would install: /'
grep -q '^Inst tuvek ' "$scratch/apt.log" || { cat "$scratch/apt.log"; echo "CheckAptResolves: apt would not install tuvek"; exit 1; }
echo "CheckAptResolves: passed"
