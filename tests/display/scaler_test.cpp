#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "screen/raster.h"
#include "display/scaler.h"

namespace {
constexpr PixelFormat xrgb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
constexpr PixelFormat argb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
constexpr PixelFormat abgr{4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};
constexpr PixelFormat rgb565{2, 0xF800u, 0x07E0u, 0x001Fu, 0};
constexpr PixelFormat rgb555{2, 0x7C00u, 0x03E0u, 0x001Fu, 0};

// Every pixel a colour of its own choosing, so that every edge is an edge.
Raster randomRaster(unsigned seed) {
    Raster raster;
    std::mt19937 random(seed);
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x) raster.set(x, y, static_cast<std::uint8_t>(random() % 16));
    return raster;
}

// An output buffer with a margin around the picture, to see that nothing is written outside it.
struct Output {
    static constexpr int margin = 3;
    static constexpr std::uint8_t untouched = 0xA5;
    Output(int w, int h, PixelFormat f)
        : width(w), height(h), format(f), pitch((w + 2 * margin) * f.bytesPerPixel + 8),
          bytes(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h + 2 * margin), untouched) {}

    ScaleTarget target() { return {bytes.data(), pitch, margin, margin}; }
    std::uint32_t at(int x, int y) const {
        const unsigned char* p = &bytes[static_cast<std::size_t>((y + margin) * pitch + (x + margin) * format.bytesPerPixel)];
        if (format.bytesPerPixel == 2) {
            std::uint16_t half;
            std::memcpy(&half, p, 2);
            return half;
        }
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return word;
    }
    bool marginUntouched() const {
        for (int y = -margin; y < height + margin; ++y)
            for (int x = -margin; x < width + margin; ++x) {
                if (x >= 0 && x < width && y >= 0 && y < height) continue;
                for (int b = 0; b < format.bytesPerPixel; ++b)
                    if (bytes[static_cast<std::size_t>((y + margin) * pitch + (x + margin) * format.bytesPerPixel + b)] !=
                        untouched)
                        return false;
            }
        return true;
    }

    int width, height;
    PixelFormat format;
    int pitch;
    std::vector<unsigned char> bytes;
};

// A channel of an output pixel, widened back to 8 bits (the dropped low bits stay 0).
int channel(std::uint32_t pixel, std::uint32_t mask) {
    const int bits = std::popcount(mask);
    return static_cast<int>(((pixel & mask) >> std::countr_zero(mask)) << (8 - bits));
}

int level(int colour, int shift) { return static_cast<int>(paletteRgb(colour) >> shift & 0xFF); }

// The source pixels an output pixel covers along one axis, with the share of each.
struct Cover {
    int first, last;
    double firstShare;
};
Cover cover(int out, int sourceSize, int outputSize) {
    const double start = static_cast<double>(out) * sourceSize / outputSize;
    const double end = static_cast<double>(out + 1) * sourceSize / outputSize;
    const int first = static_cast<int>(std::floor(start));
    const int last = static_cast<int>(std::ceil(end)) - 1;
    return {first, last, (std::min<double>(first + 1, end) - start) / (end - start)};
}

// Compares every output pixel with the area-weighted picture: exact where the
// pixel lies inside one source pixel, between the covered colours and within
// rounding of their weighted mix across an edge. Returns the first fault.
std::string sharpnessFault(const Raster& raster, const Output& out) {
    const PixelFormat f = out.format;
    const std::uint32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
    const int shifts[3] = {16, 8, 0};
    for (int y = 0; y < out.height; ++y) {
        const Cover down = cover(y, Raster::height, out.height);
        if (down.last - down.first > 1) return "row " + std::to_string(y) + " covers more than two source rows";
        for (int x = 0; x < out.width; ++x) {
            const Cover across = cover(x, Raster::width, out.width);
            if (across.last - across.first > 1) return "column " + std::to_string(x) + " covers more than two source columns";
            const std::uint32_t pixel = out.at(x, y);
            if (f.alphaMask && (pixel & f.alphaMask) != f.alphaMask) return "pixel not opaque";
            const int a = raster.at(across.first, down.first), b = raster.at(across.last, down.first);
            const int c = raster.at(across.first, down.last), d = raster.at(across.last, down.last);
            for (int k = 0; k < 3; ++k) {
                const int got = channel(pixel, masks[k]);
                const int dropped = 8 - std::popcount(masks[k]);
                const auto truncated = [&](int value) { return value >> dropped << dropped; };
                const auto where = [&] {
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(k) +
                           " is " + std::to_string(got);
                };
                if (across.first == across.last && down.first == down.last) {
                    if (got != truncated(level(a, shifts[k]))) return where() + ", not its source pixel's exact colour";
                    continue;
                }
                const int lowest = std::min({level(a, shifts[k]), level(b, shifts[k]), level(c, shifts[k]), level(d, shifts[k])});
                const int highest = std::max({level(a, shifts[k]), level(b, shifts[k]), level(c, shifts[k]), level(d, shifts[k])});
                if (got < truncated(lowest) || got > highest) return where() + ", outside the colours it covers";
                const double top = across.firstShare * level(a, shifts[k]) + (1 - across.firstShare) * level(b, shifts[k]);
                const double bottom = across.firstShare * level(c, shifts[k]) + (1 - across.firstShare) * level(d, shifts[k]);
                const double mix = down.firstShare * top + (1 - down.firstShare) * bottom;
                // Shares are held in 256ths and each mix rounds down once.
                if (std::fabs(got - mix) > 2.5 + (1 << dropped)) return where() + ", not the area-weighted mix " + std::to_string(mix);
            }
        }
    }
    return {};
}

// Shapes on black, as the program draws: outlines and filled boxes, so that
// neighbouring rows are mostly alike and differ in a few places.
Raster shapesRaster(unsigned seed) {
    Raster raster;
    std::mt19937 random(seed);
    for (int shape = 0; shape < 60; ++shape) {
        const int x = static_cast<int>(random() % 600), y = static_cast<int>(random() % 440);
        const int w = 1 + static_cast<int>(random() % static_cast<unsigned>(640 - x));
        const int h = 1 + static_cast<int>(random() % static_cast<unsigned>(480 - y));
        const auto colour = static_cast<std::uint8_t>(random() % 16);
        if (shape % 3 == 0) {
            raster.fillRect(x, y, w, h, colour);
            continue;
        }
        for (int i = x; i < x + w; ++i) {
            raster.set(i, y, colour);
            raster.set(i, y + h - 1, colour);
        }
        for (int j = y; j < y + h; ++j) {
            raster.set(x, j, colour);
            raster.set(x + w - 1, j, colour);
        }
    }
    return raster;
}

// The scaler's picture worked out pixel by pixel: each axis in 256ths of the
// first source pixel an output pixel covers, mixed down the rows first, then
// across, each mix rounding down. 0x00RRGGBB.
struct Share {
    int source, weight;
};
Share shareOf(int out, int sourceSize, int outputSize) {
    const long long n = sourceSize, d = outputSize;
    const long long source = out * n / d, inside = (source + 1) * d - out * n;
    return {static_cast<int>(source), inside >= n ? 256 : static_cast<int>((512 * inside + n) / (2 * n))};
}
std::uint32_t mixOf(std::uint32_t first, std::uint32_t second, int share) {
    std::uint32_t mixed = 0;
    for (int shift : {16, 8, 0})
        mixed |= (((first >> shift & 0xFF) * static_cast<std::uint32_t>(share) +
                   (second >> shift & 0xFF) * static_cast<std::uint32_t>(256 - share)) >> 8) << shift;
    return mixed;
}
std::uint32_t expectedRgb(const Raster& raster, int x, int y, int width, int height) {
    const Share across = shareOf(x, Raster::width, width), down = shareOf(y, Raster::height, height);
    const auto column = [&](int source) {
        const std::uint32_t upper = paletteRgb(raster.at(source, down.source));
        return down.weight == 256 ? upper : mixOf(upper, paletteRgb(raster.at(source, down.source + 1)), down.weight);
    };
    if (across.weight == 256) return column(across.source);
    return mixOf(column(across.source), column(across.source + 1), across.weight);
}

struct Size {
    int width, height;
};
// Scales 1, 1.6, 5/3, 2, 2.133 and 3.
const std::vector<Size> sizes = {{640, 480}, {1024, 768}, {1067, 800}, {1280, 960}, {1365, 1024}, {1920, 1440}, {701, 526}};
}  // namespace

TEST(PictureScaler, KeepsEverySourcePixelsInsideExactAndMixesOnlyNeighboursAtItsEdges) {
    const Raster raster = randomRaster(15);
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const PictureScaler scaler(size.width, size.height, xrgb);
        Output out(size.width, size.height, xrgb);
        scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
        EXPECT_EQ(sharpnessFault(raster, out), "");
        EXPECT_TRUE(out.marginUntouched());
    }
}

// The scaler follows runs of colour and reuses rows it has scaled; whatever
// way it takes, the picture is the pixel-by-pixel one to the last bit.
TEST(PictureScaler, EveryPixelIsTheMixWorkedOutPixelByPixel) {
    for (const Raster& raster : {shapesRaster(21), randomRaster(22)}) {
        for (const Size& size : sizes) {
            if (size.width < Raster::width) continue;
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
            const PictureScaler scaler(size.width, size.height, xrgb);
            Output out(size.width, size.height, xrgb);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    ASSERT_EQ(out.at(x, y), expectedRgb(raster, x, y, size.width, size.height)) << x << ", " << y;
        }
    }
}

TEST(PictureScaler, ConvertsIntoEachPixelFormatAsItScales) {
    const Raster raster = randomRaster(16);
    for (const PixelFormat& format : {argb, abgr, rgb565, rgb555}) {
        for (const Size& size : {sizes[1], sizes[3]}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << format.bytesPerPixel
                                            << " bytes, red mask " << std::hex << format.redMask);
            const PictureScaler scaler(size.width, size.height, format);
            Output out(size.width, size.height, format);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
            EXPECT_EQ(sharpnessFault(raster, out), "");
            EXPECT_TRUE(out.marginUntouched());
        }
    }
}

TEST(PictureScaler, PaletteColoursComeOutAsTheFormatStoresThem) {
    // Magenta 255, 85, 255 and orange 170, 85, 0 in each format.
    EXPECT_EQ(PictureScaler(640, 480, argb).outputColour(13), 0xFFFF55FFu);
    EXPECT_EQ(PictureScaler(640, 480, abgr).outputColour(6), 0xFF0055AAu);
    EXPECT_EQ(PictureScaler(640, 480, rgb565).outputColour(13), (31u << 11) | (21u << 5) | 31u);
    EXPECT_EQ(PictureScaler(640, 480, rgb555).outputColour(6), (21u << 10) | (10u << 5) | 0u);
}

TEST(PictureScaler, AWholeNumberScaleRepeatsEachPixelAsASolidBlock) {
    const Raster raster = randomRaster(17);
    const PictureScaler scaler(1920, 1440, xrgb);
    Output out(1920, 1440, xrgb);
    scaler.scaleRows(raster.pixels().data(), {0, 1439}, out.target());
    for (int y = 0; y < 1440; ++y)
        for (int x = 0; x < 1920; ++x)
            ASSERT_EQ(out.at(x, y), scaler.outputColour(raster.at(x / 3, y / 3))) << x << ", " << y;
}

TEST(PictureScaler, ShrinkingTakesTheNearestSourcePixel) {
    const Raster raster = randomRaster(18);
    const PictureScaler scaler(320, 240, xrgb);
    Output out(320, 240, xrgb);
    scaler.scaleRows(raster.pixels().data(), {0, 239}, out.target());
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(out.at(x, y), scaler.outputColour(raster.at(2 * x + 1, 2 * y + 1)));
    EXPECT_TRUE(out.marginUntouched());
}

TEST(PictureScaler, RedrawingTheRectanglesThatChangedEqualsAFullRepaint) {
    for (const PixelFormat& format : {xrgb, rgb565}) {
        for (const Size& size : {sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], Size{701, 526}, Size{320, 240}}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << format.bytesPerPixel);
            const PictureScaler scaler(size.width, size.height, format);
            Raster raster = randomRaster(19);
            Output updated(size.width, size.height, format);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, updated.target());
            // Rows and columns at the edges, blocks, neighbours of each other, whole rows.
            struct Change {
                int firstRow, lastRow, firstColumn, lastColumn;
            };
            std::mt19937 random(20);
            for (const Change c : {Change{0, 0, 0, 0}, Change{479, 479, 639, 639}, Change{100, 140, 37, 38},
                                   Change{141, 141, 0, 639}, Change{300, 301, 5, 5}, Change{302, 310, 6, 200}}) {
                for (int y = c.firstRow; y <= c.lastRow; ++y)
                    for (int x = c.firstColumn; x <= c.lastColumn; ++x)
                        raster.set(x, y, static_cast<std::uint8_t>(random() % 16));
                scaler.scaleRows(raster.pixels().data(), scaler.rowsReached(c.firstRow, c.lastRow),
                                 scaler.columnsReached(c.firstColumn, c.lastColumn), updated.target());
            }
            Output repainted(size.width, size.height, format);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, repainted.target());
            EXPECT_TRUE(updated.bytes == repainted.bytes);
        }
    }
}

TEST(PictureScaler, RowsReachedByASourceRowIncludeTheMixedRowsOnBothSides) {
    const PictureScaler scaler(1024, 768, xrgb);
    // Source row 1 covers output rows 1.6 .. 3.2: row 1 mixes rows 0 and 1, row 3 rows 1 and 2.
    EXPECT_EQ(scaler.rowsReached(1, 1).first, 1);
    EXPECT_EQ(scaler.rowsReached(1, 1).last, 3);
    // Source row 5 starts exactly on output row 8.
    EXPECT_EQ(scaler.rowsReached(5, 5).first, 8);
    EXPECT_EQ(scaler.rowsReached(0, 479).first, 0);
    EXPECT_EQ(scaler.rowsReached(0, 479).last, 767);
    EXPECT_TRUE(scaler.rowsReached(-5, -1).empty());
    const PictureScaler crisp(1280, 960, xrgb);
    EXPECT_EQ(crisp.rowsReached(10, 12).first, 20);
    EXPECT_EQ(crisp.rowsReached(10, 12).last, 25);
    // Across: source column 1 covers output 1.6 .. 3.2, column 5 starts on output column 8.
    EXPECT_EQ(scaler.columnsReached(1, 1).first, 1);
    EXPECT_EQ(scaler.columnsReached(1, 1).last, 3);
    EXPECT_EQ(scaler.columnsReached(5, 639).first, 8);
    EXPECT_EQ(scaler.columnsReached(5, 639).last, 1023);
    EXPECT_EQ(crisp.columnsReached(3, 3).first, 6);
    EXPECT_EQ(crisp.columnsReached(3, 3).last, 7);
}
