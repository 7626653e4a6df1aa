/*
 * Checks how a depth becomes the base line and side of a square, and how drawSquare puts its
 * outline on the raster. The projection is compared with a table of depths; the drawing is checked
 * for symmetry, for its corners and for what remains after erasing. The tests that need a
 * projected square feed the result of projectDepth straight into drawSquare.
 */
#include <gtest/gtest.h>

#include "scene/squares.h"
#include "screen/text.h"
#include "support/harness.h"

TEST(ProjectDepth, MatchesTheTableOfDepths) {
    struct Case {
        float depth, yFactor1, yFactor075, side;
    };
    // The side shrinks as 1 / depth, from 149.3333 at 100 to half that at 200. The base is -180 +
    // factor * 280 * (1 - 100 / depth): depth 200 gives -40 for factor 1 and -75 for factor 0.75,
    // and at depth 100 both factors meet at -180.
    const Case cases[] = {
        {100, -180, -180, 149.3333f},   {150, -86.6667f, -110, 99.5556f}, {200, -40, -75, 74.6667f},
        {280, 0, -45, 53.3333f},        {400, 30, -22.5f, 37.3333f},      {600, 53.3333f, -5, 24.8889f},
        {1099, 74.5223f, 10.8917f, 13.5881f},
    };
    Harness h;
    for (const Case& c : cases) {
        const Projection near = projectDepth(h.state, c.depth, 1);
        const Projection far = projectDepth(h.state, c.depth, 0.75f);
        EXPECT_NEAR(c.yFactor1, near.y, 5e-5) << "depth " << c.depth;
        EXPECT_NEAR(c.yFactor075, far.y, 5e-5) << "depth " << c.depth;
        EXPECT_NEAR(c.side, near.side, 5e-5) << "depth " << c.depth;
        // The factor acts on the height alone, so the sides must agree to the last bit.
        EXPECT_EQ(near.side, far.side);
    }
    EXPECT_EQ(149.33333f, projectDepth(h.state, 100, 1).side);
    EXPECT_EQ(74.666664f, projectDepth(h.state, 200, 0.75f).side);
}

#include "screen/graphics.h"

namespace {
int countColour(const Raster& raster, int colour) {
    int n = 0;
    for (std::uint8_t p : raster.pixels()) n += p == colour;
    return n;
}
}  // namespace

TEST(DrawSquare, OutlineIsSymmetricAboutTheMidLine) {
    Harness h;
    for (float side : {149.33333f, 74.66666f, 13.5881f, 24.888889f, 3.0f}) {
        clearScreen(h.screen);
        drawSquare(h.screen, -40, side, 7);
        const Raster& r = h.screen.raster;
        // World x = 0 lies between columns 319 and 320, so column c mirrors column 639 - c.
        for (int y = 0; y < Raster::height; ++y)
            for (int x = 0; x < Raster::width; ++x)
                ASSERT_EQ(r.at(x, y), r.at(Raster::width - 1 - x, y)) << side << " at " << x << "," << y;
        EXPECT_GT(countColour(r, 7), 0);
    }
}

TEST(DrawSquare, ErasingOneSquareBlanksThePixelsItSharesWithAnother) {
    Harness h(0.5f);
    drawSquare(h.screen, h.state.bottomRowY, h.state.nearSize, 7);
    const Projection p = projectDepth(h.state, 100, 1);
    // Replaces every pixel of colour 7. The raster keeps one colour per pixel, so erasing the
    // second square cannot bring the first one back.
    drawSquare(h.screen, p.y, p.side, 6);  // the same outline at the home depth
    drawSquare(h.screen, p.y, p.side, 0);
    EXPECT_EQ(0, countColour(h.screen.raster, 7));
    EXPECT_EQ(0, countColour(h.screen.raster, 6));
}

TEST(DrawSquare, CornersLieOnTheBaseAndTheSide) {
    Harness h;
    drawSquare(h.screen, -180, 100, 6);
    const Pixel lowerLeft = worldToPixel(h.screen.window, -50, -180);
    const Pixel upperRight = worldToPixel(h.screen.window, 50, -80);
    EXPECT_EQ(6, h.screen.raster.at(lowerLeft.x, lowerLeft.y));
    EXPECT_EQ(6, h.screen.raster.at(upperRight.x, upperRight.y));
    EXPECT_EQ(0, h.screen.raster.at(lowerLeft.x - 1, lowerLeft.y));
    // World y points up, so the row above the upper corner is y - 1. Together with the column left
    // of the lower corner it shows that the outline does not run past its corners.
    EXPECT_EQ(0, h.screen.raster.at(upperRight.x, upperRight.y - 1));
}
