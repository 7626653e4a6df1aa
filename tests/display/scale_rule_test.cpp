/*
 * Checks the rule that places the picture on an output of a given size, first for the raster alone
 * and then for the raster with a second picture to its right. Each table row gives an output size,
 * a mode and the rectangle expected, worked out by hand. The second test runs picturePlacement and
 * splitPlacement in turn: the pair is placed as one wide picture and only then cut in two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/scale_rule.h"

TEST(ScaleRule, NamesTheThreeModesAndNothingElse) {
    EXPECT_EQ(scaleModeNamed("auto"), ScaleMode::automatic);
    EXPECT_EQ(scaleModeNamed("integer"), ScaleMode::integer);
    EXPECT_EQ(scaleModeNamed("fit"), ScaleMode::fit);
    // A name must match exactly: another case, a trailing space or extra letters give a result
    // that tests as false, not a fallback mode.
    for (const char* bad : {"", "Auto", "fit ", "2", "integers"}) EXPECT_FALSE(scaleModeNamed(bad)) << bad;
}

TEST(ScaleRule, PlacesThePictureByModeCentredOnBlack) {
    struct Case {
        int width, height;
        ScaleMode mode;
        PictureRect placed;
    };
    // At 1280 x 1024, scale 2 fills 960 of 1024 rows, about 94 %, so it is kept, with (1024 - 960)
    // / 2 = 32 rows of black above. At 1280 x 800, scale 1 fills only 60 %, so the fit is taken:
    // 800 * 4 / 3 rounds to 1067 columns, and the left band of 106.5 rounds down to 106.
    const std::vector<Case> cases = {
        // Whole number kept while it fills at least 85 % of the height.
        {1280, 1024, ScaleMode::automatic, {0, 32, 1280, 960}},
        {1920, 1080, ScaleMode::automatic, {320, 60, 1280, 960}},
        {640, 480, ScaleMode::automatic, {0, 0, 640, 480}},
        // Else the sharp fit, 4:3 kept.
        {1024, 768, ScaleMode::automatic, {0, 0, 1024, 768}},
        {1280, 800, ScaleMode::automatic, {106, 0, 1067, 800}},
        {1366, 768, ScaleMode::automatic, {171, 0, 1024, 768}},
        {900, 700, ScaleMode::automatic, {0, 12, 900, 675}},
        // 480 of 564 rows is 85.1 %, 480 of 565 is 84.96 %.
        {800, 564, ScaleMode::automatic, {80, 42, 640, 480}},
        {800, 565, ScaleMode::automatic, {23, 0, 753, 565}},
        // Today's rule: the largest whole number, whatever it leaves.
        {1024, 768, ScaleMode::integer, {192, 144, 640, 480}},
        {1280, 800, ScaleMode::integer, {320, 160, 640, 480}},
        {1920, 1080, ScaleMode::integer, {320, 60, 1280, 960}},
        // Always the fit.
        {1280, 1024, ScaleMode::fit, {0, 32, 1280, 960}},
        {1920, 1080, ScaleMode::fit, {240, 0, 1440, 1080}},
        {2048, 1024, ScaleMode::fit, {341, 0, 1365, 1024}},
        // Smaller than the raster: shrunk to fit in every mode.
        {320, 480, ScaleMode::automatic, {0, 120, 320, 240}},
        {320, 480, ScaleMode::integer, {0, 120, 320, 240}},
        {100, 10, ScaleMode::fit, {43, 0, 13, 10}},
        {1, 1, ScaleMode::automatic, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // Names the table row in any failure message, as the numbers compared below don't tell
        // which row they came from.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode));
        const PictureRect placed = picturePlacement(c.width, c.height, c.mode);
        EXPECT_EQ(placed.x, c.placed.x);
        EXPECT_EQ(placed.y, c.placed.y);
        EXPECT_EQ(placed.width, c.placed.width);
        EXPECT_EQ(placed.height, c.placed.height);
    }
}

TEST(ScaleRule, PlacesThePictureWithOneBesideItAsOnePictureAndSplitsItByWidth) {
    struct Case {
        int width, height;
        ScaleMode mode;
        PictureRect raster, side;
    };
    // In the 1280 x 1024 fit the pair is 1280 x 640. The raster takes two thirds of the width,
    // 853.33 rounded to 853, and the side picture takes the remaining 427 from column 853 on, so
    // no gap or overlap appears.
    const std::vector<Case> cases = {
        // 960 x 480 at scale 2 fills 89 % of 1080 rows: crisp.
        {1920, 1080, ScaleMode::automatic, {0, 60, 1280, 960}, {1280, 60, 640, 960}},
        {1920, 1080, ScaleMode::integer, {0, 60, 1280, 960}, {1280, 60, 640, 960}},
        // At 1280 x 1024 a whole scale of 1 leaves most of the height black: the sharp fit.
        {1280, 1024, ScaleMode::automatic, {0, 192, 853, 640}, {853, 192, 427, 640}},
        {1280, 1024, ScaleMode::integer, {160, 272, 640, 480}, {800, 272, 320, 480}},
        {1024, 768, ScaleMode::fit, {0, 128, 683, 512}, {683, 128, 341, 512}},
        {960, 480, ScaleMode::automatic, {0, 0, 640, 480}, {640, 0, 320, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode));
        // The pair is 960 source columns wide, 640 for the raster and 320 for the picture beside
        // it; the second call is told the 320 to find the cut.
        const SplitPlacement split = splitPlacement(picturePlacement(c.width, c.height, c.mode, 960), 320);
        EXPECT_EQ(c.raster, split.raster);
        EXPECT_EQ(c.side, split.side);
    }
}
