/*
 * Tests how palette pixels reach a texture as 32-bit words. A TextureCopy compares the raster, and
 * an overlay if given, with the picture it already holds, takes over the differences and reports
 * the rows or areas that changed through a callback; writeRows then turns its stored pixels into
 * words. The change marks on the raster and overlay are cleared by the caller, after the copy has
 * been updated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/argb_rows.h"
#include "screen/overlay.h"
#include "screen/raster.h"

namespace {
using Runs = std::vector<std::pair<int, int>>;

// Clears the dirty marks only after the copy has taken the changes, so the next call reports what
// was drawn since this one.
Runs update(TextureCopy& copy, Raster& raster) {
    Runs runs;
    copy.update(raster, [&](int firstRow, int rowCount) { runs.emplace_back(firstRow, rowCount); });
    raster.clearDirty();
    return runs;
}

// The copy's pixel as the texture would get it.
std::uint32_t wordAt(const TextureCopy& copy, int x, int y) {
    std::vector<std::uint32_t> row(Raster::width);
    // The pitch is given in bytes, not words, hence the multiplication by the word size.
    copy.writeRows(y, 1, row.data(), Raster::width * static_cast<int>(sizeof(std::uint32_t)));
    return row[static_cast<std::size_t>(x)];
}
}  // namespace

TEST(ArgbRows, PaletteWordsAreOpaqueRedGreenBlue) {
    const ArgbPalette colours = argbPalette();
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFF0000AAu);
    // The bytes run alpha, red, green, blue from the top: FF, AA, 55, 00.
    EXPECT_EQ(colours[6], 0xFFAA5500u);
    EXPECT_EQ(colours[13], 0xFFFF55FFu);
    EXPECT_EQ(colours[15], 0xFFFFFFFFu);
}

TEST(TextureCopy, WritesTheAskedRowsAsArgbWordsAtTheirPitch) {
    Raster raster;
    raster.fill(7);
    raster.set(3, 2, 14);
    TextureCopy copy;
    // writeRows reads the copy, not the raster, so the copy has to be updated first; the reported
    // runs don't matter here.
    copy.update(raster, [](int, int) {});
    // Two words of padding after each row, as a texture may have.
    constexpr int wordsPerRow = Raster::width + 2;
    // Four texture rows hold two written ones: raster rows 2 and 3 land in texture rows 1 and 2,
    // and rows 0 and 3 stay zero to show a write outside the range. Raster pixel (3, 2) therefore
    // ends up at wordsPerRow + 3.
    std::vector<std::uint32_t> texture(static_cast<std::size_t>(wordsPerRow) * 4, 0);
    copy.writeRows(2, 2, &texture[wordsPerRow], wordsPerRow * static_cast<int>(sizeof(std::uint32_t)));
    EXPECT_EQ(texture[wordsPerRow + 3], 0xFFFFFF55u);
    EXPECT_EQ(texture[wordsPerRow + 4], 0xFFAAAAAAu);
    EXPECT_EQ(texture[2 * wordsPerRow + Raster::width - 1], 0xFFAAAAAAu);
    EXPECT_EQ(texture[wordsPerRow + Raster::width], 0u) << "padding";
    EXPECT_EQ(texture[wordsPerRow - 1], 0u) << "row above";
    EXPECT_EQ(texture[3 * wordsPerRow], 0u) << "row below";
}

TEST(TextureCopy, SendsOnlyRowsThatChangedJoiningRunsWithShortGaps) {
    TextureCopy copy;
    Raster raster;
    EXPECT_EQ(update(copy, raster), Runs{}) << "a blank raster is what the copy starts with";

    raster.set(0, 10, 2);
    raster.set(639, 12, 6);
    // Leaves exactly joinedGap unchanged rows after row 12, which is already too many to join,
    // while the single unchanged row 11 is bridged.
    raster.set(5, 12 + TextureCopy::joinedGap + 1, 13);
    raster.set(100, 479, 15);
    // The first run counts 3 rows because it includes the unchanged row 11 between 10 and 12.
    EXPECT_EQ(update(copy, raster), (Runs{{10, 3}, {12 + TextureCopy::joinedGap + 1, 1}, {479, 1}}));

    const ArgbPalette colours = argbPalette();
    EXPECT_EQ(wordAt(copy, 0, 10), colours[2]);
    EXPECT_EQ(wordAt(copy, 1, 10), colours[0]);
    EXPECT_EQ(wordAt(copy, 639, 12), colours[6]);
    EXPECT_EQ(wordAt(copy, 100, 479), colours[15]);
}

TEST(TextureCopy, RowsRepaintedAsTheyWereAreNotSentAgain) {
    TextureCopy copy;
    Raster raster;
    raster.fillRect(8, 16, 8, 16, 11);
    update(copy, raster);

    raster.fillRect(8, 16, 8, 16, 0);
    raster.fillRect(8, 16, 8, 16, 11);
    // Writes 0 over 0. Like the block cleared and redrawn above, this leaves the pixels equal to
    // the copy, so drawing alone must not cause a run.
    raster.set(300, 200, 0);
    EXPECT_EQ(update(copy, raster), Runs{});

    raster.set(9, 20, 3);
    EXPECT_EQ(update(copy, raster), (Runs{{20, 1}}));
    EXPECT_EQ(wordAt(copy, 9, 20), argbPalette()[3]);
    EXPECT_EQ(wordAt(copy, 8, 20), argbPalette()[11]);
}

TEST(TextureCopy, ShowsTheOverlayOverTheRasterAndTheRasterAgainOnceItIsErased) {
    Raster raster;
    raster.fill(2);
    TextureCopy copy;
    // Brings the copy level with the filled raster first, so that the areas collected later come
    // from the overlay alone.
    copy.updateAreas(raster, [](int, int, int, int) {});
    raster.clearDirty();
    Overlay overlay;
    overlay.set(10, 20, 14);
    overlay.set(11, 20, 0);
    std::vector<std::vector<int>> areas;
    const auto collect = [&](int firstRow, int rowCount, int firstColumn, int lastColumn) {
        // The last column is inclusive: pixels 10 and 11 of row 20 give {20, 1, 10, 11}.
        areas.push_back({firstRow, rowCount, firstColumn, lastColumn});
    };
    copy.updateAreas(raster, collect, &overlay);
    EXPECT_EQ(areas, (std::vector<std::vector<int>>{{20, 1, 10, 11}}));
    // Indices are stored row by row, so pixel (x, y) is at y * width + x.
    EXPECT_EQ(copy.indices()[20 * Raster::width + 10], 14);
    EXPECT_EQ(copy.indices()[20 * Raster::width + 11], 0) << "colour 0 is drawn, not seen through";
    EXPECT_EQ(copy.indices()[20 * Raster::width + 12], 2);
    EXPECT_EQ(raster.at(10, 20), 2) << "the raster never holds the overlay";
    overlay.clearChanged();
    // Drawing under the overlay changes nothing that shows; erasing it shows the raster again.
    raster.set(10, 20, 5);
    areas.clear();
    copy.updateAreas(raster, collect, &overlay);
    EXPECT_TRUE(areas.empty());
    overlay.erase();
    copy.updateAreas(raster, collect, &overlay);
    EXPECT_EQ(areas, (std::vector<std::vector<int>>{{20, 1, 10, 11}}));
    // Colour 5 was drawn while the overlay hid this pixel, so it first shows now; its neighbour
    // returns to the fill colour 2.
    EXPECT_EQ(copy.indices()[20 * Raster::width + 10], 5);
    EXPECT_EQ(copy.indices()[20 * Raster::width + 11], 2);
}
