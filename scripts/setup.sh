#!/usr/bin/env bash
# Installs with apt-get what the machine lacks (Debian 12 or Ubuntu). Quick
# when everything is present.
#   scripts/setup.sh [LIST...]         installs the packages of these lists (default: test)
#   scripts/setup.sh --list LIST...    prints them, one package a line
# The lists: run (building and running the program), release (the release files
# of scripts/release.sh for this machine), arm64 (the Raspberry Pi's package,
# release.sh --arch arm64), test (everything ./test needs: all of the others too).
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
    gettext   # the catalogues po/*.po: msgfmt checks them, xgettext extracts the template
)
# The release files beyond the program: the GIF exporter, the page, the .deb.
release_packages=(
    libgif-dev   # the GIF exporter
    emscripten   # the web page
    dpkg-dev file   # cpack's .deb: file finds the programs, dpkg-shlibdeps their Depends
)
# The arm64 .deb, cross-built: Debian's arm64 libraries to link with and to compute
# its Depends from (installed without their recommends), and qemu to run its programs.
arm64_packages=(
    g++-aarch64-linux-gnu qemu-user
    libsdl2-dev:arm64 libpng-dev:arm64 libgif-dev:arm64 libstdc++6:arm64
    dpkg-dev file
)
# Everything else ./test builds and runs.
test_packages=(
    libgtest-dev libbenchmark-dev
    xvfb openbox xdotool x11-apps   # the end-to-end test: virtual display, window manager, keys, xwd
    wmctrl   # the window-events test: asks the window manager to close the window, as its close button does
    x11-utils   # the screen-size tests: xwininfo finds the window's picture exactly
    clang libclang-rt-dev   # the number-input fuzz target: clang's libFuzzer and sanitizer runtimes
    chromium chromium-sandbox   # the page's test in headless Chromium, whose sandbox a user who is not root needs
    firefox-esr   # the page's whole run once more in headless Firefox
    desktop-file-utils appstream man-db   # the install test: desktop-file-validate, appstreamcli, man
    lintian   # the package tests
    googletest   # the unit tests cross-built for ARM64 and run under qemu
)

usage() {
    echo "usage: scripts/setup.sh [run|release|arm64|test]... | --list run|release|arm64|test..." >&2
    exit 2
}

list=false
if [[ ${1:-} == --list ]]; then
    list=true
    shift
    (( $# >= 1 )) || usage
fi
(( $# >= 1 )) || set -- test
packages=()
for name in "$@"; do
    case $name in
        run) packages+=("${run_packages[@]}") ;;
        release) packages+=("${run_packages[@]}" "${release_packages[@]}") ;;
        arm64) packages+=("${arm64_packages[@]}") ;;
        test)
            packages+=("${run_packages[@]}" "${release_packages[@]}" "${arm64_packages[@]}" "${test_packages[@]}")
            # Node and npm may come from elsewhere than Debian (NodeSource ships npm inside
            # its nodejs); Debian's packages are only asked for when the commands are missing.
            command -v node >/dev/null || packages+=(nodejs)
            command -v npm >/dev/null || packages+=(npm)
            ;;
        *) usage ;;
    esac
done
declare -A seen=()
unique=()
for package in "${packages[@]}"; do
    [[ -n ${seen[$package]:-} ]] || unique+=("$package")
    seen[$package]=1
done
packages=("${unique[@]}")

if $list; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "setup: no dpkg-query or apt-get on this system; install these (Debian's names) by hand: ${packages[*]}" >&2
    exit 1
fi

# A package named without an architecture is this machine's (or architecture-free):
# with arm64 added, dpkg also knows the arm64 one of the same name.
native_architecture=$(dpkg --print-architecture)
is_installed() {
    local name=${1%%:*} architecture=$native_architecture
    [[ $1 != *:* ]] || architecture=${1#*:}
    dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$name" 2>/dev/null |
        grep -Eqx "($architecture|all) installed"
}
missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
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
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
native=() foreign=()
for package in "${missing[@]}"; do
    if [[ $package == *:* ]]; then foreign+=("$package"); else native+=("$package"); fi
done
for architecture in $(printf '%s\n' "${foreign[@]}" | sed -n 's/.*://p' | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
        "${as_root[@]}" dpkg --add-architecture "$architecture"
done
"${apt_get[@]}" update
(( ${#native[@]} == 0 )) || "${apt_get[@]}" install -y "${native[@]}"
(( ${#foreign[@]} == 0 )) || "${apt_get[@]}" install -y --no-install-recommends "${foreign[@]}"
