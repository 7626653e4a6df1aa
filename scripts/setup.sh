#!/usr/bin/env bash
# Installs with apt-get whatever the build, the program and the tests need and
# the machine lacks (Debian 12 or Ubuntu). Quick when everything is present.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build gzip
    libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev
    libcli11-dev   # command-line options
    console-setup-linux   # the 8x16 font, /usr/share/consolefonts/Uni2-VGA16.psf.gz
    xvfb openbox xdotool x11-apps   # the end-to-end test: virtual display, window manager, keys, xwd
    wmctrl   # the window-events test: asks the window manager to close the window, as its close button does
    clang libclang-rt-dev   # the number-input fuzz target: clang's libFuzzer and sanitizer runtimes
    emscripten chromium   # the browser version and its test in headless Chromium
)
# Node and npm may come from elsewhere than Debian (NodeSource ships npm inside
# its nodejs); Debian's packages are only asked for when the commands are missing.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
(( ${#missing[@]} == 0 )) && exit 0

echo "setup: installing ${missing[*]}"
if (( EUID == 0 )); then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "setup: these packages are missing and there is no sudo: ${missing[*]}" >&2
    exit 1
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
