/*
 * Fills a PictureStore with a hundred synthetic pictures and moves one cursor through them,
 * copying each picture into the same raster and comparing all pixels. Between some of the copies
 * the raster is drawn on, or the cursor is used on another raster. The next copy must then repair
 * whatever differs, so a copy that trusts only the rows changed between two pictures fails here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

#include "presenter/picture_store.h"

namespace {
// Pictures that differ from one to the next in a few rows, as a run's frames do.
std::vector<PictureStore::Pixels> somePictures(int count) {
    std::vector<PictureStore::Pixels> pictures;
    PictureStore::Pixels picture{};
    // The picture is not cleared between turns, so changes pile up and neighbours differ in one
    // row only. With 480 rows, picture 13 changes row 481 % 480 = 1, columns 23 to 62, in colour
    // 14.
    for (int i = 0; i < count; ++i) {
        const int row = (i * 37) % Raster::height;
        for (int x = 10; x < 50; ++x) picture[static_cast<std::size_t>(row * Raster::width + (x + i) % Raster::width)] =
                                         static_cast<std::uint8_t>(1 + i % 15);
        pictures.push_back(picture);
    }
    return pictures;
}

Raster::RowRange rowsBetween(const PictureStore::Pixels& a, const PictureStore::Pixels& b) {
    // The loop only widens this default range, so it has to start out empty for min and max to
    // work. Equal pictures leave it as it is.
    Raster::RowRange rows;
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x) {
            const auto at = static_cast<std::size_t>(y * Raster::width + x);
            if (a[at] == b[at]) continue;
            rows.first = std::min(rows.first, y);
            rows.last = std::max(rows.last, y);
        }
    return rows;
}
}  // namespace

// Playing copies each picture over the one before; whatever else changed the
// raster in between must be put right too.
TEST(PictureCursor, EveryCopyLeavesTheRasterHoldingThePictureWhateverHappenedToItSince) {
    const std::vector<PictureStore::Pixels> pictures = somePictures(100);
    PictureStore store;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        store.append(pictures[i], i == 0 ? Raster::RowRange{0, Raster::height - 1}
                                         : rowsBetween(pictures[i - 1], pictures[i]));
    struct Case {
        const char* name;
        std::function<void(Raster& shown, PictureStore::Cursor&)> between;
    };
    const std::uint8_t mark[] = {9, 9, 9};
    auto other = std::make_unique<Raster>();
    const Case cases[] = {
        {"nothing", [](Raster&, PictureStore::Cursor&) {}},
        {"a pixel drawn", [](Raster& shown, PictureStore::Cursor&) { shown.set(600, 470, 9); }},
        {"a run written", [&](Raster& shown, PictureStore::Cursor&) { shown.writeRun(0, 5, mark, 3); }},
        {"rows moved", [](Raster& shown, PictureStore::Cursor&) { shown.moveRows(0, 100, 50); }},
        {"the picture copied into another raster, then a later one",
         [&](Raster&, PictureStore::Cursor& cursor) {
             // From here the cursor's latest copy went to a different raster, so it says nothing
             // about what shown holds. An ASSERT that fails in here leaves only this lambda.
             cursor.copyTo(*other);
             ASSERT_EQ(other->pixels(), cursor.picture());
             // The cap matters at step 80, which shows picture 99: 99 + 5 would lie past the end.
             cursor.seek(std::min(cursor.index() + 5, pictures.size() - 1));
             cursor.copyTo(*other);
             ASSERT_EQ(other->pixels(), cursor.picture());
         }},
    };
    // Forward one at a time, then back, then jumps across keyframes both ways.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < 60; ++i) order.push_back(i);
    // The decrement comes after the comparison, so this runs from 59 down to 40.
    for (std::size_t i = 60; i-- > 40;) order.push_back(i);
    for (const std::size_t i : {99u, 3u, 70u, 69u, 71u, 0u}) order.push_back(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureStore::Cursor cursor(store);
        auto shown = std::make_unique<Raster>();
        for (std::size_t step = 0; step < order.size(); ++step) {
            cursor.seek(order[step]);
            cursor.copyTo(*shown);
            ASSERT_EQ(shown->pixels(), pictures[order[step]]) << "step " << step << ", picture " << order[step];
            if (step % 7 == 3) c.between(*shown, cursor);
        }
    }
}
