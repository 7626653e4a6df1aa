#!/usr/bin/env bash
# Installs with apt-get what the machine lacks (Debian 12 or Ubuntu). Quick
# when everything is present.
#   scripts/setup.sh [run|test]     run: building and running the program only;
#                                   test (the default): everything ./test needs
#   scripts/setup.sh --list run|test   prints that list, one package a line
set -euo pipefail

# Building and running the program.
run_packages=(
    build-essential g++ cmake ninja-build gzip
    libsdl2-dev
    libxext-dev   # the window's picture through the X server's shared memory (MIT-SHM)
    libpng-dev     # the icon and the screenshot tool write PNG files
    libcli11-dev   # command-line options
    console-setup-linux   # the 8x16 font, /usr/share/consolefonts/Uni2-VGA16.psf.gz
    xdg-user-dirs   # presenter mode saves pictures into the folder xdg-user-dir names
)
# Everything else ./test builds and runs.
test_packages=(
    libgif-dev libgtest-dev libbenchmark-dev
    xvfb openbox xdotool x11-apps   # the end-to-end test: virtual display, window manager, keys, xwd
    wmctrl   # the window-events test: asks the window manager to close the window, as its close button does
    x11-utils   # the screen-size tests: xwininfo finds the window's picture exactly
    clang libclang-rt-dev   # the number-input fuzz target: clang's libFuzzer and sanitizer runtimes
    emscripten chromium   # the browser version and its test in headless Chromium
    desktop-file-utils appstream man-db   # the install test: desktop-file-validate, appstreamcli, man
    dpkg-dev lintian   # the package test: dpkg-shlibdeps for the .deb's Depends, then lintian
    g++-aarch64-linux-gnu qemu-user googletest   # the unit tests cross-built for ARM64 and run under qemu
)

usage() {
    echo "usage: scripts/setup.sh [run|test] | --list run|test" >&2
    exit 2
}

list=false
if [[ ${1:-} == --list ]]; then
    list=true
    shift
    (( $# == 1 )) || usage
fi
(( $# <= 1 )) || usage
case ${1:-test} in
    run) packages=("${run_packages[@]}") ;;
    test)
        packages=("${run_packages[@]}" "${test_packages[@]}")
        # Node and npm may come from elsewhere than Debian (NodeSource ships npm inside
        # its nodejs); Debian's packages are only asked for when the commands are missing.
        command -v node >/dev/null || packages+=(nodejs)
        command -v npm >/dev/null || packages+=(npm)
        ;;
    *) usage ;;
esac

if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: no dpkg-query or apt-get on this system; install these (Debian's names) by hand: ${packages[*]}" >&2
    exit 1
fi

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
