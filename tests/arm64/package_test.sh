#!/usr/bin/env bash
# The arm64 .deb as scripts/release.sh --arch arm64 makes it: cross-built by
# scripts/package.sh with a maintainer and homepage given, checked by
# tests/install/check_deb.sh (fields, arm64 Depends, files, lintian), then its
# programs run from the unpacked package under qemu-aarch64 against Debian's
# arm64 libraries: --version, --help, and a GIF clip equal byte for byte to the
# one this machine's twin-paradox-gif writes; the icons, drawn by the arm64
# tools at build time, equal this machine's too.
#   package_test.sh SOURCE_DIR BUILD_DIR NATIVE_BUILD_DIR VERSION
set -euo pipefail
source=$(realpath "$1")
build=$(realpath -m "$2")
native=$(realpath "$3")
version=$4

fail() {
    echo "arm64 package test FAILED: $*"
    exit 1
}
step() { echo "arm64 package test: $*"; }

for tool in aarch64-linux-gnu-g++ qemu-aarch64 dpkg-deb; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (run scripts/setup.sh arm64)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

started=$SECONDS
step "scripts/package.sh --arch arm64"
maintainer="Package Test <package-test@example.org>"
homepage=https://example.org/twin-paradox
deb=$("$source/scripts/package.sh" --arch arm64 --maintainer "$maintainer" --homepage "$homepage" \
    "$build" "$work/out") || fail "scripts/package.sh"
[[ $(basename "$deb") == "twin-paradox_${version}_arm64.deb" ]] || fail "made $deb"
step "built in $((SECONDS - started)) s"

bash "$source/tests/install/check_deb.sh" "$build" "$version" arm64 || fail "check_deb.sh"

root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/twin-paradox
gif=$root/usr/bin/twin-paradox-gif
# The ELF header's machine field: 0xb7 is AArch64.
for binary in "$program" "$gif"; do
    machine=$(od -An -tx1 -j18 -N2 "$binary" | tr -d ' ')
    [[ $machine == b700 ]] || fail "$binary is not an ARM64 program (machine $machine)"
done
# Debian's arm64 loader and libraries (libc6:arm64 and the Depends), not the cross compiler's.
export QEMU_LD_PREFIX=/
step "--version and --help under qemu-aarch64"
[[ $(qemu-aarch64 "$program" --version) == "twin-paradox $version" ]] || fail "twin-paradox --version"
[[ $(qemu-aarch64 "$gif" --version) == "twin-paradox-gif $version" ]] || fail "twin-paradox-gif --version"
qemu-aarch64 "$program" --help >"$work/help.txt" || fail "twin-paradox --help"
grep -qF "Usage: twin-paradox [OPTIONS]" "$work/help.txt" && grep -qF -- "--speed BETA" "$work/help.txt" ||
    fail "twin-paradox --help: $(cat "$work/help.txt")"

step "a GIF clip of the turn-around at 0.5, on arm64 and here"
clip=(--from 50 --to 52 0.5)
qemu-aarch64 "$gif" "${clip[@]}" "$work/arm64.gif" >/dev/null || fail "twin-paradox-gif under qemu-aarch64"
"$native/twin-paradox-gif" "${clip[@]}" "$work/native.gif" >/dev/null || fail "$native/twin-paradox-gif"
cmp "$work/native.gif" "$work/arm64.gif" || fail "the arm64 GIF differs from this machine's"
diff -r "$native/share/icons" "$root/usr/share/icons" || fail "the arm64 icons differ from this machine's"
step "all checks passed in $((SECONDS - started)) s ($(stat -c %s "$work/arm64.gif") bytes of GIF alike)"
