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

TEST(Raster, KeepsTheDrawnColumnsOfEachSectionOfARowApart) {
    auto raster = std::make_unique<Raster>();
    raster->clearDirty();
    // A rectangle across three sections, a pixel in the last one, nothing in between.
    raster->fillRect(150, 5, 200, 2, 1);
    raster->set(630, 5, 1);
    struct Expected {
        int row, section, first, last;
    };
    const Expected cases[] = {
        {5, 0, 150, 159}, {5, 1, 160, 319}, {5, 2, 320, 349}, {5, 3, 630, 630},
        {6, 0, 150, 159}, {6, 1, 160, 319}, {6, 2, 320, 349},
    };
    for (const Expected& c : cases) {
        const Raster::ColumnRange drawn = raster->drawnColumns(c.row, c.section);
        EXPECT_EQ(drawn.first, c.first) << c.row << ", section " << c.section;
        EXPECT_EQ(drawn.last, c.last) << c.row << ", section " << c.section;
    }
    EXPECT_TRUE(raster->drawnColumns(6, 3).empty());
    EXPECT_EQ(raster->drawnColumns(5).first, 150);
    EXPECT_EQ(raster->drawnColumns(5).last, 630);
    raster->clearDirty();
    for (int section = 0; section < Raster::sections; ++section) EXPECT_TRUE(raster->drawnColumns(5, section).empty());
}
