#!/usr/bin/env bash
# Makes the release files in dist/: this machine's .deb (and with --arch arm64
# the Raspberry Pi's too), each with the web page inside, the single-file web
# page, a GIF of a whole run at 0.5 and the screenshot of the final prompt.
# Installs only the building and packaging tools (scripts/setup.sh release, and
# arm64), no test tools. Builds in build-release/, apart from the tests' build/.
#   scripts/release.sh [--arch arm64] [--maintainer 'NAME <ADDRESS>'] [--homepage URL] [--screenshot-url URL]
# The maintainer defaults to DEBFULLNAME <DEBEMAIL>; the homepage and the
# screenshot's address are left out of the package and its metadata unless given.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-release
dist=$root/dist

usage() {
    echo "usage: scripts/release.sh [--arch arm64] [--maintainer 'NAME <ADDRESS>'] [--homepage URL] [--screenshot-url URL]" >&2
    exit 2
}

architectures=("$(dpkg --print-architecture)")
lists=(release)
maintainer=
[[ -z ${DEBFULLNAME:-} || -z ${DEBEMAIL:-} ]] || maintainer="$DEBFULLNAME <$DEBEMAIL>"
settings=()
while (( $# > 0 )); do
    (( $# >= 2 )) || usage
    case $1 in
        --arch)
            [[ $2 == arm64 ]] || { echo "release: --arch takes arm64, the one cross build there is" >&2; exit 2; }
            [[ ${architectures[0]} == arm64 ]] || architectures+=(arm64)
            lists+=(arm64)
            ;;
        --maintainer) maintainer=$2 ;;
        --homepage | --screenshot-url) settings+=("$1" "$2") ;;
        *) usage ;;
    esac
    shift 2
done
if [[ -z $maintainer ]]; then
    echo "release: name the package's maintainer: --maintainer 'NAME <ADDRESS>', or set DEBFULLNAME and DEBEMAIL" >&2
    exit 2
fi

scripts/setup.sh "${lists[@]}"
echo "release: the web page"
web/build.sh "$build/web" >/dev/null
page=$build/web/index.html

rm -rf "$dist"
mkdir -p "$dist"
for architecture in "${architectures[@]}"; do
    echo "release: the $architecture .deb"
    scripts/package.sh --arch "$architecture" --maintainer "$maintainer" "${settings[@]}" --page "$page" \
        "$build/$architecture" "$dist" >/dev/null
done
native=$build/${architectures[0]}
version=$("$native/twin-paradox-gif" --version | cut -d' ' -f2)
cp "$page" "$dist/twin-paradox-$version.html"
cp "$native/share/final-0.5.png" "$dist/"
echo "release: a GIF of a whole run at 0.5"
"$native/twin-paradox-gif" 0.5 "$dist/twin-paradox-0.5.gif"
echo "release: in $dist:"
ls -l "$dist"
