#!/usr/bin/env bash
# Installs, on Debian 12, whatever the machine lacks of what a build needs:
#   scripts/deps.sh              the window and the command line with their tests and
#                                benchmarks, as the default preset builds them (start.sh)
#   scripts/deps.sh --web        and the web page (scripts/web.sh)
#   scripts/deps.sh --tests      and everything that the tests use (scripts/test.sh)
# Further packages may be named after the options (scripts/screenshot.sh asks for its own).
set -euo pipefail

packages=(
    build-essential cmake ninja-build git
    qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6 qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
)
web=(emscripten node-acorn python3 librsvg2-bin)
tests=(
    "${web[@]}" chromium chromium-driver python3-selenium googletest
    clang clang-format clang-tidy libclang-rt-14-dev libgmp-dev
    xvfb xauth x11-utils libx11-dev fonts-dejavu-core python3
    desktop-file-utils appstream dpkg-dev file man-db lintian
    g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64-posix wine wine64
)
# npm installs the web page's test tools (axe-core). Debian's package npm goes with Debian's
# nodejs; a nodejs from elsewhere may bring npm itself and conflict with the package.
command -v npm >/dev/null || tests+=(npm)
while [ $# -gt 0 ]; do
    case "$1" in
        --web) packages+=("${web[@]}") ;;
        --tests) packages+=("${tests[@]}") ;;
        *) packages+=("$1") ;;
    esac
    shift
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
