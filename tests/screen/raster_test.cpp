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

TEST(Raster, RemembersWhereEachRowWasDrawnOnNotJustTheSpanOfRows) {
    auto raster = std::make_unique<Raster>();
    raster->clearDirty();
    raster->set(5, 10, 1);
    raster->set(9, 10, 1);
    raster->fillRect(20, 100, 4, 2, 2);
    raster->moveRows(300, 0, 1);
    raster->mutableRect(600, 301, 8, 2);
    raster->mutableRow(479);
    EXPECT_EQ(10, raster->dirtyRows().first);
    EXPECT_EQ(479, raster->dirtyRows().last);
    std::vector<std::vector<int>> drawn;
    for (int y = 0; y < Raster::height; ++y)
        if (const Raster::ColumnRange c = raster->drawnColumns(y); !c.empty()) drawn.push_back({y, c.first, c.last});
    EXPECT_EQ(drawn, (std::vector<std::vector<int>>{
                         {10, 5, 9}, {100, 20, 23}, {101, 20, 23}, {300, 0, 639}, {301, 600, 607}, {302, 600, 607},
                         {479, 0, 639}}));
    raster->clearDirty();
    EXPECT_TRUE(raster->drawnColumns(10).empty());
    EXPECT_TRUE(raster->dirtyRows().empty());
}
