/*
 * Checks that a ShownCopy reports the pixels that differ from the picture it last took in, and
 * that it gives them back as ARGB words or palette indices. The tests paint a Raster, pass it to
 * update or updateAreas, and compare what the callback received with the expected rows or areas.
 * Each such call also brings the copy up to date, so its result depends on the calls before it.
 * The raster's dirty marks are cleared only after the copy has read them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "display/shown_copy.h"
#include "screen/raster.h"

namespace {
using Runs = std::vector<std::pair<int, int>>;

Runs update(ShownCopy& copy, Raster& raster) {
    Runs runs;
    copy.update(raster, [&](int firstRow, int rowCount) { runs.emplace_back(firstRow, rowCount); });
    raster.clearDirty();
    return runs;
}

// The copy's pixel as the texture would get it.
std::uint32_t wordAt(const ShownCopy& copy, int x, int y) {
    // writeRows fills a whole row, so the buffer needs Raster::width words even for one pixel; the
    // pitch is in bytes.
    std::vector<std::uint32_t> row(Raster::width);
    copy.writeRows(y, 1, row.data(), Raster::width * static_cast<int>(sizeof(std::uint32_t)));
    return row[static_cast<std::size_t>(x)];
}
}  // namespace

TEST(ArgbRows, PaletteWordsAreOpaqueRedGreenBlue) {
    const ArgbPalette colours = argbPalette();
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFF0000AAu);
    // Three different channel values, AA, 55 and 00, pin down the channel order.
    EXPECT_EQ(colours[6], 0xFFAA5500u);
    EXPECT_EQ(colours[13], 0xFFFF55FFu);
    EXPECT_EQ(colours[15], 0xFFFFFFFFu);
}

TEST(ShownCopy, WritesTheAskedRowsAsArgbWordsAtTheirPitch) {
    Raster raster;
    raster.fill(7);
    raster.set(3, 2, 14);
    ShownCopy copy;
    copy.update(raster, [](int, int) {});
    // Two words of padding after each row, as a texture may have.
    constexpr int wordsPerRow = Raster::width + 2;
    // Four texture rows: picture rows 2 and 3 land in rows 1 and 2, leaving rows 0 and 3 to reveal
    // stray writes.
    std::vector<std::uint32_t> texture(static_cast<std::size_t>(wordsPerRow) * 4, 0);
    copy.writeRows(2, 2, &texture[wordsPerRow], wordsPerRow * static_cast<int>(sizeof(std::uint32_t)));
    EXPECT_EQ(texture[wordsPerRow + 3], 0xFFFFFF55u);
    EXPECT_EQ(texture[wordsPerRow + 4], 0xFFAAAAAAu);
    EXPECT_EQ(texture[2 * wordsPerRow + Raster::width - 1], 0xFFAAAAAAu);
    // Colour 0 would be written as 0xFF000000, so a plain 0 proves the word was left alone.
    EXPECT_EQ(texture[wordsPerRow + Raster::width], 0u) << "padding";
    EXPECT_EQ(texture[wordsPerRow - 1], 0u) << "row above";
    EXPECT_EQ(texture[3 * wordsPerRow], 0u) << "row below";
}

TEST(ShownCopy, SendsOnlyRowsThatChangedJoiningRunsWithShortGaps) {
    ShownCopy copy;
    Raster raster;
    EXPECT_EQ(update(copy, raster), Runs{}) << "a blank raster is what the copy starts with";

    raster.set(0, 10, 2);
    raster.set(639, 12, 6);
    raster.set(5, 12 + ShownCopy::joinedGap + 1, 13);
    raster.set(100, 479, 15);
    // Rows 10 and 12 join across unchanged row 11, giving {10, 3}. The next change is joinedGap +
    // 1 rows below row 12, just too far to join.
    EXPECT_EQ(update(copy, raster), (Runs{{10, 3}, {12 + ShownCopy::joinedGap + 1, 1}, {479, 1}}));

    const ArgbPalette colours = argbPalette();
    EXPECT_EQ(wordAt(copy, 0, 10), colours[2]);
    EXPECT_EQ(wordAt(copy, 1, 10), colours[0]);
    EXPECT_EQ(wordAt(copy, 639, 12), colours[6]);
    EXPECT_EQ(wordAt(copy, 100, 479), colours[15]);
}

TEST(ShownCopy, RowsRepaintedAsTheyWereAreNotSentAgain) {
    ShownCopy copy;
    Raster raster;
    raster.fillRect(8, 16, 8, 16, 11);
    update(copy, raster);

    // The rectangle is blanked and restored between two updates, so only a comparison of contents
    // finds nothing to send.
    raster.fillRect(8, 16, 8, 16, 0);
    raster.fillRect(8, 16, 8, 16, 11);
    raster.set(300, 200, 0);
    EXPECT_EQ(update(copy, raster), Runs{});

    raster.set(9, 20, 3);
    EXPECT_EQ(update(copy, raster), (Runs{{20, 1}}));
    EXPECT_EQ(wordAt(copy, 9, 20), argbPalette()[3]);
    EXPECT_EQ(wordAt(copy, 8, 20), argbPalette()[11]);
}

TEST(ShownCopy, AreasSpanTheColumnsThatChangedInEachRunOfRowsGroupedWhenClose) {
    Raster raster;
    raster.fill(2);
    ShownCopy copy;
    copy.updateAreas(raster, [](int, int, int, int) {});
    raster.clearDirty();
    std::vector<std::vector<int>> areas;
    const auto collect = [&](int firstRow, int rowCount, int firstColumn, int lastColumn) {
        // The last column is inclusive, whereas rows come as a first row and a count.
        areas.push_back({firstRow, rowCount, firstColumn, lastColumn});
    };
    // Changes a few rows apart join into one run. In it, columns 10 and 10 + joinedColumns
    // are one area, column 300 another; a change far below is a run of its own.
    raster.set(10, 20, 14);
    raster.set(10 + ShownCopy::joinedColumns, 21, 14);
    raster.set(300, 24, 14);
    raster.set(7, 20 + ShownCopy::joinedGap + 5, 3);
    // A pixel repainted as it was is no change.
    raster.set(600, 22, 2);
    copy.updateAreas(raster, collect);
    // Both areas of the first run carry all its rows, 20 to 24, although column 300 changed only
    // in row 24. Keeping them apart needs joinedColumns below 145.
    EXPECT_EQ(areas, (std::vector<std::vector<int>>{{20, 5, 10, 10 + ShownCopy::joinedColumns},
                                                    {20, 5, 300, 300},
                                                    {20 + ShownCopy::joinedGap + 5, 1, 7, 7}}));
    EXPECT_EQ(copy.indices()[20 * Raster::width + 10], 14);
    EXPECT_EQ(copy.indices()[24 * Raster::width + 300], 14);
    EXPECT_EQ(copy.indices()[24 * Raster::width + 301], 2);
    // Columns one further apart than joinedColumns are two areas.
    areas.clear();
    raster.clearDirty();
    raster.set(100, 50, 5);
    raster.set(100 + ShownCopy::joinedColumns + 1, 50, 5);
    copy.updateAreas(raster, collect);
    EXPECT_EQ(areas, (std::vector<std::vector<int>>{{50, 1, 100, 100}, {50, 1, 101 + ShownCopy::joinedColumns, 101 + ShownCopy::joinedColumns}}));
}
