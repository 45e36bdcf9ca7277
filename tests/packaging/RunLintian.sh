#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the package that BuildPackage.sh built and
# fails on any error, warning or informational tag. The one informational tag that has no
# fix is overridden in the package itself (packaging/lintian-overrides, with the reason),
# so that lintian says "unused-override" should it ever no longer apply.
#   RunLintian.sh SCRATCH
set -euo pipefail
package=$1/tuvek.deb
[ -e "$package" ] || { echo "RunLintian: no $package; did BuildPackage.sh run?"; exit 1; }
command -v lintian >/dev/null || { echo "RunLintian: no lintian: install the Debian package lintian"; exit 1; }

# lintian only warns about root (as CI runs), on standard error; the tags go to standard output.
status=0
lintian --fail-on error,warning,info --display-info --tag-display-limit 0 \
    "$(readlink -f "$package")" 2>"$1/lintian.err" || status=$?
grep -v '^running with root privileges is not recommended!$' "$1/lintian.err" >&2 || true
[ "$status" -eq 0 ] || { echo "RunLintian: lintian finds errors, warnings or informational tags (status $status)"; exit 1; }
echo "RunLintian: passed"
