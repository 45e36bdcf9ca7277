#!/usr/bin/env bash
# Builds the web page (preset web) and serves it on 127.0.0.1 for a look in a browser:
#   scripts/web.sh          http://127.0.0.1:8000/
#   scripts/web.sh 8080     on another port
# The page is the folder build/web/site; any static web server can serve it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
cmake --preset web >/dev/null
cmake --build --preset web
port=${1:-8000}
echo "Tuvek: http://127.0.0.1:${port}/  (Ctrl+C ends)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
