/*
 * Checks that worldToPixel gives the x87's results for swept inputs, for infinities and NaN, and
 * for points taken from scripted runs. The large sweep reduces its results to one digest per block
 * and compares these with a reference file, so it also works on machines without an x87. With
 * TWIN_HAVE_X87 the two mappings are compared directly too, and two further tests are compiled in.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "app/program.h"
#include "screen/graphics_helpers.h"
#include "platform/scripted/scripted_run.h"
#include "support/world_to_pixel_sweep.h"
#if TWIN_HAVE_X87
#include <atomic>
#include <thread>
#endif

namespace {
const std::filesystem::path referencePath = std::filesystem::path(TWIN_TEST_DATA_DIR) / "world-to-pixel-x87.txt";
const std::filesystem::path actualPath = std::filesystem::path(TWIN_TEST_OUTPUT_DIR) / "world-to-pixel-x87.txt";

// Returns a copy of the window, because the WorldScreen that holds it ends with this call.
WorldWindow systemWindow() {
    WorldScreen world;
    return world.screen.window;
}

// Puts the swept value on the axis the part is about and holds the other at 0, so a difference can
// be laid to one coordinate.
Pixel onAxis(const WorldWindow& window, const SweepPart& part, float value) {
    return part.rows ? worldToPixel(window, 0, value) : worldToPixel(window, value, 0);
}

std::vector<SweepDigests> readReference() {
    std::ifstream in(referencePath);
    return readSweepDigests(in);
}

#if TWIN_HAVE_X87
// Must place the value just as onAxis does, or the two mappings would be compared at different
// points.
Pixel x87OnAxis(const WorldWindow& window, const SweepPart& part, float value) {
    return part.rows ? x87WorldToPixel(window, 0, value) : x87WorldToPixel(window, value, 0);
}
#endif
}  // namespace

// Here every machine computes what the x87 computes; where there is an x87 the
// two are compared input by input, elsewhere block by block with the x87's digests.
TEST(WorldToPixelSweep, ManyMillionsOfInputsMapAsTheX87MapsThem) {
    const WorldWindow window = systemWindow();
    const std::vector<SweepDigests> reference = readReference();
    std::vector<SweepDigests> actual;
    int inputDifferences = 0;
    for (const SweepPart& part : sweepParts()) {
        SweepDigests digests{part.name(), {}};
        std::vector<std::int16_t> results(sweepBlockSize);
        for (std::size_t block = 0; block < sweepBlocks; ++block) {
            for (std::size_t i = 0; i < sweepBlockSize; ++i) {
                // The index runs on through the whole part: block 3 starts at 3 * sweepBlockSize,
                // which is how the failure message below turns a block back into its inputs.
                const std::uint64_t index = block * sweepBlockSize + i;
                const float value = sweepInput(part, index);
                results[i] = sweptCoordinate(part, onAxis(window, part, value));
#if TWIN_HAVE_X87
                const std::int16_t x87 = sweptCoordinate(part, x87OnAxis(window, part, value));
                // The count goes up only when the results differ, since && skips the increment
                // otherwise. Every difference is counted but only the first ten are printed.
                if (x87 != results[i] && ++inputDifferences <= 10)
                    ADD_FAILURE() << part.name() << " input " << index << ": " << std::hexfloat << value << " maps to "
                                  << results[i] << ", the x87 to " << x87;
                // From here on the x87's result stands in the block, so the digests written on
                // such a machine are the x87's own and do not depend on worldToPixel.
                results[i] = x87;
#endif
            }
            digests.blocks.push_back(blockDigest(results));
        }
        actual.push_back(std::move(digests));
    }
    EXPECT_EQ(0, inputDifferences);
    // The digests are written before the reference is judged, so the output file exists even when
    // the assertions below end the test.
    std::filesystem::create_directories(actualPath.parent_path());
    std::ofstream(actualPath) << [&] {
        std::ostringstream text;
        writeSweepDigests(text, actual);
        return text.str();
    }();
    // This and the two size and name checks in the loop are assertions because the indexing after
    // them would run past the end of a shorter reference, or compare different parts.
    ASSERT_EQ(actual.size(), reference.size()) << "no readable reference in " << referencePath
                                               << "; this machine's digests are in " << actualPath;
    for (std::size_t part = 0; part < actual.size(); ++part) {
        SCOPED_TRACE(actual[part].part);
        ASSERT_EQ(reference[part].part, actual[part].part);
        ASSERT_EQ(reference[part].blocks.size(), actual[part].blocks.size());
        int blockDifferences = 0;
        for (std::size_t block = 0; block < actual[part].blocks.size(); ++block)
            if (reference[part].blocks[block] != actual[part].blocks[block] && ++blockDifferences <= 5)
                ADD_FAILURE() << "block " << block << " (inputs " << block * sweepBlockSize << " to "
                              << (block + 1) * sweepBlockSize - 1 << ") differs from the x87's";
        EXPECT_EQ(0, blockDifferences);
    }
}

TEST(WorldToPixelSweep, DigestTextReadsBackAsWritten) {
    // The digests 0 and ~0 test the narrowest and the widest value, and the second part has no
    // blocks at all.
    const std::vector<SweepDigests> parts = {{"tiny-rows", {0, ~0ull, 0x0123456789abcdefull, 5, 6}}, {"empty", {}}};
    std::stringstream text;
    writeSweepDigests(text, parts);
    EXPECT_EQ(parts, readSweepDigests(text));
    // The header promises three blocks and two follow; text cut short must give nothing rather
    // than a partial list.
    std::istringstream cut("part tiny-rows blocks 3\n0000000000000001 0000000000000002\n");
    EXPECT_TRUE(readSweepDigests(cut).empty());
}

TEST(WorldToPixel, InfinitiesAndNaNLandOffScreenAsTheX87StoresThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        Pixel pixel;
    };
    // Rows grow downwards, so y = -inf gives the largest row and y = +inf the smallest. NaN gives
    // -32768 on either axis whatever its sign, and the finite 3.0e38f ends at the same limits as
    // infinity.
    const std::vector<Case> cases = {{inf, -inf, {32767, 32767}},
                                     {-inf, inf, {-32768, -32768}},
                                     {nan, nan, {-32768, -32768}},
                                     {-nan, 0, {-32768, 240}},
                                     {3.0e38f, -3.0e38f, {32767, 32767}}};
    const WorldWindow window = systemWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(c.pixel, worldToPixel(window, c.x, c.y));
#if TWIN_HAVE_X87
        EXPECT_EQ(c.pixel, x87WorldToPixel(window, c.x, c.y));
#endif
    }
}

#if TWIN_HAVE_X87
// Every point the program draws at, at the speeds of the frame fingerprints and
// a few more, as the x87 maps it.
TEST(WorldToPixelSweep, EveryPointTheProgramDrawsAtMapsAsTheX87MapsIt) {
    // Points are kept as bit patterns: these have a strict order even for NaN, keep 0 and -0
    // apart, and let a point drawn many times be checked once.
    std::set<std::pair<std::uint32_t, std::uint32_t>> points;
    for (const char* speed : {"0.1", "0.15", "0.25", "0.3", "0.4", "0.5", "0.6", "0.7", "0.75", "0.8", "0.866", "0.9",
                              "0.95", "0.99", "0.999", "0.9999"}) {
        ScriptedRun run(std::string(speed) + "\r");
        // The hook must be in place before play starts, or the points drawn until then would be
        // missed.
        run.screen.onWorldPoint = [&](float x, float y) {
            points.insert({std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y)});
        };
        run.play([](Screen& screen) { runProgram(screen); });
    }
    // Without this the test would pass with nothing compared if the hook were not called.
    ASSERT_GT(points.size(), 10000u);
    const WorldWindow window = systemWindow();
    int differences = 0;
    for (const auto& [xBits, yBits] : points) {
        const float x = std::bit_cast<float>(xBits), y = std::bit_cast<float>(yBits);
        if (worldToPixel(window, x, y) != x87WorldToPixel(window, x, y) && ++differences <= 10)
            ADD_FAILURE() << std::hexfloat << "(" << x << ", " << y << ")";
    }
    EXPECT_EQ(0, differences) << "of " << points.size() << " points";
}

// Every float of the window's range on both axes, some 4.5 thousand million
// inputs: minutes of work, so only when TWIN_EVERY_WINDOW_FLOAT is set.
TEST(WorldToPixelSweep, EveryFloatOfTheWindowMapsAsTheX87MapsIt) {
    // Only the variable's presence counts; its value is not looked at.
    if (std::getenv("TWIN_EVERY_WINDOW_FLOAT") == nullptr) GTEST_SKIP() << "set TWIN_EVERY_WINDOW_FLOAT to run";
    const WorldWindow window = systemWindow();
    std::atomic<std::uint64_t> differences{0}, inputs{0};
    auto sweepAxis = [&](bool rows, std::uint32_t lastBits, unsigned thread, unsigned threads) {
        const SweepPart part{SweepPart::Kind::WindowAndBeyond, rows};
        std::uint64_t localDifferences = 0, localInputs = 0;
        // The bit patterns of non-negative floats ascend with their values, so 0 to lastBits
        // covers every float from 0 to the limit, and the sign bit adds the negative ones. Threads
        // interleave: of 8 threads, number 3 takes 3, 11, 19 and so on, so no pattern is done
        // twice.
        for (std::uint64_t bits = thread; bits <= lastBits; bits += threads)
            for (std::uint32_t sign : {0u, 0x80000000u}) {
                const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits) | sign);
                ++localInputs;
                localDifferences += sweptCoordinate(part, onAxis(window, part, value)) !=
                                    sweptCoordinate(part, x87OnAxis(window, part, value));
            }
        // Each thread adds its totals once at the end, which spares an atomic operation per input.
        differences += localDifferences;
        inputs += localInputs;
    };
    // hardware_concurrency may return 0 when the number is not known.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    // t is captured by value because the loop changes it while the workers run.
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            sweepAxis(false, std::bit_cast<std::uint32_t>(320.0f), t, threads);
            sweepAxis(true, std::bit_cast<std::uint32_t>(240.0f), t, threads);
        });
    // All workers must have ended before the totals are read and before the variables they refer
    // to go away.
    for (std::thread& worker : workers) worker.join();
    std::cout << "every window float: " << inputs << " inputs, " << differences << " differ from the x87\n";
    EXPECT_EQ(0u, differences.load());
}
#endif
