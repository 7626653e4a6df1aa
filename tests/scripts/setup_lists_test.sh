#!/usr/bin/env bash
# scripts/setup.sh: the run list holds only what building and running the
# program needs, the test list holds all of it and more, and a system without
# dpkg-query or apt-get is told in one line what to install by hand.
#   setup_lists_test.sh SOURCE_DIR
set -euo pipefail
setup=$(realpath "$1")/scripts/setup.sh

fail() {
    echo "setup test FAILED: $*"
    exit 1
}

run_list=$(bash "$setup" --list run)
test_list=$(bash "$setup" --list test)
[[ -n $run_list ]] || fail "--list run is empty"
for package in $run_list; do
    grep -qx -- "$package" <<<"$test_list" || fail "$package is in the run list but not in the test list"
done
for heavy in emscripten chromium firefox-esr clang nodejs npm xvfb openbox; do
    ! grep -q -- "^$heavy" <<<"$run_list" || fail "the run list names $heavy: $run_list"
done
for needed in libsdl2-dev libcli11-dev cmake; do
    grep -qx -- "$needed" <<<"$run_list" || fail "the run list lacks $needed"
done
for needed in emscripten chromium firefox-esr lintian desktop-file-utils appstream man-db dpkg-dev; do
    grep -qx -- "$needed" <<<"$test_list" || fail "the test list lacks $needed"
done
echo "setup test: --list run: $(wc -l <<<"$run_list") packages, none of the test tools"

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
