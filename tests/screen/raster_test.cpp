/*
 * Checks the bounds of the 640 by 480 Raster and its two records of what was drawn since
 * clearDirty. dirtyRows is a single span of rows and grows even when a write changes no colour.
 * changedColumns is kept for each row and grows only if set, fillRect or writeRun alter something
 * there. The tests draw, clear, draw again and compare both records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "screen/raster.h"

TEST(Raster, AccessOutsideTheScreenStopsABuildWithBoundsChecks) {
#ifdef NDEBUG
    // NDEBUG compiles assert away, so these accesses would really go out of bounds instead of
    // stopping.
    GTEST_SKIP() << "bounds are checked in builds without NDEBUG, such as the sanitized unit tests";
#else
    struct Case {
        const char* name;
        std::function<void(Raster&)> access;
    };
    // Each access misses by exactly one: a width of 11 from column 630 ends at 641, and 11 rows
    // from row 470 end at 481.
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
        // The access runs in a child process, so its abort ends only that process and the loop
        // goes on to the next case.
        EXPECT_DEATH(c.access(*raster), "Assertion") << c.name;
    }
#endif
}

TEST(Raster, AccessAtTheEdgesIsWithinTheBounds) {
    auto raster = std::make_unique<Raster>();
    raster->set(639, 479, 5);
    raster->fillRect(630, 470, 10, 10, 3);
    // The arguments are target row, source row and count: rows 470 to 479 land on rows 0 to 9,
    // which is why colour 3 is then found in rows 0 and 9.
    raster->moveRows(0, 470, 10);
    EXPECT_EQ(3, raster->at(639, 479));
    EXPECT_EQ(3, raster->at(630, 0));
    EXPECT_EQ(3, raster->row(9)[639]);
}

namespace {
// Lists a row, first column and last column, both inclusive, for each row with a change.
std::vector<std::vector<int>> changedColumnsOf(const Raster& raster) {
    std::vector<std::vector<int>> changed;
    for (int y = 0; y < Raster::height; ++y)
        if (const Raster::ColumnRange c = raster.changedColumns(y); !c.empty()) changed.push_back({y, c.first, c.last});
    return changed;
}
}  // namespace

TEST(Raster, RemembersWhereEachRowChangedNotJustTheSpanOfRows) {
    auto raster = std::make_unique<Raster>();
    raster->clearDirty();
    raster->set(5, 10, 1);
    raster->set(9, 10, 1);
    raster->fillRect(20, 100, 4, 2, 2);
    // Row 0 is as blank as the row it replaces, yet row 300 is expected as changed over its full
    // width, since a move is not compared.
    raster->moveRows(300, 0, 1);
    // This call and mutableRow hand out pixels for the caller to write, so the whole area counts
    // as changed although nothing is written here.
    raster->mutableRect(600, 301, 8, 2);
    raster->mutableRow(479);
    EXPECT_EQ(10, raster->dirtyRows().first);
    EXPECT_EQ(479, raster->dirtyRows().last);
    // The two pixels in row 10 merge into one range from 5 to 9, including the untouched columns
    // between them. Rows 11 to 99 are missing, although dirtyRows spans them.
    EXPECT_EQ(changedColumnsOf(*raster), (std::vector<std::vector<int>>{{10, 5, 9},
                                                                         {100, 20, 23},
                                                                         {101, 20, 23},
                                                                         {300, 0, 639},
                                                                         {301, 600, 607},
                                                                         {302, 600, 607},
                                                                         {479, 0, 639}}));
    raster->clearDirty();
    EXPECT_TRUE(raster->changedColumns(10).empty());
    EXPECT_TRUE(raster->dirtyRows().empty());
}

// A frame draws its read-outs and squares again where they stand: such writes
// count as drawn on, so the frame is presented, but mark no column changed.
TEST(Raster, WritesOfTheColoursAlreadyThereMarkTheirRowsButNoColumnChanged) {
    auto raster = std::make_unique<Raster>();
    raster->set(5, 10, 1);
    raster->fillRect(20, 100, 4, 2, 2);
    const std::uint8_t run[] = {3, 0, 3};
    raster->writeRun(50, 200, run, 3);
    raster->clearDirty();

    raster->set(5, 10, 1);
    raster->fillRect(20, 100, 4, 2, 2);
    raster->writeRun(50, 200, run, 3);
    EXPECT_EQ(10, raster->dirtyRows().first);
    EXPECT_EQ(200, raster->dirtyRows().last);
    EXPECT_TRUE(changedColumnsOf(*raster).empty());

    // Partly the same: the whole write counts, in the rows where anything changed.
    raster->fillRect(18, 100, 4, 2, 2);
    const std::uint8_t partly[] = {3, 7, 3};
    raster->writeRun(50, 200, partly, 3);
    raster->set(5, 10, 0);
    // The rectangle covers columns 18 to 21, of which 20 and 21 already had colour 2, and the run
    // differs only at column 51; both are still marked from end to end.
    EXPECT_EQ(changedColumnsOf(*raster), (std::vector<std::vector<int>>{{10, 5, 5}, {100, 18, 21}, {101, 18, 21},
                                                                         {200, 50, 52}}));
    EXPECT_EQ(7, raster->at(51, 200));
    EXPECT_EQ(2, raster->at(18, 101));
    EXPECT_EQ(0, raster->at(5, 10));
}
