/*
 * Checks how world coordinates become pixels and how drawing operations move the graphics
 * position. The mapping tests call the conversion directly with a window, while the others draw on
 * a fresh scripted screen and then read its raster and position. That position is the state the
 * operations share: each one leaves its last point there in world units and in pixels, and the
 * next relative point starts from it. Further tests cover refused arguments, which must throw
 * before anything is drawn, and the rounding of colour numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "screen/graphics_helpers.h"
#include "screen/program_end.h"

namespace {

// Takes the window from a real screen, so the mapping tests use the scales that setWorldWindow
// computes. It is returned by value because the screen ends with this function.
WorldWindow systemWindow() {
    WorldScreen world;
    return world.screen.window;
}

TEST(WorldToPixel, ColumnsOfTheSystemWindowFollowTheTable) {
    struct Case {
        float x;
        int px;
    };
    // x = 0 is 320 units from the left edge, and 320 * 639/640 would be exactly 319.5, which ties
    // to 320. The double nearest to 639/640 is slightly smaller than the quotient, so the product
    // falls just short of the half and the column is 319.
    const std::vector<Case> cases = {{-320, 0},  {-280, 40},  {-200, 120}, {-0.5f, 319}, {0, 319},
                                     {0.5f, 320}, {200, 519}, {280, 599},   {320, 639}};
    const WorldWindow window = systemWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(worldToPixel(window, c.x, 0).x, c.px);
    }
}

TEST(WorldToPixel, RowsOfTheSystemWindowFollowTheTable) {
    struct Case {
        float y;
        int py;
    };
    // Rows count down from the top edge at y = 240. For y = -180 that is 420 units, and 420 *
    // 479/480 = 419.125 gives row 419.
    const std::vector<Case> cases = {{240, 0}, {100, 140}, {0, 240}, {-140, 379}, {-180, 419}, {-240, 479}};
    const WorldWindow window = systemWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(worldToPixel(window, 0, c.y).y, c.py);
    }
}

TEST(WorldToPixel, CornersCentreAndLowerLeftClockLandOnTheirPixels) {
    struct Case {
        float x, y;
        Pixel pixel;
    };
    const std::vector<Case> cases = {
        {-320, 240, {0, 0}}, {320, -240, {639, 479}}, {0, 0, {319, 240}}, {-200, -180, {120, 419}}};
    const WorldWindow window = systemWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(worldToPixel(window, c.x, c.y), c.pixel);
    }
}

TEST(WorldToPixel, WithoutWindowRoundsToTheNearestPixelWithHalvesToEvenAndYDown) {
    struct Case {
        float x, y;
        Pixel pixel;
    };
    const std::vector<Case> cases = {
        {2.5f, 3.5f, {2, 4}}, {100.4f, 200.6f, {100, 201}}, {-0.5f, 0.5f, {0, 0}}, {639, 479, {639, 479}}};
    // A window that was never set leaves coordinates as pixels, so y is not flipped here and only
    // the rounding shows.
    const WorldWindow none;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(worldToPixel(none, c.x, c.y), c.pixel);
    }
}

TEST(WorldToPixel, CoordinatesBeyondSixteenBitsSaturateOffTheScreen) {
    const WorldWindow window = systemWindow();
    // World y points up, so a huge positive y saturates at the smallest row, not the largest.
    EXPECT_EQ(worldToPixel(window, 1e30f, 1e30f), (Pixel{32767, -32768}));
    EXPECT_EQ(worldToPixel(window, -1e30f, -1e30f), (Pixel{-32768, 32767}));
    EXPECT_EQ(worldToPixel(WorldWindow{}, std::numeric_limits<float>::infinity(), -1e9f), (Pixel{32767, -32768}));
    // For NaN only the sign is checked: both coordinates must be negative, which keeps the point
    // off the screen.
    const Pixel nan = worldToPixel(window, std::nanf(""), std::nanf(""));
    EXPECT_TRUE(nan.x < 0 && nan.y < 0);
}

TEST(SetWorldWindow, SortsTheCornersWhicheverWayTheyAreGiven) {
    struct Corners {
        float x1, y1, x2, y2;
    };
    const std::vector<Corners> orders = {
        {-320, 240, 320, -240}, {320, -240, -320, 240}, {-320, -240, 320, 240}, {320, 240, -320, -240}};
    // All four orders must give the same positive scales. They are pixel steps over world units,
    // 639 over 640 and 479 over 480, so the far edge lands on the last pixel and not one past it.
    for (const Corners& c : orders) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2);
        PixelScreen s;
        setWorldWindow(s.screen, c.x1, c.y1, c.x2, c.y2);
        const WorldWindow& w = s.screen.window;
        EXPECT_TRUE(w.active);
        EXPECT_EQ(w.xmin, -320);
        EXPECT_EQ(w.xmax, 320);
        EXPECT_EQ(w.ymin, -240);
        EXPECT_EQ(w.ymax, 240);
        EXPECT_EQ(w.sx, 639.0 / 640.0);
        EXPECT_EQ(w.sy, 479.0 / 480.0);
    }
}

TEST(GraphicsPosition, SetWorldWindowAndResetLeaveItAtTheCentrePixelWithItsWorldPair) {
    struct Case {
        const char* name;
        void (*after)(Screen&);
    };
    const Case cases[] = {
        {"the world window just set", [](Screen&) {}},
        {"reset after a line",
         [](Screen& screen) {
             drawLine(screen, Point::at(-100, -100), Point::at(200, 150), 7);
             resetGraphicsPosition(screen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldScreen s;
        c.after(s.screen);
        const GraphicsPosition& p = s.screen.position;
        EXPECT_EQ(p.px, 320);
        EXPECT_EQ(p.py, 240);
        // The world pair is computed back from pixel (320, 240), not set to (0, 0), which would
        // map to column 319. For x that is 320 * 640/639 - 320 = 0.50078, and for y 240 - 240 *
        // 480/479 = -0.50104.
        EXPECT_NEAR(p.x, 0.50078, 1e-5);
        EXPECT_NEAR(p.y, -0.50104, 1e-5);
    }
}

TEST(ResetGraphicsPosition, WithoutWindowGivesTheWorldPairOfThePixelItself) {
    PixelScreen s;
    drawLine(s.screen, Point::at(10, 10), Point::at(20, 30), 7);
    resetGraphicsPosition(s.screen);
    const GraphicsPosition& p = s.screen.position;
    EXPECT_EQ(p.px, 320);
    EXPECT_EQ(p.py, 240);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 240);
}

TEST(RelativePoints, LineByAnOffsetEndsThatManyWorldUnitsFromThePreviousEnd) {
    WorldScreen s;
    drawLine(s.screen, Point::at(280, -180), Point::at(280, 53.3333f), 7);
    // Starting at the graphics position continues from (280, 53.3333), so the end must equal the
    // float sum exactly, with no detour through pixels.
    drawLine(s.screen, Point::graphicsPosition(), Point::offset(0, -24.5f), 2);
    const GraphicsPosition& p = s.screen.position;
    EXPECT_EQ(p.x, 280);
    EXPECT_EQ(p.y, 53.3333f + -24.5f);
    EXPECT_EQ((Pixel{p.px, p.py}), worldToPixel(s.screen.window, 280, 53.3333f + -24.5f));
}

TEST(RelativePoints, OffsetsAddUpInWorldUnitsNotInPixels) {
    WorldScreen s;
    drawLine(s.screen, Point::at(0, 0), Point::at(0, 0.3f), 7);
    float expectedY = 0.3f;
    // Each offset is 0.6 world units, 0.599 pixels: adding rounded pixels would move 10 rows.
    for (int step = 0; step < 10; ++step) {
        drawLine(s.screen, Point::graphicsPosition(), Point::offset(0, -0.6f), 7);
        // Added step by step in float, as the drawing does, because a single subtraction of 6
        // could round differently and fail the exact comparison.
        expectedY += -0.6f;
    }
    const GraphicsPosition& p = s.screen.position;
    EXPECT_EQ(p.y, expectedY);
    EXPECT_EQ(p.py, worldToPixel(s.screen.window, 0, expectedY).y);
    // The end is y = 0.3 - 6 = -5.7, and 245.7 * 479/480 = 245.19 gives row 245. Moving a whole
    // row per step from row 239 would end at 249.
    EXPECT_EQ(p.py, 245);
}

TEST(RelativePoints, SecondOffsetStartsFromTheFirstPointJustResolved) {
    PixelScreen s;
    drawLine(s.screen, Point::at(50, 60), Point::at(100, 50), 7);
    // The first offset leads from (100, 50) to (110, 55), and the second from there to (104, 57).
    // Taking both from the old end would put the second point at (94, 52).
    drawLine(s.screen, Point::offset(10, 5), Point::offset(-6, 2), 9);
    EXPECT_EQ(s.screen.raster.at(110, 55), 9);
    EXPECT_EQ(s.screen.raster.at(104, 57), 9);
    EXPECT_EQ(s.screen.position.x, 104);
    EXPECT_EQ(s.screen.position.y, 57);
}

TEST(RelativePoints, SetPixelOnTheGraphicsPositionRecoloursExactlyTheLastLineEnd) {
    WorldScreen s;
    drawLine(s.screen, Point::at(-100.2f, -50.7f), Point::at(30.3f, 20.7f), 7);
    const Raster before = s.screen.raster;
    setPixel(s.screen, Point::offset(0, 0), 13);
    const Pixel end = worldToPixel(s.screen.window, 30.3f, 20.7f);
    EXPECT_EQ(s.screen.raster.at(end.x, end.y), 13);
    // Comparing whole rasters also catches a stray pixel elsewhere, which the check of the single
    // end pixel would miss.
    Raster expected = before;
    expected.set(end.x, end.y, 13);
    EXPECT_TRUE(s.screen.raster == expected);
    EXPECT_EQ((Pixel{s.screen.position.px, s.screen.position.py}), end);
}

TEST(GraphicsPosition, EndsOnTheLastPointOfEachOperationEvenOffTheScreen) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
        float x, y;
    };
    // An arc leaves the position at its centre, not at the end of the curve. The line's end at
    // (1000, -900) is kept unclipped, so later offsets still start from the true point.
    const std::vector<Case> cases = {
        {"line", [](Screen& s) { drawLine(s, Point::at(-10, 5), Point::at(1000, -900), 7); }, 1000, -900},
        {"box", [](Screen& s) { drawBox(s, Point::at(-10, 5), Point::at(20, -30), 7); }, 20, -30},
        {"arc", [](Screen& s) { drawArc(s, Point::at(-200, 53.5f), 40, 0, 3.1415927f, 7); }, -200, 53.5f},
        {"pixel", [](Screen& s) { setPixel(s, Point::at(400, 300), 7); }, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldScreen s;
        c.draw(s.screen);
        const GraphicsPosition& p = s.screen.position;
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ((Pixel{p.px, p.py}), worldToPixel(s.screen.window, c.x, c.y));
    }
}

struct Refusal {
    const char* name;
    std::function<void(Screen&)> call;
};

// Each call breaks a single precondition, so a missing check cannot hide behind another one.
// 6.283186f is the next float above 6.2831855f, the largest angle accepted below.
std::vector<Refusal> refusals() {
    return {
        {"equal x corners", [](Screen& s) { setWorldWindow(s, 5, -240, 5, 240); }},
        {"equal y corners", [](Screen& s) { setWorldWindow(s, -320, 7, 320, 7); }},
        {"negative radius", [](Screen& s) { drawArc(s, Point::at(0, 0), -1, 0, 1, 7); }},
        {"start angle above 2 pi", [](Screen& s) { drawArc(s, Point::at(0, 0), 40, 6.283186f, 1, 7); }},
        {"end angle above 2 pi", [](Screen& s) { drawArc(s, Point::at(0, 0), 40, 0, 6.283186f, 7); }},
        {"angle below -2 pi", [](Screen& s) { drawArc(s, Point::at(0, 0), 40, -6.283186f, 1, 7); }},
        {"negative colour", [](Screen& s) { drawLine(s, Point::at(0, 0), Point::at(10, 10), -1); }},
    };
}

// The program shows the message and waits for the key (tests/app/program_end_test.cpp).
TEST(RefusedPreconditions, StopWithIllegalFunctionCallAndStatusOneAtOnceDrawingNothing) {
    for (const Refusal& r : refusals()) {
        SCOPED_TRACE(r.name);
        WorldScreen s;
        const Raster before = s.screen.raster;
        try {
            r.call(s.screen);
            // This does not throw, so the raster and clock checks below still run for a call that
            // was wrongly accepted.
            ADD_FAILURE() << "not refused";
        } catch (const StopWithMessage& stop) {
            EXPECT_STREQ("Illegal function call", stop.message);
            EXPECT_EQ(1, stop.exitStatus);
        }
        EXPECT_TRUE(before == s.screen.raster);
        // The scripted clock must still read zero: the refusal itself waits for nothing.
        EXPECT_EQ(Ticks{0}, s.platform.now());
    }
}

TEST(RefusedPreconditions, LimitsThemselvesAreAccepted) {
    WorldScreen s;
    // 6.2831855f is the float nearest to 2 pi but slightly above it, so a bound taken from the
    // more precise double value would refuse a full circle.
    EXPECT_NO_THROW(drawArc(s.screen, Point::at(0, 0), 0, 0, 6.2831855f, 7));
    EXPECT_NO_THROW(drawArc(s.screen, Point::at(0, 0), 40, 6.2831855f, -6.2831855f, 7));
    EXPECT_NO_THROW(setPixel(s.screen, Point::at(0, 0), 0));
}

TEST(ColourNumber, RoundsToTheNearestWithHalvesToEven) {
    struct Case {
        float field;
        int colour;
    };
    // -0.4 rounds to colour 0 and is valid, although negative colours are refused once rounded to
    // a whole number such as -1.
    const std::vector<Case> cases = {{0, 0},     {2.5f, 2},   {3.5f, 4},   {6.4999f, 6}, {6.6f, 7},
                                     {12.5f, 12}, {13, 13},    {13.5f, 14}, {-0.4f, 0},   {15.2f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(colourNumber(c.field), c.colour);
    }
}

}  // namespace
