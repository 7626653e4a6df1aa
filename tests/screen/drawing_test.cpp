/*
 * Checks lines, boxes, arcs and single pixels by collecting the lit pixels of a raster and
 * comparing them with sets worked out in the tests. PixelScreen takes coordinates directly as
 * pixels, with y running down, while WorldScreen maps them through a world window with y running
 * up. Lines are held to a quarter-pixel rounding rule that must not depend on direction, since
 * shapes are erased by drawing them again in colour 0, sometimes from the other end. The closing
 * tests run a shared list of shapes through erasing and through the raster's record of changed
 * rows and columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "screen/graphics_helpers.h"

namespace {

constexpr float pi = 3.1415927f;  // the system's 4 atan 1, rounded to single precision (just above pi)

// `count` pixels down and to the right from (x, y).
PixelSet diagonal(int x, int y, int count) {
    PixelSet pixels;
    for (int k = 0; k < count; ++k) pixels.insert({x + k, y + k});
    return pixels;
}

PixelSet row(int y, int firstX, int lastX) {
    PixelSet pixels;
    for (int x = firstX; x <= lastX; ++x) pixels.insert({x, y});
    return pixels;
}

TEST(DrawLine, CoversTheSamePixelsInEitherDirection) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        PixelSet pixels;
    };
    const std::vector<Case> cases = {
        {"shallow, quarter-pixel rounding", 0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"steep", 0, 0, 1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {"rising to the right", 0, 4, 4, 3, {{0, 4}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}},
        {"vertical", 10, 10, 10, 13, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}},
        {"diagonal", 2, 2, 5, 5, diagonal(2, 2, 4)},
        {"zero length", 7, 9, 7, 9, {{7, 9}}},
        {"left end off the screen", -100, 10, 10, 10, row(10, 0, 10)},
        {"starting above and left of the corner", -10, -10, 10, 10, diagonal(0, 0, 11)},
        {"leaving through the lower right corner", 630, 470, 650, 490, diagonal(630, 470, 10)},
        {"crossing the whole screen from far away", -1e30f, -1e30f, 1e30f, 1e30f, diagonal(0, 0, 480)},
        {"entirely above the screen", -50, -10, 700, -5, {}},
        {"entirely right of the screen", 640, 0, 900, 479, {}},
        {"passing just outside a corner", -10, 5, 5, -10, {}},
    };
    // Each case is drawn on two fresh screens with its ends exchanged, and both must give the same
    // set. The far-away and off-screen cases also show that clipping does not shift the pixels
    // which remain visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelScreen forward;
        drawLine(forward.screen, Point::at(c.x0, c.y0), Point::at(c.x1, c.y1), 7);
        EXPECT_EQ(litPixels(forward.screen.raster), c.pixels);
        PixelScreen backward;
        drawLine(backward.screen, Point::at(c.x1, c.y1), Point::at(c.x0, c.y0), 7);
        EXPECT_EQ(litPixels(backward.screen.raster), c.pixels);
    }
}

// The quarter-pixel rule worked out for each pixel: along the major axis k
// pixels, across (4 minor k + 3 major) / (4 major), from the left end.
PixelSet quarterPixelLine(int x0, int y0, int x1, int y1) {
    // Measuring from the left end makes the result independent of the order of the ends. A
    // vertical line is not exchanged and needs no exchange, as its across value stays 0.
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const long long dx = x1 - x0, dy = std::abs(y1 - y0);
    const int yStep = y1 >= y0 ? 1 : -1;
    const long long major = std::max(dx, dy), minor = std::min(dx, dy);
    PixelSet pixels;
    for (long long k = 0; k <= major; ++k) {
        // Integer form of floor(k * minor / major + 3/4), so the line steps across once the ideal
        // position is a quarter pixel past the last one. For (0, 0) to (4, 1), k = 0 gives 12 / 16
        // = 0 and k = 1 gives 16 / 16 = 1. A zero-length line has major 0 and must not reach the
        // division.
        const long long across = major == 0 ? 0 : (4 * minor * k + 3 * major) / (4 * major);
        const long long along = k;
        // Exact diagonals take the second branch. That makes no difference, because with minor
        // equal to major the across value is k itself.
        if (dx > dy)
            pixels.insert({static_cast<int>(x0 + along), static_cast<int>(y0 + yStep * across)});
        else
            pixels.insert({static_cast<int>(x0 + across), static_cast<int>(y0 + yStep * along)});
    }
    return pixels;
}

TEST(DrawLine, EveryPixelOfALineOnTheScreenFollowsTheQuarterPixelRule) {
    // The fixed seed repeats the same lines on every run with a given standard library, so a
    // failure can be reproduced from its trace.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> column(0, 639), rowOf(0, 479);
    for (int line = 0; line < 300; ++line) {
        const int x0 = column(random), y0 = rowOf(random);
        // Every third line short, where the rounding of each step shows most.
        const int x1 = line % 3 == 0 ? std::clamp(x0 + column(random) % 9 - 4, 0, 639) : column(random);
        const int y1 = line % 3 == 0 ? std::clamp(y0 + rowOf(random) % 9 - 4, 0, 479) : rowOf(random);
        SCOPED_TRACE(testing::Message() << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")");
        PixelScreen s;
        drawLine(s.screen, Point::at(static_cast<float>(x0), static_cast<float>(y0)),
                 Point::at(static_cast<float>(x1), static_cast<float>(y1)), 7);
        ASSERT_EQ(litPixels(s.screen.raster), quarterPixelLine(x0, y0, x1, y1));
    }
}

TEST(DrawLine, EndsMappingToOnePixelSetExactlyThatPixel) {
    WorldScreen s;
    const Pixel pixel = worldToPixel(s.screen.window, 10.6f, 10.6f);
    // A precondition of the test: were the two points to map to different pixels, the single-pixel
    // expectation below would prove nothing.
    ASSERT_EQ(worldToPixel(s.screen.window, 10.8f, 10.8f), pixel);
    drawLine(s.screen, Point::at(10.6f, 10.6f), Point::at(10.8f, 10.8f), 7);
    EXPECT_EQ(litPixels(s.screen.raster), (PixelSet{{pixel.x, pixel.y}}));
}

// Random ends, many of them off the screen: erasing in the other direction
// must leave nothing, and every visible pixel must stay near the ideal line.
TEST(DrawLine, RandomLinesEraseBackwardsAndStayOnTheirIdealLine) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> column(-1500, 2100);
    std::uniform_int_distribution<int> rowOf(-1200, 1700);
    // One screen serves all 400 lines. This works because each round asserts an empty raster at
    // its end, so a pixel left behind is blamed on the line that left it.
    PixelScreen s;
    for (int line = 0; line < 400; ++line) {
        const float x0 = static_cast<float>(column(random)), y0 = static_cast<float>(rowOf(random));
        const float x1 = static_cast<float>(column(random)), y1 = static_cast<float>(rowOf(random));
        SCOPED_TRACE(testing::Message() << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")");
        drawLine(s.screen, Point::at(x0, y0), Point::at(x1, y1), 7);
        const double length = std::hypot(x1 - x0, y1 - y0);
        for (const auto& [x, y] : litPixels(s.screen.raster)) {
            const double px = x, py = y;
            // Perpendicular distance from the ideal line, as the cross product divided by the
            // length. The quarter-pixel rule can put a pixel up to 3/4 away across the line, and
            // 1.3 leaves a margin above that.
            const double offLine = std::fabs((px - x0) * (y1 - y0) - (py - y0) * (x1 - x0)) / length;
            ASSERT_LE(offLine, 1.3) << x << ", " << y;
        }
        drawLine(s.screen, Point::at(x1, y1), Point::at(x0, y0), 0);
        ASSERT_TRUE(litPixels(s.screen.raster).empty());
    }
}

TEST(DrawBox, DrawsTheRectangleOutlineWhicheverCornerComesFirst) {
    WorldScreen first;
    drawBox(first.screen, Point::at(-74.666f, -40), Point::at(74.666f, 34.666f), 6);
    WorldScreen second;
    drawBox(second.screen, Point::at(74.666f, 34.666f), Point::at(-74.666f, -40), 6);
    EXPECT_TRUE(first.screen.raster == second.screen.raster);

    // The upper left and lower right corners in pixels. World y is exchanged between them, since
    // the larger world y has the smaller row, and the loops below need a.y <= b.y.
    const Pixel a = worldToPixel(first.screen.window, -74.666f, 34.666f);
    const Pixel b = worldToPixel(first.screen.window, 74.666f, -40);
    PixelSet outline;
    for (int x = a.x; x <= b.x; ++x) outline.insert({{x, a.y}, {x, b.y}});
    for (int y = a.y; y <= b.y; ++y) outline.insert({{a.x, y}, {b.x, y}});
    EXPECT_EQ(litPixels(first.screen.raster), outline);

    // The current position ends at the second corner as it was passed, not at a sorted one.
    EXPECT_EQ(second.screen.position.x, -74.666f);
    EXPECT_EQ(second.screen.position.y, -40);
}

TEST(DrawBox, PartlyOffTheScreenDrawsOnlyTheVisibleSides) {
    PixelScreen s;
    drawBox(s.screen, Point::at(-50, 100), Point::at(700, 200), 7);
    // Both upright sides, at columns -50 and 700, fall off the screen, leaving two full rows.
    // Clamping the corners instead of clipping would wrongly add columns 0 and 639.
    PixelSet expected = row(100, 0, 639);
    expected.merge(row(200, 0, 639));
    EXPECT_EQ(litPixels(s.screen.raster), expected);
}

struct Offset {
    int dx, dy;
};

// The pixels of the arc as offsets from the centre pixel.
std::vector<Offset> arcOffsets(const Screen& screen, Pixel centre) {
    std::vector<Offset> offsets;
    for (const auto& [x, y] : litPixels(screen.raster)) offsets.push_back({x - centre.x, y - centre.y});
    return offsets;
}

TEST(DrawArc, UpperHalfCircleOfRadiusFortyIsSymmetricAndStopsAtTheCentreRow) {
    WorldScreen s;
    drawArc(s.screen, Point::at(-200, 53.3333f), 40, 0, pi, 11);
    const Pixel centre = worldToPixel(s.screen.window, -200, 53.3333f);
    // An arc leaves the current position at its centre, in pixels as well as in world coordinates,
    // and not at the end of the curve.
    EXPECT_EQ((Pixel{s.screen.position.px, s.screen.position.py}), centre);
    EXPECT_EQ(s.screen.position.x, -200);
    EXPECT_EQ(s.screen.position.y, 53.3333f);

    const Raster& raster = s.screen.raster;
    // The leftmost pixel lies exactly at the angle pi. It belongs to the arc because the end
    // angle, rounded to single precision, is slightly larger.
    EXPECT_EQ(raster.at(centre.x - 40, centre.y), 11);
    EXPECT_EQ(raster.at(centre.x + 40, centre.y), 11);
    EXPECT_EQ(raster.at(centre.x, centre.y - 40), 11);
    // One flag for each column from -40 to 40, stored at dx + 40. If none stays false, the curve
    // has no gap between its two ends.
    std::vector<bool> columnUsed(81, false);
    for (const Offset& o : arcOffsets(s.screen, centre)) {
        SCOPED_TRACE(testing::Message() << o.dx << ", " << o.dy);
        EXPECT_LE(o.dy, 0);
        // Every lit pixel needs its mirror image in the centre column, in the same row.
        EXPECT_EQ(raster.at(centre.x - o.dx, centre.y + o.dy), 11);
        EXPECT_NEAR(std::hypot(o.dx, o.dy), 40, 0.5);
        columnUsed[static_cast<std::size_t>(o.dx + 40)] = true;
    }
    EXPECT_EQ(std::count(columnUsed.begin(), columnUsed.end(), false), 0);
}

TEST(DrawArc, AnglesRunCounterClockwiseOnTheScreenAndWrapThroughZero) {
    struct Case {
        const char* name;
        // A start larger than the end means that the arc runs through angle 0: 4.6 to 1.7 covers
        // the right half.
        float start, end;
        // Limits every lit pixel, with some room for ends just off an axis. For the right half, 40
        // * cos(1.7) is about -5.2, so columns down to -6 are allowed; for the left half, 40 *
        // cos(1.5) is about 2.8, so columns up to 4 are.
        std::function<bool(Offset)> allowed;
        // Pixels that must be lit and pixels that must stay blank. Offsets have y running down, so
        // {0, -40} is the top of the circle.
        std::vector<Offset> present, absent;
    };
    // Pixels on an axis lie exactly on an end for angles such as pi / 2 and may fall either
    // way there, so the ends are chosen off the axes except where the angle is 0 or 2 pi.
    const std::vector<Case> cases = {
        {"upper right quarter", 0, 1.5f, [](Offset o) { return o.dx >= 0 && o.dy <= 0; },
         {{40, 0}}, {{0, -40}, {-40, 0}, {0, 40}}},
        {"lower half up to a full turn", 3.2f, 6.2831855f, [](Offset o) { return o.dy >= -3; },
         {{0, 40}, {40, 0}}, {{-40, 0}, {0, -40}}},
        {"right half through zero", 4.6f, 1.7f, [](Offset o) { return o.dx >= -6; },
         {{0, 40}, {40, 0}, {0, -40}}, {{-40, 0}}},
        {"left half", 1.5f, 4.8f, [](Offset o) { return o.dx <= 4; },
         {{0, -40}, {-40, 0}, {0, 40}}, {{40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelScreen s;
        drawArc(s.screen, Point::at(300, 200), 40, c.start, c.end, 7);
        const Pixel centre{300, 200};
        for (const Offset& o : arcOffsets(s.screen, centre)) EXPECT_TRUE(c.allowed(o)) << o.dx << ", " << o.dy;
        for (const Offset& o : c.present) EXPECT_EQ(s.screen.raster.at(300 + o.dx, 200 + o.dy), 7) << o.dx << ", " << o.dy;
        for (const Offset& o : c.absent) EXPECT_EQ(s.screen.raster.at(300 + o.dx, 200 + o.dy), 0) << o.dx << ", " << o.dy;
    }
}

TEST(DrawArc, AnArcAndItsComplementMakeTheWholeCircle) {
    PixelScreen whole;
    drawArc(whole.screen, Point::at(300, 200), 40, 0, 6.2831855f, 7);
    PixelScreen halves;
    drawArc(halves.screen, Point::at(300, 200), 40, 1.2f, 4.0f, 7);
    // The same two angles exchanged give the rest of the circle. The union has to equal the full
    // circle exactly, so no pixel may be lost where the arcs meet at 1.2 and 4.0.
    drawArc(halves.screen, Point::at(300, 200), 40, 4.0f, 1.2f, 7);
    EXPECT_TRUE(whole.screen.raster == halves.screen.raster);
}

TEST(DrawArc, RadiusFollowsTheHorizontalScale) {
    WorldScreen s;
    drawArc(s.screen, Point::at(0, 0), 100, 0, 6.2831855f, 7);
    const Pixel centre = worldToPixel(s.screen.window, 0, 0);
    // 100 * 639/640 = 99.84 pixels, in both directions.
    EXPECT_EQ(s.screen.raster.at(centre.x + 100, centre.y), 7);
    EXPECT_EQ(s.screen.raster.at(centre.x, centre.y + 100), 7);
}

TEST(DrawArc, CircleAcrossTheEdgeDrawsOnlyItsVisiblePart) {
    PixelScreen s;
    drawArc(s.screen, Point::at(5, 470), 40, 0, 6.2831855f, 7);
    const PixelSet lit = litPixels(s.screen.raster);
    // The rightmost point, 5 + 40, and the top, 470 - 40, are on the screen, while the leftmost
    // point and the bottom lie outside it.
    EXPECT_TRUE(lit.contains({45, 470}));
    EXPECT_TRUE(lit.contains({5, 430}));
    for (const auto& [x, y] : lit) EXPECT_NEAR(std::hypot(x - 5, y - 470), 40, 0.5);
}

TEST(DrawArc, HugeCircleThroughTheScreenShowsItsVisibleTop) {
    PixelScreen s;
    drawArc(s.screen, Point::at(320, 30240), 30000, 0, 6.2831855f, 7);
    // The top of the circle is 30240 - 30000 = 240. At the screen's edges, 320 columns away, the
    // curve has sunk only about 320^2 / 60000 = 1.7 rows, so what shows is a nearly flat arc.
    EXPECT_EQ(s.screen.raster.at(320, 240), 7);
    for (const auto& [x, y] : litPixels(s.screen.raster)) EXPECT_GE(y, 240);
}

TEST(DrawArc, CircleThatCannotReachTheScreenDrawsNothing) {
    PixelScreen s;
    // The centre is on the screen, but the curve runs far outside it, at a radius no int could
    // hold. The next circle fails to reach the screen the other way: its leftmost column is 29900.
    drawArc(s.screen, Point::at(320, 240), 1e30f, 0, 6.2831855f, 7);
    drawArc(s.screen, Point::at(30000, 240), 100, 0, 6.2831855f, 7);
    EXPECT_TRUE(litPixels(s.screen.raster).empty());
}

TEST(SetPixel, SetsOnlyPixelsInsideTheScreen) {
    PixelScreen s;
    setPixel(s.screen, Point::at(639, 479), 5);
    // Column 640 and row -1 are each one step outside, so an off-by-one in either bound would
    // light a pixel or write past the raster.
    setPixel(s.screen, Point::at(640, 0), 5);
    setPixel(s.screen, Point::at(0, -1), 5);
    EXPECT_EQ(litPixels(s.screen.raster), (PixelSet{{639, 479}}));
}

TEST(Colours, AboveFifteenDrawInFifteen) {
    // The colour is limited, not reduced to its low four bits: that would turn 16 and 100000 into
    // 0 and draw nothing, and only 255 would still come out as 15.
    for (int colour : {16, 255, 100000}) {
        SCOPED_TRACE(colour);
        PixelScreen s;
        drawLine(s.screen, Point::at(0, 0), Point::at(3, 0), colour);
        setPixel(s.screen, Point::at(5, 5), colour);
        EXPECT_EQ(s.screen.raster.at(2, 0), 15);
        EXPECT_EQ(s.screen.raster.at(5, 5), 15);
    }
}

// A named pair of calls that draw a shape in a given colour and remove it again, so that several
// tests can run over the same list.
struct Shape {
    const char* name;
    std::function<void(Screen&, int colour)> draw;
    std::function<void(Screen&)> erase;
};

std::vector<Shape> shapes() {
    // The lambdas capture both points by value, because they run after this function has returned.
    // Line and box are erased with their ends exchanged; the others repeat the drawing call in
    // colour 0.
    const Point a = Point::at(-123.4f, -180), b = Point::at(77.7f, 53.3333f);
    return {
        {"line", [=](Screen& s, int c) { drawLine(s, a, b, c); }, [=](Screen& s) { drawLine(s, b, a, 0); }},
        {"line by an offset", [=](Screen& s, int c) { drawLine(s, a, Point::offset(30.1f, -17.3f), c); },
         [=](Screen& s) { drawLine(s, a, Point::offset(30.1f, -17.3f), 0); }},
        {"box", [=](Screen& s, int c) { drawBox(s, a, b, c); }, [=](Screen& s) { drawBox(s, b, a, 0); }},
        {"arc", [=](Screen& s, int c) { drawArc(s, b, 40, 0, pi, c); },
         [=](Screen& s) { drawArc(s, b, 40, 0, pi, 0); }},
        {"pixel", [=](Screen& s, int c) { setPixel(s, b, c); }, [=](Screen& s) { setPixel(s, b, 0); }},
    };
}

TEST(Erasing, DrawingTheSameShapeInColourZeroRemovesItCompletely) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        WorldScreen s;
        shape.draw(s.screen, 9);
        EXPECT_FALSE(litPixels(s.screen.raster).empty());
        shape.erase(s.screen);
        EXPECT_TRUE(litPixels(s.screen.raster).empty());
    }
}

TEST(Cost, EachShapeTouchesOnlyTheRowsItDrawsOn) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        WorldScreen s;
        // Forgets whatever setting up the screen has marked, so the rows recorded afterwards come
        // from the shape alone.
        s.screen.raster.clearDirty();
        shape.draw(s.screen, 9);
        const PixelSet lit = litPixels(s.screen.raster);
        ASSERT_FALSE(lit.empty());
        // Start values outside the raster on the opposite sides, so the first lit pixel replaces
        // both; the assertion above guarantees that there is one.
        int firstRow = Raster::height, lastRow = -1;
        for (const auto& [x, y] : lit) {
            firstRow = std::min(firstRow, y);
            lastRow = std::max(lastRow, y);
        }
        // The dirty rows must match exactly, neither missing a row nor spanning more than the
        // shape. The column range of a row need only contain the lit pixels.
        EXPECT_EQ(s.screen.raster.dirtyRows().first, firstRow);
        EXPECT_EQ(s.screen.raster.dirtyRows().last, lastRow);
        for (const auto& [x, y] : lit) {
            const Raster::ColumnRange changed = s.screen.raster.changedColumns(y);
            EXPECT_TRUE(x >= changed.first && x <= changed.last) << "pixel " << x << ", " << y;
        }
    }
}

// A square drawn again where it stands, as every frame draws HomeTwin's, leaves nothing to compare.
TEST(Cost, AShapeDrawnAgainAsItStandsChangesNoColumn) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        WorldScreen s;
        shape.draw(s.screen, 9);
        s.screen.raster.clearDirty();
        shape.draw(s.screen, 9);
        // Rows are marked dirty by any write, even one that repeats the present colour, while a
        // column range grows only when a pixel really changes. The second drawing therefore leaves
        // dirty rows with empty ranges.
        EXPECT_FALSE(s.screen.raster.dirtyRows().empty());
        for (int y = 0; y < Raster::height; ++y)
            EXPECT_TRUE(s.screen.raster.changedColumns(y).empty()) << "row " << y;
    }
}

}  // namespace
