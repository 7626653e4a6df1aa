#include "platform/web/word_compare.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {
int sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

// Every length up to three words and a bit, a difference at every place in
// either direction, bytes on both sides of 0x80: the sign is memcmp's.
TEST(CompareBytes, AgreesWithMemcmpForEveryPlaceOfTheFirstDifference) {
    constexpr std::size_t longest = 27;
    // Each pair: the first differing byte of one side, then of the other.
    constexpr std::array<std::array<unsigned char, 2>, 3> differences{{{0x01, 0xFF}, {0xFF, 0x01}, {0x7F, 0x80}}};
    std::array<unsigned char, longest> one{}, other{};
    for (std::size_t i = 0; i < longest; ++i) one[i] = other[i] = static_cast<unsigned char>(0x70 + 7 * i);
    for (std::size_t length = 0; length <= longest; ++length) {
        EXPECT_EQ(0, compareBytes(one.data(), other.data(), length)) << length;
        for (std::size_t at = 0; at < length; ++at)
            for (const std::array<unsigned char, 2>& difference : differences) {
                auto a = one, b = other;
                a[at] = difference[0];
                b[at] = difference[1];
                // A later difference the other way round must not count.
                if (at + 1 < length) b[at + 1] = static_cast<unsigned char>(a[at + 1] ^ 0xFF);
                EXPECT_EQ(sign(std::memcmp(a.data(), b.data(), length)), compareBytes(a.data(), b.data(), length))
                    << "length " << length << ", first difference at " << at;
            }
    }
}

TEST(CompareBytes, LooksNoFurtherThanTheLength) {
    const unsigned char a[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const unsigned char b[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
    EXPECT_EQ(0, compareBytes(a, b, 9));
    EXPECT_EQ(-1, compareBytes(a, b, 10));
}
