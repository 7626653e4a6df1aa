/*
 * Checks the values derived from a typed speed against a table, then the constants present before
 * a speed is set. One Harness runs through the whole table, so a checked value left over from the
 * previous speed shows up as a mismatch. Floats are compared exactly, which pins their rounding as
 * well: 29.999998f passes where 30 would fail.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/harness.h"

namespace {
struct TripCase {
    float beta;
    // For beta 0.8 and a halfTrip of 50, maxDistance is 0.8 * 50 = 40, travHalfTrip is 50 / gamma,
    // about 30, and the turn times are 50 -/+ 0.8 * 40, about 18 and 82.
    float gamma, maxDistance, farDepth, travHalfTrip, travNegDistance, turnStartTime, turnEndTime, topRowY;
};

// NAN marks a value not checked for that speed.
const TripCase tripCases[] = {
    {0.5f, 1.1547005f, 25, 600, 43.30127f, -21.650635f, 37.5f, 62.5f, 53.333336f},
    {0.8f, 1.6666667f, 40, 900, 29.999998f, -23.999998f, 17.999998f, 82, 68.88889f},
    {0.7f, NAN, NAN, 799, NAN, NAN, NAN, NAN, NAN},
    {0.9f, NAN, NAN, 999, NAN, NAN, NAN, NAN, NAN},
    {0.3f, NAN, NAN, 400, NAN, NAN, NAN, NAN, NAN},
    {0.1f, 1.0050378f, NAN, 200, NAN, NAN, 49.500004f, 50.499996f, -40},
    {0.9999f, 70.70658f, NAN, 1099, 0.70714778f, NAN, 0.010001159f, 99.99f, NAN},
};

void expectValue(const char* name, float expected, float actual, float beta) {
    // NAN compares unequal even to itself, so without this return an unchecked entry would fail.
    if (std::isnan(expected)) return;
    EXPECT_EQ(expected, actual) << name << " for beta " << beta;
}
}  // namespace

TEST(DeriveTrip, GivesTheTripValuesForEachTypedSpeed) {
    Harness h;
    for (const TripCase& c : tripCases) {
        h.setSpeed(c.beta);
        const SceneState& s = h.state;
        expectValue("gamma", c.gamma, s.gamma, c.beta);
        expectValue("maxDistance", c.maxDistance, s.maxDistance, c.beta);
        // Compared directly, so a row must give a real farDepth; NAN here would fail.
        EXPECT_EQ(c.farDepth, s.farDepth) << "farDepth for beta " << c.beta;
        expectValue("travHalfTrip", c.travHalfTrip, s.travHalfTrip, c.beta);
        expectValue("travNegDistance", c.travNegDistance, s.travNegDistance, c.beta);
        expectValue("turnStartTime", c.turnStartTime, s.turnStartTime, c.beta);
        expectValue("turnEndTime", c.turnEndTime, s.turnEndTime, c.beta);
        expectValue("topRowY", c.topRowY, s.topRowY, c.beta);
        EXPECT_EQ(149.33333f, s.nearSize);
        EXPECT_EQ(-180, s.bottomRowY);
        EXPECT_EQ(50, s.halfTrip);
    }
}

TEST(StartUp, SetsTheConstantsAndColours) {
    Harness h;
    const SceneState& s = h.state;
    EXPECT_EQ(3.1415927f, s.pi);
    EXPECT_EQ(0.93333334f, s.perspective);
    EXPECT_EQ(7, s.leftTopColour);
    EXPECT_EQ(2, s.rightTopColour);
    EXPECT_EQ(2, s.rightBottomColour);
    EXPECT_EQ(7, s.leftBottomColour);
    EXPECT_EQ(1100, s.lastStep);
    EXPECT_EQ(100, s.nearDepth);
    EXPECT_EQ(-180, s.baseY);
}
