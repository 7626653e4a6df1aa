#!/usr/bin/env bash
# Builds the number-input fuzz target with clang and runs it for a bounded time
# on the seed corpus kept in tests/fuzz-corpus/number_input.
#   fuzz/run.sh BUILD_DIR [SECONDS]
# Fails on a crash, a hang (10 s for one input), a leak or a broken invariant;
# the input that did it is left in BUILD_DIR/findings. Fix the fault, then keep
# that input in the seed corpus as a regression case.
set -euo pipefail

build=$(realpath -m "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/../tests/fuzz-corpus/number_input

for tool in clang clang++; do
    command -v "$tool" >/dev/null || { echo "fuzz: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done
# A folder configured when this build had a CMakeLists.txt of its own starts afresh.
grep -qs "^CMAKE_HOME_DIRECTORY:INTERNAL=$(realpath "$here/..")$" "$build/CMakeCache.txt" || rm -f "$build/CMakeCache.txt"
CC=clang CXX=clang++ cmake -S "$here/.." -B "$build" -G Ninja -DTWIN_BUILD_FUZZER=ON >/dev/null
cmake --build "$build" --target number_input_fuzzer

# New inputs go to a corpus in the build folder; the kept seeds stay as they are.
mkdir -p "$build/corpus" "$build/findings"
log=$build/fuzz.log
status=0
"$build/number_input_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$here/number_input.dict" -artifact_prefix="$build/findings/" -print_final_stats=1 \
    "$build/corpus" "$seeds" >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
seconds_taken=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n1)
if (( status != 0 )); then
    tail -n 60 "$log"
    echo "fuzz: FINDING after ${runs:-?} inputs; the input is in $build/findings: $(ls "$build/findings")"
    exit 1
fi
echo "fuzz: ${runs:-?} inputs in ${seconds_taken:-$seconds} s without a finding" \
     "(corpus $(ls "$build/corpus" | wc -l) inputs, $(ls "$seeds" | wc -l) kept seeds)"
