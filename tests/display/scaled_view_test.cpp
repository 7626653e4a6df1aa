#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "display/scaled_view.h"
#include "screen/raster.h"

namespace {
constexpr PixelFormat xrgb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
constexpr PixelFormat rgb565{2, 0xF800u, 0x07E0u, 0x001Fu, 0};

// An output's memory, every byte a value the view never writes until it draws there.
struct Output {
    static constexpr unsigned char untouched = 0xA5;
    Output(int w, int h, PixelFormat f)
        : width(w), height(h), format(f), pitch(w * f.bytesPerPixel),
          bytes(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h), untouched) {}

    ScaleTarget target(const ScaledView& view) { return view.onOutput(bytes.data(), pitch); }
    bool samePixel(const Output& other, int x, int y) const {
        const auto at = static_cast<std::size_t>(y * pitch + x * format.bytesPerPixel);
        return std::equal(&bytes[at], &bytes[at] + format.bytesPerPixel, &other.bytes[at]);
    }

    int width, height;
    PixelFormat format;
    int pitch;
    std::vector<unsigned char> bytes;
};

bool contains(const PictureRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
bool inside(const PictureRect& inner, const PictureRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The raster drawn whole on a view that never showed anything else.
Output fullRepaint(const Raster& raster, int width, int height, ScaleMode mode, PixelFormat format) {
    ScaledView view(mode);
    view.fit(width, height, format);
    Raster all = raster;
    all.markAllDirty();
    view.take(all);
    Output output(width, height, format);
    view.drawAll(output.target(view));
    return output;
}

struct Change {
    int x, y, width, height;
};

// Gives every pixel of the rectangle another colour than it has.
void change(Raster& raster, const Change& c, std::mt19937& random) {
    for (int y = c.y; y < c.y + c.height; ++y)
        for (int x = c.x; x < c.x + c.width; ++x)
            raster.set(x, y, static_cast<std::uint8_t>((raster.at(x, y) + 1 + random() % 15) % 16));
}
}  // namespace

TEST(ScaledView, PresentsOfPartialChangesEqualAFullRepaintAndSendExactlyWhatChanged) {
    struct Case {
        int width, height;
        ScaleMode mode;
        PixelFormat format;
    };
    // Sharp and whole-number scales, black bands above or beside, shrunk, two bytes a pixel.
    const Case cases[] = {{1024, 768, ScaleMode::automatic, xrgb}, {1280, 1024, ScaleMode::automatic, xrgb},
                          {1366, 768, ScaleMode::fit, xrgb},       {1366, 768, ScaleMode::integer, rgb565},
                          {321, 241, ScaleMode::fit, xrgb},        {700, 300, ScaleMode::fit, rgb565}};
    // Corners, neighbours, runs of rows far apart, areas far apart in the same
    // rows, whole rows, and a last one over all that changed before.
    const std::vector<std::vector<Change>> frames = {
        {{0, 0, 1, 1}, {639, 479, 1, 1}},
        {{100, 140, 2, 41}, {101, 181, 1, 1}},
        {{10, 20, 3, 3}, {10, 300, 3, 3}, {400, 21, 5, 1}},
        {{0, 200, 640, 1}, {5, 201, 1, 8}},
        {{0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", mode " << static_cast<int>(c.mode)
                                        << ", " << c.format.bytesPerPixel << " bytes");
        ScaledView view(c.mode);
        view.fit(c.width, c.height, c.format);
        Output shown(c.width, c.height, c.format);
        view.drawAll(shown.target(view));
        Raster raster;
        raster.clearDirty();
        std::mt19937 random(25);
        const bool enlarged = view.placed().width >= Raster::width && view.placed().height >= Raster::height;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            for (const Change& area : frames[f]) change(raster, area, random);
            const Output before = shown;
            const std::vector<PictureRect> sent = view.present(raster, shown.target(view));
            raster.clearDirty();

            EXPECT_TRUE(shown.bytes == fullRepaint(raster, c.width, c.height, c.mode, c.format).bytes);
            ASSERT_FALSE(sent.empty());
            for (const PictureRect& r : sent) EXPECT_TRUE(inside(r, view.placed()));
            std::vector<bool> rectChanged(sent.size(), false);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    if (shown.samePixel(before, x, y)) continue;
                    bool covered = false;
                    for (std::size_t i = 0; i < sent.size(); ++i)
                        if (contains(sent[i], x, y)) covered = rectChanged[i] = true;
                    ASSERT_TRUE(covered) << "pixel " << x << ", " << y << " changed but was not sent";
                }
            // Enlarged, every source pixel has output pixels of its own colour,
            // so every area sent has pixels that changed; shrunk, a change can
            // fall under a brighter neighbour.
            if (!enlarged) continue;
            for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_TRUE(rectChanged[i]) << "rectangle " << i;
        }
    }
}

TEST(ScaledView, SendsTheOutputRectanglesThatTheChangedPixelsReach) {
    struct Case {
        int width, height;
        std::vector<Change> changes;
        std::vector<PictureRect> sent;
    };
    const Case cases[] = {
        // Twice the size, under a band of 32 rows: each pixel a block of 2 x 2.
        {1280, 1024, {{10, 20, 1, 1}}, {{20, 72, 2, 2}}},
        // Far apart in one row: two rectangles, left to right.
        {1280, 1024, {{10, 20, 1, 1}, {100, 20, 1, 1}}, {{20, 72, 2, 2}, {200, 72, 2, 2}}},
        // Runs of rows far apart: two rectangles, top to bottom.
        {1280, 1024, {{10, 20, 1, 1}, {10, 40, 1, 1}}, {{20, 72, 2, 2}, {20, 112, 2, 2}}},
        // At 1.6, source pixel 1 covers output 1.6 to 3.2: the mixed pixels on both sides too.
        {1024, 768, {{1, 1, 1, 1}}, {{1, 1, 3, 3}}},
        // Halved: source pixels 4 and 5 fall on output pixel 2.
        {320, 240, {{4, 5, 2, 1}}, {{2, 2, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.changes.size() << " changes");
        ScaledView view;
        view.fit(c.width, c.height, xrgb);
        Output output(c.width, c.height, xrgb);
        Raster raster;
        raster.clearDirty();
        std::mt19937 random(26);
        for (const Change& area : c.changes) change(raster, area, random);
        EXPECT_EQ(view.present(raster, output.target(view)), c.sent);
    }
}

TEST(ScaledView, RowsDrawnAgainInTheColoursTheyHadSendNothing) {
    ScaledView view;
    view.fit(1024, 768, xrgb);
    Output output(1024, 768, xrgb);
    Raster raster;
    raster.fillRect(30, 40, 50, 60, 14);
    view.present(raster, output.target(view));
    raster.clearDirty();
    const Output before = output;
    raster.fillRect(30, 40, 50, 60, 14);
    raster.set(0, 0, 0);
    EXPECT_FALSE(view.take(raster));
    EXPECT_TRUE(view.drawTaken(output.target(view)).empty());
    EXPECT_TRUE(output.bytes == before.bytes);
}

TEST(ScaledView, AFitDropsWhatWasNotDrawnAndDrawsAllAnewFromTheShownCopy) {
    ScaledView view(ScaleMode::integer);
    EXPECT_FALSE(view.fitted());
    Raster raster;
    raster.fillRect(200, 100, 40, 30, 12);
    // Taken before the output's size is known, as the page does before it fits the canvas.
    EXPECT_TRUE(view.take(raster));
    Output unfitted(1, 1, xrgb);
    EXPECT_TRUE(view.drawTaken(unfitted.target(view)).empty());
    view.fit(1400, 1000, xrgb);
    EXPECT_EQ(view.placed(), (PictureRect{60, 20, 1280, 960}));
    Output output(1400, 1000, xrgb);
    EXPECT_TRUE(view.drawTaken(output.target(view)).empty());
    view.drawAll(output.target(view));
    EXPECT_TRUE(output.bytes == fullRepaint(raster, 1400, 1000, ScaleMode::integer, xrgb).bytes);
    view.setMode(ScaleMode::fit);
    EXPECT_FALSE(view.fitted());
    view.fit(1400, 1000, xrgb);
    EXPECT_EQ(view.placed(), (PictureRect{33, 0, 1333, 1000}));
}

TEST(ScaledView, DrawingAPartRestoresThePictureInsideItAndLeavesTheBandsToTheOutput) {
    ScaledView view(ScaleMode::fit);
    view.fit(1366, 768, xrgb);
    Raster raster;
    std::mt19937 random(27);
    change(raster, {0, 0, Raster::width, Raster::height}, random);
    Output whole(1366, 768, xrgb);
    view.present(raster, whole.target(view));
    ASSERT_EQ(view.placed(), (PictureRect{171, 0, 1024, 768}));
    // Over the left edge of the picture and its bottom row, as an overlay panel
    // lies; over the left band alone; over the picture alone.
    for (const PictureRect& area : {PictureRect{100, 700, 200, 68}, PictureRect{0, 10, 171, 50},
                                    PictureRect{500, 300, 40, 30}}) {
        SCOPED_TRACE(testing::Message() << "area at " << area.x << ", " << area.y);
        Output output = whole;
        constexpr unsigned char scribbled = 0x3C;
        for (int y = area.y; y < area.y + area.height; ++y)
            std::fill_n(&output.bytes[static_cast<std::size_t>(y * output.pitch + area.x * 4)], area.width * 4,
                        scribbled);
        view.drawPart(area, output.target(view));
        for (int y = 0; y < output.height; ++y)
            for (int x = 0; x < output.width; ++x) {
                if (contains(area, x, y) && !contains(view.placed(), x, y))
                    ASSERT_EQ(output.bytes[static_cast<std::size_t>(y * output.pitch + x * 4)], scribbled)
                        << x << ", " << y;
                else
                    ASSERT_TRUE(output.samePixel(whole, x, y)) << x << ", " << y;
            }
    }
}
