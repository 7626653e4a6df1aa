/*
 * Checks a number format made of a 64-bit significand, a power-of-two exponent and a sign:
 * conversion from double, subtraction, multiplication and rounding to a whole number. Each test
 * runs a table of cases through one operation and names the current row with a scoped trace.
 * Results in the format itself are compared field by field, whole numbers as plain integers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "screen/extended_precision.h"

namespace {
constexpr std::uint64_t top = std::uint64_t{1} << 63;
constexpr std::uint64_t allOnes = ~std::uint64_t{0};

// Compares fields, not values, so a result must also be normalised: {1, 0} and {top, -63} both
// mean 1, but only the second passes where a table expects {top, -63}.
testing::AssertionResult same(Extended expected, Extended actual) {
    if (expected.significand == actual.significand && expected.exponent == actual.exponent &&
        expected.negative == actual.negative)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << (expected.negative ? "-" : "") << expected.significand
                                       << " x 2^" << expected.exponent << ", got " << (actual.negative ? "-" : "")
                                       << actual.significand << " x 2^" << actual.exponent;
}
}  // namespace

TEST(ExtendedPrecision, DoublesConvertExactlyWithTheTopBitSet) {
    struct Case {
        double value;
        Extended expected;
    };
    // A value is significand x 2^exponent, so 1.0 is 2^63 x 2^-63. The smallest denormal, 2^-1074,
    // is shifted up like the others, which gives the exponent -1074 - 63 = -1137.
    const std::vector<Case> cases = {{1.0, {top, -63, false}},
                                     {-0.75, {top | (top >> 1), -64, true}},
                                     {639.0 / 640, {0xff99999999999800ull, -64, false}},
                                     {std::numeric_limits<double>::denorm_min(), {top, -1137, false}},
                                     {0.0, {0, 0, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(same(c.expected, extendedFrom(c.value)));
    }
}

TEST(ExtendedPrecision, DifferencesRoundToSixtyFourBitsNearestWithTiesToEven) {
    struct Case {
        const char* what;
        Extended a, b, expected;
    };
    // Just below 1 the last place is worth 2^-64, so 1 - 2^-65 lies midway between allOnes x 2^-64
    // and 1. allOnes is odd, so the tie goes to 1, written {top, -63}.
    const std::vector<Case> cases = {
        {"2^63 + 1 - 1/2 ties down to even", {top + 1, 0}, {top, -64}, {top, 0}},
        {"2^63 + 3 - 1/2 ties up to even", {top + 3, 0}, {top, -64}, {top + 2, 0}},
        {"1 - 2^-64 needs all 64 bits", {top, -63}, {top, -127}, {allOnes, -64}},
        {"1 - 2^-65 ties to 1", {top, -63}, {top, -128}, {top, -63}},
        // 2^-65 + 2^-128: the lost bits of the smaller operand make it no tie.
        {"1 - 2^-65 - 2^-128 rounds down", {top, -63}, {top + 1, -128}, {allOnes, -64}},
        {"2^63 - 2^-70 is too small a change", {top, 0}, {top, -133}, {top, 0}},
        {"equal values cancel to zero", {top, 5}, {top, 5}, {0, 0}},
        {"a negative minus a positive", {top, 0, true}, {top, 0}, {top, 1, true}},
        {"the smaller minus the larger", {top, 0}, {top, 2}, {top + (top >> 1), 1, true}},
        {"minus zero", {top, -3}, {0, 0}, {top, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(same(c.expected, extendedDifference(c.a, c.b)));
    }
}

TEST(ExtendedPrecision, ProductsRoundToSixtyFourBitsNearestWithTiesToEven) {
    struct Case {
        const char* what;
        Extended a, b, expected;
    };
    const std::uint64_t twoTo32Plus1 = (std::uint64_t{1} << 32) + 1;
    // (2^32 + 1)^2 is 2^64 + 2^33 + 1, one bit too long. Halved, it ends in 1/2, and the tie goes
    // to the even 2^63 + 2^32 with exponent 1.
    const std::vector<Case> cases = {
        {"(2^32 + 1)^2 ties to even", {twoTo32Plus1, 0}, {twoTo32Plus1, 0}, {top + (std::uint64_t{1} << 32), 1}},
        {"(2^64 - 1)^2 rounds down", {allOnes, 0}, {allOnes, 0}, {allOnes - 1, 64}},
        {"signs multiply", {top, 0, true}, {top, 1, true}, {top, 64}},
        {"zero", {0, 0}, {top, 9, true}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(same(c.expected, extendedProduct(c.a, c.b)));
    }
}

TEST(ExtendedPrecision, WholeNumbersAreNearestWithHalvesToEvenAndSaturate) {
    struct Case {
        Extended value;
        std::int64_t expected;
    };
    const std::int64_t limit = std::int64_t{1} << 62;
    // {allOnes, -65} is just under 1/2 and must give 0; adding a half in 64-bit precision first
    // would round the sum up to 1. {top, 0} is 2^63, beyond the limit, so it stops at 2^62.
    const std::vector<Case> cases = {{{top, -64}, 0},           {{top | (top >> 1), -63}, 2},  {{top | (top >> 2), -62}, 2},
                                     {{top | (top >> 2), -62, true}, -2}, {{top | (top >> 1) | (top >> 2), -62, true}, -4},
                                     {{allOnes, -65}, 0},       {{allOnes, -64}, 1},           {{top, -129}, 0},
                                     {{top, 0}, limit},         {{top, 100, true}, -limit},    {{0, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.significand << " x 2^" << c.value.exponent);
        EXPECT_EQ(c.expected, roundedToWhole(c.value));
    }
}
