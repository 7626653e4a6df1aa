#!/usr/bin/env bash
# Builds the programs without tests and makes the .deb for one architecture:
# this machine's, or arm64 with Debian's cross compiler and arm64 libraries
# (scripts/setup.sh arm64). Prints the .deb's path.
#   scripts/package.sh [--arch ARCH] [--maintainer 'NAME <ADDRESS>'] [--homepage URL]
#                      [--screenshot-url URL] [--page INDEX.html] BUILD_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: scripts/package.sh [--arch ARCH] [--maintainer 'NAME <ADDRESS>'] [--homepage URL]" \
        "[--screenshot-url URL] [--page INDEX.html] BUILD_DIR OUT_DIR" >&2
    exit 2
}

native=$(dpkg --print-architecture)
arch=$native
settings=()
while (( $# > 2 )); do
    (( $# > 3 )) || usage
    case $1 in
        --arch) arch=$2 ;;
        --maintainer) settings+=(-DTWIN_MAINTAINER="$2") ;;
        --homepage) settings+=(-DTWIN_HOMEPAGE="$2") ;;
        --screenshot-url) settings+=(-DTWIN_SCREENSHOT_URL="$2") ;;
        --page) settings+=(-DTWIN_WEB_PAGE="$(realpath "$2")") ;;
        *) usage ;;
    esac
    shift 2
done
(( $# == 2 )) || usage
build=$(realpath -m "$1")
out=$(realpath -m "$2")

case $arch in
    "$native") ;;
    arm64) settings+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake") ;;
    *)
        echo "package: no cross build for $arch; this machine makes $native and arm64" >&2
        exit 2
        ;;
esac

mkdir -p "$build"
log=$build/package.log
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWIN_BUILD_TESTS=OFF \
    -DTWIN_BUILD_BENCHMARKS=OFF "${settings[@]}" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$build" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=twin-paradox_${version}_$arch.deb
rm -f "$build/packages/$deb"
(cd "$build" && cpack -G DEB -B "$build/packages" >"$log" 2>&1) || { cat "$log" >&2; exit 1; }
mkdir -p "$out"
cp "$build/packages/$deb" "$out/"
echo "$out/$deb"
