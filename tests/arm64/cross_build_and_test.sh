#!/usr/bin/env bash
# Cross-builds the core and its unit tests for 64-bit ARM with Debian's
# g++-aarch64-linux-gnu and runs them under qemu-aarch64: the frame
# fingerprints and the unit tests, without the soak and the long sweeps.
#   cross_build_and_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(realpath "$1")
build=$(realpath -m "$2")

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
    if ! command -v "$tool" >/dev/null; then
        echo "arm64: $tool not found (Debian packages g++-aarch64-linux-gnu and qemu-user)" >&2
        exit 1
    fi
done

started=$SECONDS
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DTWIN_BUILD_SDL=OFF -DTWIN_BUILD_GIF=OFF -DTWIN_BUILD_BENCHMARKS=OFF \
    -DTWIN_BUILD_PNG=OFF -DTWIN_WEB_TESTS=OFF -DTWIN_RELIABILITY_TESTS=OFF >/dev/null
cmake --build "$build" --target unit_tests
built=$SECONDS

# The ELF header's machine field: 0xb7 is AArch64.
machine=$(od -An -tx1 -j18 -N2 "$build/unit_tests" | tr -d ' ')
[[ $machine == b700 ]] || { echo "arm64: $build/unit_tests is not an ARM64 program (machine $machine)" >&2; exit 1; }
# The soak, the long sweeps and the layout check (whose texts stand in the same cells on every
# machine) are the native build's; everything else runs here.
# The cross compiler's C library throughout (see cmake/aarch64-linux-gnu.cmake).
# An emulated program keeps to one core: the tests are split into a shard a core,
# each under a qemu-aarch64 of its own, which together run every test once.
shards=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
runs=()
for (( shard = 0; shard < shards; ++shard )); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
        qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib "$build/unit_tests" \
        --gtest_filter='-Soak.*:NumberFormatSweep.*:WorldToPixelSweep.ManyMillions*:LayoutCheck.*' --gtest_brief=1 \
        >"$logs/$shard" 2>&1 &
    runs+=("$!")
done
failed=()
for shard in "${!runs[@]}"; do
    wait "${runs[$shard]}" || failed+=("$shard")
    cat "$logs/$shard"
done
if (( ${#failed[@]} > 0 )); then
    echo "arm64: the tests failed in shard ${failed[*]} of $shards" >&2
    exit 1
fi
echo "arm64: built in $((built - started)) s, tests run in $((SECONDS - built)) s under qemu-aarch64"
