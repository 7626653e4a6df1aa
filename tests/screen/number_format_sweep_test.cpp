#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "screen/number_template.h"
#include "support/number_checks.h"

namespace {
#if defined(__EMSCRIPTEN__)
// Under node the sweep runs on one thread, several times slower: a lighter one.
constexpr std::uint64_t patternStride = 65537;
constexpr std::uint32_t ulpsAroundEdges = 1 << 12;
constexpr std::uint64_t halfwayEighths = 40'000;
#else
constexpr std::uint64_t patternStride = 257;
constexpr std::uint32_t ulpsAroundEdges = 1 << 16;
constexpr std::uint64_t halfwayEighths = 400'000;
#endif

// `count` float bit patterns, the i-th given by `bitsAt`.
struct PatternRun {
    std::uint64_t count;
    std::function<std::uint32_t(std::uint64_t)> bitsAt;
};

// Every `stride`-th pattern from `first` on.
PatternRun patterns(std::uint32_t first, std::uint64_t count, std::uint64_t stride = 1) {
    return {count, [=](std::uint64_t i) { return static_cast<std::uint32_t>(first + i * stride); }};
}

struct SweepResult {
    std::uint64_t values = 0;
    std::uint64_t problemCount = 0;
    std::vector<std::string> firstProblems;
};

// Formats every float of the runs through "####.##" and "#.##" on all cores.
SweepResult sweep(const std::vector<PatternRun>& runs) {
    std::vector<std::pair<std::size_t, std::uint64_t>> chunks;  // (run, chunk start)
    constexpr std::uint64_t chunkSize = 1 << 16;
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::uint64_t start = 0; start < runs[r].count; start += chunkSize) chunks.emplace_back(r, start);

    SweepResult result;
    std::mutex resultLock;
    std::atomic<std::size_t> nextChunk{0};
    const auto work = [&] {
        SweepResult mine;
        for (std::size_t c; (c = nextChunk++) < chunks.size();) {
            const PatternRun& run = runs[chunks[c].first];
            const std::uint64_t end = std::min(run.count, chunks[c].second + chunkSize);
            for (std::uint64_t i = chunks[c].second; i < end; ++i) {
                const float value = std::bit_cast<float>(run.bitsAt(i));
                for (const auto& [places, decimals] : {std::pair{4, 2}, std::pair{1, 2}}) {
                    std::string problem =
                        number_checks::fieldProblem(value, places, decimals, formatField(value, places, decimals));
                    if (problem.empty()) continue;
                    ++mine.problemCount;
                    if (mine.firstProblems.size() < 10) mine.firstProblems.push_back(std::move(problem));
                }
                ++mine.values;
            }
        }
        const std::lock_guard<std::mutex> hold(resultLock);
        result.values += mine.values;
        result.problemCount += mine.problemCount;
        for (std::string& p : mine.firstProblems)
            if (result.firstProblems.size() < 10) result.firstProblems.push_back(std::move(p));
    };
    const unsigned threadCount = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;
    try {
        for (unsigned t = 0; t < threadCount; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No threads to be had (WebAssembly without them): this one does the rest.
        work();
    }
    for (std::thread& t : threads) t.join();
    return result;
}

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every float within `ulps` steps of the value, on both sides.
PatternRun around(float value, std::uint32_t ulps) { return patterns(bitsOf(value) - ulps, 2 * ulps + 1); }

// Where the rounded magnitude gains a digit (10^m - 0.005) or a value stops
// rounding to zero (0.005), every field's layout changes: the densest sweep goes there.
std::vector<PatternRun> denseSweep() {
    std::vector<PatternRun> runs;
    // A stride through all 2^32 patterns touches every exponent and both signs.
    runs.push_back(patterns(0, (std::uint64_t{1} << 32) / patternStride + 1, patternStride));
    std::vector<float> edges = {0.005f};
    for (double power = 1; power <= 1e9; power *= 10) edges.push_back(static_cast<float>(power - 0.005));
    for (float edge : edges) {
        runs.push_back(around(edge, ulpsAroundEdges));
        runs.push_back(around(-edge, ulpsAroundEdges));
    }
    // Both signs of every float exactly halfway between two hundredths below 10^5
    // (10^4 under node): the odd eighths, which must round up.
    for (const float sign : {1.0f, -1.0f}) {
        runs.push_back({halfwayEighths, [sign](std::uint64_t i) {
                            return bitsOf(sign * static_cast<float>(2 * i + 1) / 8);
                        }});
    }
    return runs;
}

std::uint64_t totalValues(const std::vector<PatternRun>& runs) {
    std::uint64_t total = 0;
    for (const PatternRun& run : runs) total += run.count;
    return total;
}
}  // namespace

TEST(NumberFormatSweep, FloatsFitTheirFieldExactlyAndOverflowToThePercentForm) {
    // TWIN_FORMAT_SWEEP=all checks every one of the 2^32 bit patterns (minutes on many cores).
    const char* scope = std::getenv("TWIN_FORMAT_SWEEP");
    const bool everyPattern = scope && std::string(scope) == "all";
    const std::vector<PatternRun> runs =
        everyPattern ? std::vector<PatternRun>{patterns(0, std::uint64_t{1} << 32)} : denseSweep();

    const auto started = std::chrono::steady_clock::now();
    const SweepResult result = sweep(runs);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "format sweep: " << result.values << " floats, each through ####.## and #.##, in " << elapsed
              << " s on " << std::thread::hardware_concurrency() << " threads\n";

    EXPECT_EQ(totalValues(runs), result.values);
    EXPECT_EQ(0u, result.problemCount);
    for (const std::string& problem : result.firstProblems) ADD_FAILURE() << problem;
}

TEST(NumberFormatSweep, CheckerCatchesFieldsThatAreWrong) {
    struct Case {
        float value;
        int places, decimals;
        const char* field;
    };
    const Case wrongFields[] = {
        {0.125f, 1, 2, "0.12"},         // halfway rounds up
        {1.005f, 1, 2, "1.01"},         // the held value lies below halfway
        {0.5f, 4, 2, "0.50"},           // not the fixed width
        {-0.001f, 4, 2, "   0.00"},     // the sign of a tiny negative
        {-0.0f, 4, 2, "  -0.00"},       // negative zero takes none
        {-0.5f, 1, 2, "%-0.50"},        // no leading zero where there is no room: -.50
        {9999.995f, 4, 2, "9999.99"},   // held as 9999.9951171875
        {-1000, 4, 2, "-1000.00"},      // overflow needs "%"
        {123456789.0f, 4, 2, "%123456792.00"},  // beyond four extra places: exponential
        {1e20f, 4, 2, "%1.00E+21"},     // exponent off by one
        {1e20f, 4, 2, "%1.00E+2"},      // exponent needs two digits
        {NAN, 4, 2, "NaN"},
        {-INFINITY, 1, 2, "%Inf"},
    };
    for (const Case& c : wrongFields)
        EXPECT_NE("", number_checks::fieldProblem(c.value, c.places, c.decimals, c.field)) << c.field;

    const Case rightFields[] = {
        {0.125f, 1, 2, "0.13"},       {1.005f, 1, 2, "1.00"},        {-0.5f, 1, 2, "-.50"},
        {-0.001f, 4, 2, "  -0.00"},   {9999.995f, 4, 2, "%10000.00"}, {-1000, 4, 2, "%-1000.00"},
        {1e20f, 4, 2, "%1.00E+20"},   {12345678, 4, 2, "%12345678.00"}, {-INFINITY, 1, 2, "%-Inf"},
    };
    for (const Case& c : rightFields)
        EXPECT_EQ("", number_checks::fieldProblem(c.value, c.places, c.decimals, c.field)) << c.field;
}
