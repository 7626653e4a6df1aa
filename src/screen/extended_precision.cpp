/*
 * Subtracts, multiplies and rounds to whole numbers on 64-bit significands, using integers only. A
 * double enters through extendedFrom; differences and products are formed in 128 bits, with a
 * sticky flag for bits lost in alignment, and rounded cuts them back to 64 bits. roundedToWhole
 * then leaves the format. The steps rely on nonzero operands having the top significand bit set,
 * and their Extended results keep to that rule.
 */
#include "screen/extended_precision.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "screen/numeric_checks.h"

namespace {
__extension__ using Wide = unsigned __int128;

constexpr int significandBits = 64;
constexpr std::int64_t wholeLimit = std::int64_t{1} << 62;

int bitWidth(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    const auto width = high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(value));
    return static_cast<int>(width);
}

Wide lowBits(int count) { return (Wide{1} << count) - 1; }

// magnitude x 2^exponent, plus less than one unit of its last place when
// `sticky`, rounded to 64 bits. Sticky bits only come with wide magnitudes.
Extended rounded(bool negative, Wide magnitude, int exponent, bool sticky) {
    if (magnitude == 0) return {};
    const int width = bitWidth(magnitude);
    if (width <= significandBits) {
        const int shift = significandBits - width;
        return {static_cast<std::uint64_t>(magnitude) << shift, exponent - shift, negative};
    }
    const int dropped = width - significandBits;
    Wide kept = magnitude >> dropped;
    const Wide rest = magnitude & lowBits(dropped);
    const Wide half = Wide{1} << (dropped - 1);
    exponent += dropped;
    // A tie goes to the even neighbour, unless sticky shows that the true value lies just above
    // the half.
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
        ++kept;
        // Rounding up 64 one bits gives 2^64, one bit too wide; halving it to 2^63 and raising the
        // exponent keeps the value.
        if (bitWidth(kept) > significandBits) {
            kept >>= 1;
            ++exponent;
        }
    }
    return {static_cast<std::uint64_t>(kept), exponent, negative};
}

// Comparing exponents first is valid only for normalized nonzero operands, so sum returns early on
// zeros.
bool smallerMagnitude(const Extended& a, const Extended& b) {
    return a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
}

Extended sum(Extended a, Extended b) {
    if (b.significand == 0) return a;
    if (a.significand == 0) return b;
    if (smallerMagnitude(a, b)) std::swap(a, b);
    // The larger operand fills bits 126..63, which leaves 63 guard bits below
    // it and a spare bit above for a carry.
    const Wide larger = Wide{a.significand} << 63;
    const int exponent = a.exponent - 63;
    const int gap = a.exponent - b.exponent;
    Wide smaller = 0;
    bool sticky = false;
    if (gap <= 63) {
        smaller = Wide{b.significand} << (63 - gap);
    } else if (gap - 63 < significandBits) {
        // For a gap of 64 to 126 the low gap - 63 bits fall off, and sticky records whether one of
        // them was set.
        smaller = Wide{b.significand} >> (gap - 63);
        sticky = (Wide{b.significand} & lowBits(gap - 63)) != 0;
    } else {
        sticky = true;
    }
    if (a.negative == b.negative) return rounded(a.negative, larger + smaller, exponent, sticky);
    // Lost bits of the smaller operand make the difference a little smaller:
    // one unit less, plus a fraction of a unit that the sticky bit stands for.
    const Wide difference = larger - smaller - (sticky ? 1 : 0);
    return rounded(a.negative, difference, exponent, sticky);
}
}  // namespace

Extended extendedFrom(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    if (significand == 0) return {};
    const int shift = std::countl_zero(significand);
    // 1.0 has biased exponent 1023 and significand 2^52, so the shift is 11 and the exponent -63,
    // giving 2^63 x 2^-63. Subnormals count as biased exponent 1, without the implicit bit.
    return {significand << shift, (biased == 0 ? 1 : biased) - 1075 - shift, negative};
}

Extended extendedDifference(Extended a, Extended b) {
    b.negative = !b.negative;
    return sum(a, b);
}

Extended extendedProduct(Extended a, Extended b) {
    if (a.significand == 0 || b.significand == 0) return {};
    return rounded(a.negative != b.negative, Wide{a.significand} * b.significand, a.exponent + b.exponent, false);
}

std::int64_t roundedToWhole(Extended value) {
    if (value.significand == 0) return 0;
    // Below 2^-1 in magnitude: nearer to 0 than to 1.
    if (value.exponent <= -(significandBits + 1)) return 0;
    // Stays at the limit when the exponent is 0 or more, since the magnitude is then at least
    // 2^63.
    std::int64_t whole = wholeLimit;
    if (value.exponent < 0) {
        const int dropped = -value.exponent;
        Wide kept = Wide{value.significand} >> dropped;
        const Wide rest = Wide{value.significand} & lowBits(dropped);
        const Wide half = Wide{1} << (dropped - 1);
        // 2.5 is 5 x 2^61 with exponent -62: kept is 2 and rest equals half, so the even 2 stays;
        // 3.5 becomes 4.
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        if (kept < static_cast<Wide>(wholeLimit)) whole = static_cast<std::int64_t>(kept);
    }
    return value.negative ? -whole : whole;
}
