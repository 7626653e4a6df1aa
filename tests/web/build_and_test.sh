#!/usr/bin/env bash
# Builds the browser version with its unit tests, runs those under node, and
# drives the page in headless Chromium against the desktop's golden pictures:
# typed on a keyboard, then tapped on touch screens; then types the shared key
# list into the key-log page.
# Usage: tests/web/build_and_test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "$1")
echo "web test: building the page and the unit tests with emscripten"
"$root/web/build.sh" --unit-tests "$build"
# The page is one file to fetch, also on a slow line: it stays under 300 KB.
largestPage=300000
pageBytes=$(stat -c %s "$build/index.html")
if (( pageBytes > largestPage )); then
  echo "web test: the page is $pageBytes bytes, more than $largestPage" >&2
  exit 1
fi
echo "web test: the page is $pageBytes bytes (at most $largestPage)"
echo "web test: the unit tests under node"
node "$build/unit_tests_node.js" --gtest_brief=1
# The browsers' drivers' pinned packages, installed once for all of them.
packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT
"$root/tests/web/install_packages.sh" "$packages"
export TWIN_WEB_PACKAGES="$packages"
echo "web test: the page in headless Chromium, and the shared key list in the key-log page"
"$root/tests/web/run_web_e2e.sh" "$build/index.html" "$root/tests/data/pause-0.5.png" "$build/test-output" \
  "$build/key-log.html" "$root/tests/data/key_presses.tsv"
echo "web test: the page tapped on touch screens"
"$root/tests/web/in_chromium.sh" touch_e2e.mjs "$build/index.html" \
  "$root/tests/data/pause-0.5.png" "$root/tests/data/final-0.5.png" "$build/test-output"
