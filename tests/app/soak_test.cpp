#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "support/reference_run.h"

namespace {
#if defined(__EMSCRIPTEN__)
// Under node, several times slower and with no memory of its own to measure:
// ten repeats still compare every frame.
constexpr int repeatCount = 10;
#else
constexpr int repeatCount = 100;
#endif
constexpr const char* soakSpeed = "0.9999\r";
// A repeat takes under 80 s of virtual time; each answer comes well after its final prompt.
const Ticks answerInterval = seconds(100);
// Allocator noise stays far below this; a leak of even a few kilobytes a repeat would not.
constexpr long residentGrowthLimit = 256 * 1024;

#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__)
// AddressSanitizer keeps freed blocks in quarantine, and under node the process
// is node's, so resident memory says nothing there.
constexpr bool residentMemoryMeaningful = false;
#else
constexpr bool residentMemoryMeaningful = true;
#endif

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0;
    long residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

// The rows of the raster from first to last, eight pixels at a time in four
// independent lanes, which keeps hashing cheap beside drawing.
std::uint64_t rowsHash(const Raster& raster, int first, int last) {
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    for (int y = first; y <= last; ++y) {
        const std::uint8_t* row = raster.row(y);
        for (int x = 0; x < Raster::width; x += 32) {
            for (int lane = 0; lane < 4; ++lane) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, row + x + 8 * lane, sizeof eight);
                lanes[lane] = (lanes[lane] ^ eight) * 0x9e3779b97f4a7c15ull;
            }
        }
    }
    std::uint64_t hash = mix(static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last));
    for (std::uint64_t lane : lanes) hash = mix(hash, lane);
    return hash;
}

// One repeat as the user sees it: every frame's picture and its time from the repeat's first frame.
struct RepeatDigest {
    std::uint64_t frames = 0;
    std::uint64_t finalPicture = 0;
    int frameCount = 0;
    friend bool operator==(const RepeatDigest&, const RepeatDigest&) = default;
};
}  // namespace

TEST(Soak, HundredRepeatsAtOneSpeedShowTheSameFramesAndKeepTheirMemory) {
    const auto started = std::chrono::steady_clock::now();
    const std::size_t framesPerRepeat = frameTimesOfOneRepeat(soakSpeed).size();
    ASSERT_GT(framesPerRepeat, 2000u);

    ScriptedRun run(soakSpeed);
    for (int repeat = 1; repeat < repeatCount; ++repeat) run.platform.keyAt(answerInterval * repeat, "x");
    run.platform.keyAt(answerInterval * repeatCount, " ");

    // Rows changed since the last frame: hashing only those, with the picture
    // otherwise unchanged, follows every frame's whole picture at little cost.
    Raster::RowRange changed;
    run.platform.onPresent = [&](const Raster& raster, Ticks) {
        const Raster::RowRange rows = raster.dirtyRows();
        changed.first = std::min(changed.first, rows.first);
        changed.last = std::max(changed.last, rows.last);
    };

    std::vector<RepeatDigest> digests(repeatCount);
    std::size_t frame = 0;
    Ticks repeatStart{0};
    long residentAfterFirstRepeat = 0;
    run.screen.onFramePause = [&] {
        const std::size_t repeat = frame / framesPerRepeat;
        const std::size_t frameInRepeat = frame % framesPerRepeat;
        ++frame;
        if (repeat >= digests.size()) return;
        if (frameInRepeat == 0) {
            repeatStart = run.platform.now();
            if (repeat == 1) residentAfterFirstRepeat = residentBytes();
        }
        RepeatDigest& digest = digests[repeat];
        digest.frames = mix(digest.frames, static_cast<std::uint64_t>((run.platform.now() - repeatStart).count()));
        if (!changed.empty())
            digest.frames = mix(digest.frames, rowsHash(run.screen.raster, changed.first, changed.last));
        changed = Raster::RowRange{};
        ++digest.frameCount;
        if (frameInRepeat + 1 == framesPerRepeat)
            digest.finalPicture = rowsHash(run.screen.raster, 0, Raster::height - 1);
    };

    const int exitStatus = run.play([](Screen& screen) { runProgram(screen); }).value_or(-1);
    const long residentAtEnd = residentBytes();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_EQ(0, exitStatus);
    EXPECT_EQ(framesPerRepeat * repeatCount, frame);
    EXPECT_EQ(static_cast<int>(framesPerRepeat), digests[0].frameCount);
    for (int repeat = 1; repeat < repeatCount; ++repeat)
        EXPECT_TRUE(digests[static_cast<std::size_t>(repeat)] == digests[0]) << "repeat " << repeat + 1;

    const long growth = residentAtEnd - residentAfterFirstRepeat;
    std::cout << "soak: " << repeatCount << " repeats of " << framesPerRepeat << " frames in " << elapsed
              << " s; resident memory " << residentAfterFirstRepeat / 1024 << " KiB after the first repeat, "
              << residentAtEnd / 1024 << " KiB after the last (" << growth / 1024 << " KiB)\n";
    if (residentMemoryMeaningful) {
        EXPECT_LT(growth, residentGrowthLimit);
    }
}
