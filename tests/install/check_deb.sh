#!/usr/bin/env bash
# Builds the .deb with CPack from the build folder and inspects it: its
# control fields with the Depends that dpkg-shlibdeps computed, the maintainer
# (in the changelog too) and homepage that the build was given (a build given
# no maintainer gets a test's own here), exactly the listed files owned by root, the web page when
# the build has one, and lintian's verdict when lintian is installed.
#   check_deb.sh BUILD_DIR VERSION [ARCH]   (ARCH: arm64 for a cross build; default this machine's)
set -euo pipefail

build=$(realpath "$1")
version=$2
arch=${3:-$(dpkg --print-architecture)}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/build_settings.sh"

fail() {
    echo "deb test FAILED: $*"
    exit 1
}
step() { echo "deb test: $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (run scripts/setup.sh)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

maintainer=$(build_setting TWIN_MAINTAINER)
cpack_settings=()
if [[ -z $maintainer ]]; then
    maintainer="Package Test <package-test@example.org>"
    cpack_settings=(-D CPACK_DEBIAN_PACKAGE_MAINTAINER="$maintainer")
fi
homepage=$(build_setting TWIN_HOMEPAGE)

step "cpack -G DEB"
(cd "$build" && cpack -G DEB "${cpack_settings[@]}" -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/twin-paradox_${version}_$arch.deb
[[ -f $deb ]] || fail "no $(basename "$deb") in: $(ls "$work")"

step "dpkg-deb --info"
dpkg-deb --info "$deb" >"$work/info.txt"
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == twin-paradox ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Section) == education ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) == "$maintainer" ]] || fail "Maintainer: $(field Maintainer), expected $maintainer"
[[ $(field Homepage) == "$homepage" ]] || fail "Homepage: \"$(field Homepage)\", expected \"$homepage\""
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
# Computed from the programs' libraries, so each comes with the lowest version they need.
for library in libc6 libsdl2-2.0-0 libgif7 libstdc++6 libgcc-s1; do
    pattern="(^|, )${library//+/\\+} \(>= [0-9][^)]*\)(,|$)"
    grep -Eq "$pattern" <<<"$depends" || fail "Depends lacks $library with a version: $depends"
done
echo "deb test: Depends: $depends"

step "dpkg-deb --contents"
dpkg-deb --contents "$deb" >"$work/contents.txt"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents.txt" | LC_ALL=C sort >"$work/files.txt"
expected_files >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/files.txt" || fail "the package's files differ from tests/install/installed_files.txt"
dpkg-deb -x "$deb" "$work/unpacked"
trailer=$(zcat "$work/unpacked/usr/share/doc/twin-paradox/changelog.gz" | tail -n1)
[[ $trailer == " -- $maintainer  "* ]] || fail "the changelog's last line does not name $maintainer: $trailer"
page=$(built_page)
if [[ -n $page ]]; then
    cmp "$page" "$work/unpacked/$page_path" || fail "the package's $page_path is not $page"
    step "the web page: $page"
fi
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents.txt" || fail "files not owned by root/root"
grep -E '^-rwxr-xr-x .* \./usr/bin/twin-paradox$' "$work/contents.txt" >/dev/null || fail "usr/bin/twin-paradox is not rwxr-xr-x"

if command -v lintian >/dev/null; then
    step "lintian"
    # Running as root draws a remark of lintian's own, not about the package.
    verdict=0
    lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 || verdict=$?
    grep -v 'running with root privileges' "$work/lintian.txt" || true
    [[ $verdict == 0 ]] || fail "lintian found errors or warnings"
else
    step "lintian is not installed: skipped"
fi
step "all checks passed"
