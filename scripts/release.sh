#!/usr/bin/env bash
# Makes the release files in dist/: the .deb (with the web page inside), the
# single-file web page, a GIF of a whole run at 0.5 and the screenshot that the
# AppStream metadata points to. Builds in build-release/, apart from the tests' build/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-release
dist=$root/dist

scripts/setup.sh test
echo "release: the web page"
web/build.sh "$build/web" >/dev/null
echo "release: the programs"
cmake -S . -B "$build" -G Ninja -DTWIN_BUILD_TESTS=OFF -DTWIN_BUILD_BENCHMARKS=OFF \
    -DTWIN_WEB_PAGE="$build/web/index.html" >/dev/null
cmake --build "$build" >/dev/null
version=$("$build/twin-paradox-gif" --version | cut -d' ' -f2)

rm -rf "$dist"
mkdir -p "$dist"
echo "release: the .deb"
(cd "$build" && cpack -G DEB -B "$build/packages" >/dev/null)
cp "$build/packages/twin-paradox_${version}_$(dpkg --print-architecture).deb" "$dist/"
cp "$build/web/index.html" "$dist/twin-paradox-$version.html"
cp "$build/share/final-0.5.png" "$dist/"
echo "release: a GIF of a whole run at 0.5"
"$build/twin-paradox-gif" 0.5 "$dist/twin-paradox-0.5.gif"
echo "release: in $dist:"
ls -l "$dist"
