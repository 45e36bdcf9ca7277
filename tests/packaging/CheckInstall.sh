#!/usr/bin/env bash
# Installs the build tree with cmake --install into a scratch prefix and checks that the
# programs, the desktop entry, the icons, the metainfo and the manual page land where a
# Linux desktop looks for them, and that the installed tree validates.
#   CheckInstall.sh CMAKE BUILD-DIR SCRATCH WITH-WINDOW(0|1)
set -euo pipefail
cmake=$1
build=$2
scratch=$3
withWindow=$4

rm -rf "$scratch"
mkdir -p "$scratch"
"$cmake" --install "$build" --prefix "$scratch/usr" >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log"
    echo "CheckInstall: cmake --install failed"
    exit 1
}

failures=0
Fail() {
    echo "CheckInstall: $*"
    failures=$((failures + 1))
}
expected=(bin/tuvek-roll share/man/man1/tuvek-roll.1.gz
    share/doc/tuvek/copyright share/doc/tuvek/changelog.gz)
if [ "$withWindow" = 1 ]; then
    expected+=(bin/tuvek share/man/man1/tuvek.1.gz
        share/applications/org.example.Tuvek.desktop
        share/metainfo/org.example.Tuvek.metainfo.xml
        share/icons/hicolor/32x32/apps/tuvek.png
        share/icons/hicolor/scalable/apps/tuvek.svg)
fi
for file in "${expected[@]}"; do
    [ -f "$scratch/usr/$file" ] || Fail "nothing installed at <prefix>/$file"
done
[ -x "$scratch/usr/bin/tuvek-roll" ] || Fail "tuvek-roll is not executable"
if [ "$withWindow" = 1 ]; then
    [ -x "$scratch/usr/bin/tuvek" ] || Fail "tuvek is not executable"
    desktop-file-validate "$scratch/usr/share/applications/org.example.Tuvek.desktop" ||
        Fail "desktop-file-validate rejects the installed desktop entry"
    appstreamcli validate-tree --no-net "$scratch" || Fail "appstreamcli validate-tree rejects the tree"
fi
echo "installed:"
(cd "$scratch" && find usr ! -type d | sort | sed 's/^/  \//')
[ "$failures" -eq 0 ] || exit 1
echo "CheckInstall: passed"
