#!/usr/bin/env bash
# Builds the browser version: one self-contained page, BUILD_DIR/index.html.
# With --unit-tests it also builds the unit tests for node, BUILD_DIR/unit_tests_node.js.
# Usage: web/build.sh [--unit-tests] [BUILD_DIR]   (default: build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
unitTests=OFF
if [[ "${1:-}" == --unit-tests ]]; then
  unitTests=ON
  shift
fi
build=$(realpath -m "${1:-$root/build-web}")

if ! command -v emcmake >/dev/null; then
  echo "web/build.sh: emcmake not found (Debian package emscripten)" >&2
  exit 1
fi
# emcc's JavaScript tools need acorn and friends, which Debian keeps outside node's default path.
if [[ -z "${NODE_PATH:-}" ]]; then
  for modules in /usr/share/nodejs /usr/lib/nodejs; do
    if [[ -d "$modules/acorn" ]]; then
      export NODE_PATH="$modules"
      break
    fi
  done
fi

# A folder configured when this build had a CMakeLists.txt of its own starts afresh.
grep -qs "^CMAKE_HOME_DIRECTORY:INTERNAL=$(realpath "$root")$" "$build/CMakeCache.txt" || rm -f "$build/CMakeCache.txt"
emcmake cmake -S "$root" -B "$build" -DTWIN_WEB_UNIT_TESTS="$unitTests" >/dev/null
cmake --build "$build" -j "$(nproc)"
if [[ "$unitTests" == ON ]]; then
  cmake --build "$build" -j "$(nproc)" --target unit_tests_node
fi
echo "web/build.sh: $build/index.html, $(stat -c %s "$build/index.html") bytes"
