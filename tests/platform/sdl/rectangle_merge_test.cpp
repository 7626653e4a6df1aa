/*
 * Runs mergeRectangles on a table of rectangle lists and compares the list it leaves, order
 * included.
 */
#include "platform/sdl/rectangle_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RectangleMerge, JoinsRectanglesWhoseBoundingRectangleAddsFewPixels) {
    struct Case {
        std::string what;
        std::vector<PictureRect> given;
        // How many pixels a join may add. Two 10 by 10 squares with a gap of 10 cover 200 pixels
        // and their bounding rectangle 300, so they join at 100 and stay apart at 99.
        long extra;
        std::vector<PictureRect> joined;
    };
    // In the chain the first two rectangles cannot join at 0, but the third fills the gap between
    // them: joined with one, it touches the other.
    const std::vector<Case> cases = {
        {"none", {}, 100, {}},
        {"one", {{5, 5, 10, 10}}, 100, {{5, 5, 10, 10}}},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 0, {{0, 0, 20, 10}}},
        {"a gap of 100 pixels, allowed", {{0, 0, 10, 10}, {20, 0, 10, 10}}, 100, {{0, 0, 30, 10}}},
        {"a gap of 100 pixels, one too many", {{0, 0, 10, 10}, {20, 0, 10, 10}}, 99, {{0, 0, 10, 10}, {20, 0, 10, 10}}},
        {"one inside another", {{0, 0, 50, 50}, {10, 10, 5, 5}}, 0, {{0, 0, 50, 50}}},
        {"a chain, joined step by step",
         {{0, 0, 10, 10}, {100, 0, 10, 10}, {10, 0, 90, 10}},
         0,
         {{0, 0, 110, 10}}},
        {"far apart on the screen",
         {{0, 0, 40, 32}, {1200, 900, 40, 32}},
         mergedPixelsPerRequest,
         {{0, 0, 40, 32}, {1200, 900, 40, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PictureRect> rects = c.given;
        mergeRectangles(rects, c.extra);
        EXPECT_EQ(c.joined, rects);
    }
}
