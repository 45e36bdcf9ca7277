#!/usr/bin/env bash
# Builds Tuvek and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tuvek
exec build/default/app/tuvek "$@"
