/*
 * Shows the two introduction pages on a scripted platform and checks both their pictures and the
 * way keys dismiss them. Each test schedules its keys first, since showIntroPages runs through
 * both waits before it returns. The picture test then reads the rasters collected through the
 * present hook, while the key tests look at the scripted clock and at what is left in the key
 * queue.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/intro_pages.h"
#include "app/program.h"
#include "app/title_block.h"
#include "platform/scripted/scripted_platform.h"
#include "screen/key_table.h"
#include "screen/keyboard.h"
#include "screen/program_title.h"
#include "screen/screen.h"
#include "support/cells.h"

namespace {
struct IntroPages : ::testing::Test {
    ScriptedPlatform platform;
    Screen screen{platform};
    std::vector<Raster> pages;  // the picture at the start of each page's wait

    void SetUp() override {
        setGraphicsMode(screen);
        // The hook is set after the switch to graphics mode, so a picture presented by the switch
        // itself would not count as a page.
        platform.onPresent = [this](const Raster& raster, Ticks) { pages.push_back(raster); };
    }
};
}  // namespace

TEST_F(IntroPages, EachPageShowsTitleBlockLinesAndKeyRequest) {
    platform.pageThroughIntroduction();
    showIntroPages(screen);
    ASSERT_EQ(2u, pages.size());
    // Fourteen spaces and fifteen characters fill columns 1 to 29, which is why the rest of row 28
    // is checked from column 30.
    const std::string request = std::string(14, ' ') + "-> PRESS KEY...";
    for (const Raster& page : pages) {
        EXPECT_TRUE(textShows(page, 3, 15, programTitle, 11));
        EXPECT_TRUE(textShows(page, 5, 15, creditsLine, 14));
        EXPECT_TRUE(textShows(page, 28, 1, request, 11));
        EXPECT_TRUE(rowBlank(page, 28, 30, 80));
    }
    EXPECT_TRUE(textShows(pages[0], 6, 65, "1/2", 2));
    EXPECT_TRUE(rowBlank(pages[0], 6, 1, 64));
    EXPECT_TRUE(textShows(pages[0], 7, 1, "    This 'Vorlex Simulator' shows how the Paradox Twins measure up", 2));
    EXPECT_TRUE(rowBlank(pages[0], 13));
    EXPECT_TRUE(textShows(pages[0], 17, 1,
                          "    HomeTwin shown as the lower square; TravTwin shown as the upper square. ", 2));
    EXPECT_TRUE(textShows(pages[0], 23, 1, "    magenta during 'instant' turning back (also data HomeTwin).", 2));
    // The first page's text stops at row 23 and the second's at row 26, so the blank rows above
    // the key request differ.
    for (int row = 24; row <= 27; ++row) EXPECT_TRUE(rowBlank(pages[0], row)) << row;

    EXPECT_TRUE(textShows(pages[1], 6, 65, "2/2", 2));
    EXPECT_TRUE(textShows(pages[1], 7, 1, "    Travel time according to HomeTwin is set to 100 Ys (years): ", 2));
    EXPECT_TRUE(textShows(pages[1], 21, 1,
                          "    that evolve from the contracted value (of TravTwin's 'forth trip' system)", 2));
    EXPECT_TRUE(textShows(pages[1], 26, 1, "    > Choose velocity v, or rather, beta=v/c...", 2));
    EXPECT_TRUE(rowBlank(pages[1], 27));
    EXPECT_EQ(11, screen.text.colour);
}

// The clock at two seconds shows that the early key ended no wait, and the empty poll that it did
// not stay queued either.
TEST_F(IntroPages, KeyPressedBeforeAPageWaitsDoesNotDismissIt) {
    platform.keyAt(seconds(0), "e");
    platform.pageThroughIntroduction();
    showIntroPages(screen);
    EXPECT_EQ(seconds(2), platform.now());
    // Page 1 took "e", page 2 took "a" and "b".
    EXPECT_EQ("", pollKey(screen));
}

// Two key events must end two waits: the first puts no character in the queue, and the function
// key that ends the second must be taken out again.
TEST_F(IntroPages, KeyWithoutACharacterDismissesAPage) {
    platform.modifierAt(seconds(1));
    platform.keyAt(seconds(2), keys::function(5));
    showIntroPages(screen);
    EXPECT_EQ(seconds(2), platform.now());
    EXPECT_EQ("", pollKey(screen));
}

// Page 1 takes out one key and page 2 two: "a" goes first, then "b" and "c", which leaves "d" for
// whoever polls next.
TEST_F(IntroPages, TwoKeysQueuedAtTheEndOfPageTwoAreBothTakenOut) {
    platform.keyAt(seconds(1), "a");  // dismisses page 1
    platform.keyAt(seconds(1), "b");  // typed on page 1 after it, queued before page 2 waits
    platform.keyAt(seconds(2), "c");  // dismisses page 2
    platform.keyAt(seconds(2), "d");
    showIntroPages(screen);
    EXPECT_EQ(seconds(2), platform.now());
    EXPECT_EQ("d", pollKey(screen));
}
