#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build folder of their own and runs them all; any report fails the run.
#   run_sanitized_unit_tests.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(realpath "$1")
build=$(realpath -m "$2")

# No window, browser or nested reliability tests: only the unit tests.
cmake -S "$source" -B "$build" -G Ninja -DTWIN_SANITIZE=ON -DTWIN_WEB_TESTS=OFF -DTWIN_BUILD_SDL=OFF \
    -DTWIN_RELIABILITY_TESTS=OFF >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
