#!/usr/bin/env bash
# scripts/setup.sh: the run list holds only what building and running the
# program needs, the release list only what the release files need (no test
# tools), the test list holds all of them and more; only missing packages are
# installed, arm64 ones after adding the architecture once; and a system without
# dpkg-query or apt-get is told in one line what to install by hand.
#   setup_lists_test.sh SOURCE_DIR
set -euo pipefail
setup=$(realpath "$1")/scripts/setup.sh

fail() {
    echo "setup test FAILED: $*"
    exit 1
}

run_list=$(bash "$setup" --list run)
release_list=$(bash "$setup" --list release)
arm64_list=$(bash "$setup" --list arm64)
test_list=$(bash "$setup" --list test)
[[ -n $run_list ]] || fail "--list run is empty"
contains() {
    local list=$1 name=$2 package; shift 2
    for package in "$@"; do
        grep -qx -- "$package" <<<"$list" || fail "the $name list lacks $package"
    done
}
lacks() {
    local list=$1 name=$2 package; shift 2
    for package in "$@"; do
        ! grep -q -- "^$package" <<<"$list" || fail "the $name list names $package"
    done
}
test_tools=(chromium firefox-esr clang nodejs npm xvfb openbox lintian libgtest-dev libbenchmark-dev qemu-user googletest)
contains "$run_list" run libsdl2-dev libcli11-dev cmake ninja-build gzip xdg-user-dirs console-setup-linux
lacks "$run_list" run emscripten libgif-dev "${test_tools[@]}"
contains "$release_list" release $run_list libgif-dev emscripten dpkg-dev file
lacks "$release_list" release "${test_tools[@]}" g++-aarch64-linux-gnu
contains "$arm64_list" arm64 g++-aarch64-linux-gnu qemu-user libsdl2-dev:arm64 libpng-dev:arm64 libgif-dev:arm64 dpkg-dev
contains "$test_list" test $release_list $arm64_list chromium chromium-sandbox firefox-esr lintian desktop-file-utils appstream man-db
[[ $(bash "$setup" --list release arm64) == "$(awk '!seen[$0]++' <<<"$release_list"$'\n'"$arm64_list")" ]] ||
    fail "--list release arm64 is not both lists, each package once"
echo "setup test: --list run: $(wc -l <<<"$run_list"), release: $(wc -l <<<"$release_list") packages, none of the test tools"

status=0
bash "$setup" --list 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "--list without a list: exit status $status, expected 2"

# Bash alone, no dpkg-query or apt-get on the PATH.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
env PATH="$work" "$(command -v bash)" "$setup" run >"$work/out" 2>"$work/err" || status=$?
[[ $status == 1 ]] || fail "without dpkg-query and apt-get: exit status $status, expected 1"
[[ ! -s $work/out && $(wc -l <"$work/err") == 1 ]] || fail "without dpkg-query and apt-get: expected one line on stderr, got: $(cat "$work/out" "$work/err")"
for package in $run_list; do
    grep -qw -- "$package" "$work/err" || fail "the line does not name $package: $(cat "$work/err")"
done
echo "setup test: without dpkg-query and apt-get: $(cat "$work/err")"

# A stand-in dpkg and apt-get: libsdl2-dev is installed for this machine only,
# everything else of the run list is installed, and no architecture is added.
fake=$work/fake
mkdir -p "$fake"
for package in $run_list; do echo "$package amd64 installed"; done >"$work/installed"
cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/bash
awk -v name="${@: -1}" '$1 == name { print $2, $3 }' "$FAKE_STATE/installed"
FAKE
cat >"$fake/dpkg" <<'FAKE'
#!/bin/bash
echo "dpkg $*" >>"$FAKE_STATE/calls"
case $1 in
    --print-architecture) echo amd64 ;;
    --print-foreign-architectures) cat "$FAKE_STATE/foreign" 2>/dev/null || true ;;
    --add-architecture) echo "$2" >>"$FAKE_STATE/foreign" ;;
esac
FAKE
printf '#!/bin/bash\necho "apt-get $*" >>"$FAKE_STATE/calls"\n' >"$fake/apt-get"
printf '#!/bin/bash\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*
fake_setup() {
    rm -f "$work/calls"
    env PATH="$fake:$PATH" FAKE_STATE="$work" bash "$setup" "$@" >/dev/null || fail "setup.sh $* with the stand-ins"
}
fake_setup run
[[ ! -e $work/calls || -z $(grep apt-get "$work/calls") ]] || fail "setup.sh run with all installed ran: $(cat "$work/calls")"
for round in first second; do
    fake_setup arm64
    installs=$(grep '^apt-get .*install' "$work/calls")
    expected="apt-get -q -o DPkg::Lock::Timeout=600 install -y g++-aarch64-linux-gnu qemu-user dpkg-dev file"
    expected+=$'\n'"apt-get -q -o DPkg::Lock::Timeout=600 install -y --no-install-recommends libsdl2-dev:arm64 libpng-dev:arm64 libgif-dev:arm64 libstdc++6:arm64"
    [[ $installs == "$expected" ]] || fail "setup.sh arm64, $round time, installed: $installs"
    [[ $(cat "$work/foreign") == arm64 ]] || fail "setup.sh arm64, $round time: foreign architectures: $(cat "$work/foreign")"
done
grep -q -- '--add-architecture' "$work/calls" && fail "the second setup.sh arm64 added arm64 again"
echo "setup test: arm64 added once, its libraries installed without recommends, what is installed left alone"
