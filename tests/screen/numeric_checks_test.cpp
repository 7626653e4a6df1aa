#include <gtest/gtest.h>

#include <cmath>

#include "screen/numeric_checks.h"

// A fused multiply-add keeps the product unrounded: (1 + 2^-30)(1 - 2^-30) - 1
// is -2^-60 fused and 0 with the product rounded first, as the program's
// expressions are written. Volatile keeps the compiler from working it out itself.
TEST(FloatingPoint, ProductsAreRoundedBeforeTheyAreAdded) {
    volatile double a = 1 + std::ldexp(1.0, -30);
    volatile double b = 1 - std::ldexp(1.0, -30);
    volatile double c = -1;
    EXPECT_EQ(0.0, a * b + c);
    volatile float fa = 1 + std::ldexp(1.0f, -13);
    volatile float fb = 1 - std::ldexp(1.0f, -13);
    volatile float fc = -1;
    EXPECT_EQ(0.0f, fa * fb + fc);
}

TEST(FloatingPoint, SubnormalsAreKeptAndRoundingIsToNearest) {
    volatile double smallest = std::numeric_limits<double>::denorm_min();
    EXPECT_GT(smallest / 2 + smallest, 0.0);
    EXPECT_EQ(2.0, std::nearbyint(2.5));
    EXPECT_EQ(-4.0, std::nearbyint(-3.5));
}
