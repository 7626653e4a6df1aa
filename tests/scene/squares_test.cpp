#include <gtest/gtest.h>

#include "scene/squares.h"
#include "support/harness.h"

TEST(ProjectDepth, MatchesTheTableOfDepths) {
    struct Case {
        float depth, yFactor1, yFactor075, side;
    };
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
        EXPECT_EQ(near.side, far.side);
    }
    EXPECT_FLOAT_EQ(149.33333f, projectDepth(h.state, 100, 1).side);
    EXPECT_FLOAT_EQ(74.66666f, projectDepth(h.state, 200, 0.75f).side);
}
