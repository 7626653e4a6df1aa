#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/argb_rows.h"
#include "screen/raster.h"

namespace {
using Runs = std::vector<std::pair<int, int>>;

Runs update(TextureCopy& copy, Raster& raster) {
    Runs runs;
    copy.update(raster, [&](int firstRow, int rowCount) { runs.emplace_back(firstRow, rowCount); });
    raster.clearDirty();
    return runs;
}
}  // namespace

TEST(ArgbRows, PaletteWordsAreOpaqueRedGreenBlue) {
    const ArgbPalette colours = argbPalette();
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFF0000AAu);
    EXPECT_EQ(colours[6], 0xFFAA5500u);
    EXPECT_EQ(colours[13], 0xFFFF55FFu);
    EXPECT_EQ(colours[15], 0xFFFFFFFFu);
}

TEST(ArgbRows, ConvertRowsWritesOnlyTheGivenRowsAtTheirPlace) {
    Raster raster;
    raster.fill(7);
    raster.set(3, 2, 14);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(Raster::width) * Raster::height, 0);
    convertRows(raster, 2, 3, argbPalette(), words.data());
    EXPECT_EQ(words[2 * Raster::width + 3], 0xFFFFFF55u);
    EXPECT_EQ(words[2 * Raster::width + 4], 0xFFAAAAAAu);
    EXPECT_EQ(words[4 * Raster::width - 1], 0xFFAAAAAAu);
    EXPECT_EQ(words[2 * Raster::width - 1], 0u);
    EXPECT_EQ(words[4 * Raster::width], 0u);
}

TEST(TextureCopy, SendsOnlyRowsThatChangedJoiningRunsWithShortGaps) {
    TextureCopy copy;
    Raster raster;
    EXPECT_EQ(update(copy, raster), Runs{}) << "a blank raster is what the copy starts with";

    raster.set(0, 10, 2);
    raster.set(639, 12, 6);
    raster.set(5, 12 + TextureCopy::joinedGap + 1, 13);
    raster.set(100, 479, 15);
    EXPECT_EQ(update(copy, raster), (Runs{{10, 3}, {12 + TextureCopy::joinedGap + 1, 1}, {479, 1}}));

    const ArgbPalette colours = argbPalette();
    EXPECT_EQ(copy.row(10)[0], colours[2]);
    EXPECT_EQ(copy.row(10)[1], colours[0]);
    EXPECT_EQ(copy.row(12)[639], colours[6]);
    EXPECT_EQ(copy.row(479)[100], colours[15]);
    EXPECT_EQ(copy.words()[479 * Raster::width + 100], colours[15]);
}

TEST(TextureCopy, RowsRepaintedAsTheyWereAreNotSentAgain) {
    TextureCopy copy;
    Raster raster;
    raster.fillRect(8, 16, 8, 16, 11);
    update(copy, raster);

    raster.fillRect(8, 16, 8, 16, 0);
    raster.fillRect(8, 16, 8, 16, 11);
    raster.set(300, 200, 0);
    EXPECT_EQ(update(copy, raster), Runs{});

    raster.set(9, 20, 3);
    EXPECT_EQ(update(copy, raster), (Runs{{20, 1}}));
    EXPECT_EQ(copy.row(20)[9], argbPalette()[3]);
    EXPECT_EQ(copy.row(20)[8], argbPalette()[11]);
}
