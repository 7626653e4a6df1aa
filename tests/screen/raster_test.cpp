#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "screen/raster.h"

TEST(Raster, AccessOutsideTheScreenStopsABuildWithBoundsChecks) {
#ifdef NDEBUG
    GTEST_SKIP() << "bounds are checked in builds without NDEBUG, such as the sanitized unit tests";
#else
    struct Case {
        const char* name;
        std::function<void(Raster&)> access;
    };
    const Case cases[] = {
        {"pixel left of the screen", [](Raster& r) { (void)r.at(-1, 0); }},
        {"pixel right of the screen", [](Raster& r) { (void)r.at(640, 0); }},
        {"pixel below the screen", [](Raster& r) { r.set(0, 480, 1); }},
        {"pixel above the screen", [](Raster& r) { r.set(0, -1, 1); }},
        {"rectangle past the right edge", [](Raster& r) { r.fillRect(630, 0, 11, 1, 1); }},
        {"rectangle past the bottom", [](Raster& r) { r.fillRect(0, 470, 1, 11, 1); }},
        {"rows moved from below the screen", [](Raster& r) { r.moveRows(0, 470, 11); }},
        {"rows moved to below the screen", [](Raster& r) { r.moveRows(470, 0, 11); }},
        {"row below the screen", [](Raster& r) { (void)r.row(480); }},
    };
    for (const Case& c : cases) {
        auto raster = std::make_unique<Raster>();
        EXPECT_DEATH(c.access(*raster), "Assertion") << c.name;
    }
#endif
}

TEST(Raster, AccessAtTheEdgesIsWithinTheBounds) {
    auto raster = std::make_unique<Raster>();
    raster->set(639, 479, 5);
    raster->fillRect(630, 470, 10, 10, 3);
    raster->moveRows(0, 470, 10);
    EXPECT_EQ(3, raster->at(639, 479));
    EXPECT_EQ(3, raster->at(630, 0));
    EXPECT_EQ(3, raster->row(9)[639]);
}

TEST(Raster, RemembersTheRowsDrawnOnNotJustTheirSpan) {
    auto raster = std::make_unique<Raster>();
    raster->clearDirty();
    raster->set(5, 10, 1);
    raster->fillRect(0, 100, 4, 2, 2);
    raster->moveRows(300, 0, 1);
    raster->mutableRow(479);
    EXPECT_EQ(10, raster->dirtyRows().first);
    EXPECT_EQ(479, raster->dirtyRows().last);
    std::vector<int> drawn;
    for (int y = 0; y < Raster::height; ++y)
        if (raster->drawnOn(y)) drawn.push_back(y);
    EXPECT_EQ(drawn, (std::vector<int>{10, 100, 101, 300, 479}));
    raster->clearDirty();
    EXPECT_FALSE(raster->drawnOn(10));
    EXPECT_TRUE(raster->dirtyRows().empty());
}
