#!/usr/bin/env bash
# Builds the Debian package with CPack and unpacks it, as dpkg would install it, into a
# scratch folder; then checks what it holds and what it depends on.
#   BuildPackage.sh CPACK CPACK-CONFIG SCRATCH WITH-WINDOW(0|1) HARDENED(0|1)
# Leaves SCRATCH/tuvek.deb (a link to the package) and the unpacked tree SCRATCH/root for
# the tests that run the programs from there.
set -euo pipefail

cpack=$1
config=$2
scratch=$3
withWindow=$4
hardened=$5

failures=0
Fail() {
    echo "BuildPackage: $*"
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" --config "$config" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"
    echo "BuildPackage: cpack failed"
    exit 1
}
packages=("$scratch"/out/tuvek_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || {
    cat "$scratch/cpack.log"
    echo "BuildPackage: expected one tuvek_*.deb in $scratch/out"
    exit 1
}
package=${packages[0]}
ln -s "$package" "$scratch/tuvek.deb"
echo "package: $(basename "$package")"

dpkg-deb --info "$package" control | sed 's/^/  /'
[ "$(dpkg-deb --field "$package" Package)" = tuvek ] || Fail "the package is not named tuvek"
depends=$(dpkg-deb --field "$package" Depends)
[[ $depends == *libc6* ]] || Fail "Depends lacks libc6: $depends"
if [ "$withWindow" = 1 ]; then
    # libqt6gui6 brings the X11 platform plugin as well, libqt6svg6 the icon engine.
    for library in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6; do
        [[ $depends == *"$library"* ]] || Fail "Depends lacks $library: $depends"
    done
    recommends=$(dpkg-deb --field "$package" Recommends)
    [[ $recommends == *qt6-translations-l10n* ]] || Fail "Recommends lacks qt6-translations-l10n: $recommends"
fi

dpkg -x "$package" "$scratch/root"
echo "contents:"
(cd "$scratch/root" && find . ! -type d | sort | sed 's/^\./  /')

expected=(usr/bin/tuvek-roll usr/share/man/man1/tuvek-roll.1.gz
    usr/share/doc/tuvek/copyright usr/share/doc/tuvek/changelog.gz
    usr/share/lintian/overrides/tuvek)
if [ "$withWindow" = 1 ]; then
    expected+=(usr/bin/tuvek usr/share/man/man1/tuvek.1.gz
        usr/share/applications/org.example.Tuvek.desktop
        usr/share/metainfo/org.example.Tuvek.metainfo.xml
        usr/share/icons/hicolor/32x32/apps/tuvek.png
        usr/share/icons/hicolor/scalable/apps/tuvek.svg)
fi
for file in "${expected[@]}"; do
    [ -f "$scratch/root/$file" ] || Fail "the package lacks /$file"
done
for program in "$scratch"/root/usr/bin/*; do
    name=$(basename "$program")
    [ -x "$program" ] || Fail "$name is not executable"
    command -v readelf >/dev/null || continue
    dynamic=$(readelf -d "$program")
    if grep -q 'R\(UN\)\?PATH' <<<"$dynamic"; then
        Fail "$name keeps a run path: $(grep 'R\(UN\)\?PATH' <<<"$dynamic")"
    fi
    [ "$hardened" = 1 ] || continue
    # Debian's hardening: position-independent, full RELRO (the relocations made read-only
    # once every symbol is bound at start), the stack protector in use.
    grep -q 'Type: *DYN' <<<"$(readelf -h "$program")" || Fail "$name is not position-independent"
    grep -q GNU_RELRO <<<"$(readelf -lW "$program")" || Fail "$name has no RELRO segment"
    grep -q 'BIND_NOW\|FLAGS_1.*NOW' <<<"$dynamic" || Fail "$name is not bound at start (-z now)"
    grep -q __stack_chk_fail <<<"$(readelf --dyn-syms -W "$program")" ||
        Fail "$name has no stack protector"
done

if [ "$withWindow" = 1 ]; then
    file -b "$scratch/root/usr/share/icons/hicolor/32x32/apps/tuvek.png" | grep -q '^PNG image data, 32 x 32, 8-bit/color RGBA' ||
        Fail "the 32 x 32 icon is not a 32 x 32 RGBA PNG"
    desktop-file-validate "$scratch/root/usr/share/applications/org.example.Tuvek.desktop" ||
        Fail "desktop-file-validate rejects the installed desktop entry"
    # The installed tree as a software centre reads it: metainfo, desktop entry and icon.
    appstreamcli validate-tree --no-net "$scratch/root" || Fail "appstreamcli validate-tree rejects the tree"
fi
zcat "$scratch/root/usr/share/man/man1/tuvek-roll.1.gz" | grep -q '^\.TH TUVEK\\-ROLL 1' ||
    Fail "the manual page is not the one of tuvek-roll"
if [ "$withWindow" = 1 ]; then
    zcat "$scratch/root/usr/share/man/man1/tuvek.1.gz" | grep -q '^\.TH TUVEK 1' ||
        Fail "the manual page of tuvek is not the window's"
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$scratch/root/usr/share/doc/tuvek/copyright" || Fail "the copyright file is not machine-readable"
grep -q '^License: MIT$' "$scratch/root/usr/share/doc/tuvek/copyright" ||
    Fail "the copyright file names no MIT licence"

[ "$failures" -eq 0 ] || exit 1
echo "BuildPackage: passed"
