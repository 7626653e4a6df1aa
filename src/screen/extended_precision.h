#pragma once
#include <cstdint>

// A number of the x87 80-bit extended format (64-bit significand), held in
// integers so that every machine rounds it alike: significand x 2^exponent, negated when `negative`,
// the significand's top bit set unless the number is zero. Its exponent range
// is wider than any value here needs, so nothing overflows or underflows.
// (Sixteen bytes in this order, so it travels in registers.)
struct Extended {
    std::uint64_t significand = 0;
    int exponent = 0;
    bool negative = false;
};

// The double's value, exactly. Only for finite values.
Extended extendedFrom(double value);
// a - b and a x b rounded to 64 significant bits, nearest, ties to even, as the x87 rounds them.
Extended extendedDifference(Extended a, Extended b);
Extended extendedProduct(Extended a, Extended b);
// The nearest whole number, halves to even; values beyond +-2^62 saturate there.
std::int64_t roundedToWhole(Extended value);
