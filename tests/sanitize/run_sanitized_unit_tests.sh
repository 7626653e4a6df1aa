#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer, UndefinedBehaviorSanitizer and
# the bounds checks of debug builds (the sanitized preset) in a build folder of
# their own and runs them all; any report fails the run. Only the unit tests and
# what they run are built, and the checks of the scripts, which run no compiled
# code, are left to the everyday build.
#   run_sanitized_unit_tests.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(realpath "$1")
build=$(realpath -m "$2")

cd "$source"
cmake --preset sanitized -B "$build" >/dev/null
cmake --build "$build" --target unit_tests
ctest --preset sanitized --test-dir "$build" -j "$(nproc)" -LE scripts
