/*
 * Checks PictureScaler against pictures worked out separately, one pixel at a time. The scaler
 * draws a raster into an Output, whose at() gives the pixels back for comparison. For enlarged
 * pictures, sharpnessFault compares with exact area shares within a tolerance, while expectedRgb
 * repeats the integer rounding and demands equality. For shrunk ones, fallingOn deals source
 * pixels out to output pixels and shrunkColours picks the brightest. The last tests cover
 * rowsReached and columnsReached, which must name enough of the output for a partial redraw to
 * equal a full one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "screen/palette.h"
#include "screen/raster.h"
#include "display/scaler.h"

namespace {
// Each format gives the bytes per pixel, then the masks for red, green, blue and alpha. An alpha
// mask of 0 means the format has no alpha, and sharpnessFault then skips its check for opaque
// pixels.
constexpr PixelFormat xrgb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
constexpr PixelFormat argb{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
constexpr PixelFormat abgr{4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};
constexpr PixelFormat rgb565{2, 0xF800u, 0x07E0u, 0x001Fu, 0};
constexpr PixelFormat rgb555{2, 0x7C00u, 0x03E0u, 0x001Fu, 0};

// Every pixel a colour of its own choosing, so that every edge is an edge.
Raster randomRaster(unsigned seed) {
    Raster raster;
    // The standard fixes this generator's sequence for a given seed, so a failing picture can be
    // drawn again on any platform.
    std::mt19937 random(seed);
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x) raster.set(x, y, static_cast<std::uint8_t>(random() % 16));
    return raster;
}

// An output buffer with a margin around the picture, to see that nothing is written outside it.
struct Output {
    // Counted in pixels on each side of the picture, so its size in bytes depends on the format.
    static constexpr int margin = 3;
    static constexpr std::uint8_t untouched = 0xA5;
    // The 8 extra bytes make the pitch differ from the row's pixels: at 640 wide and 4 bytes, (640
    // + 6) * 4 + 8 = 2592. A scaler that worked out the row distance from the width would go
    // astray.
    Output(int w, int h, PixelFormat f)
        : width(w), height(h), format(f), pitch((w + 2 * margin) * f.bytesPerPixel + 8),
          bytes(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h + 2 * margin), untouched) {}

    // The two margins move the picture's origin into the buffer. The target points into bytes, so
    // it may be used only while this Output lives.
    ScaleTarget target() { return {bytes.data(), pitch, margin, margin}; }
    // Coordinates count from the picture's top left corner, so values from -margin on are valid
    // too. The bytes are copied out rather than read through a cast pointer, which would break
    // aliasing rules.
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
                // Skips the picture itself; what is left is the frame of margin pixels around it.
                if (x >= 0 && x < width && y >= 0 && y < height) continue;
                for (int b = 0; b < format.bytesPerPixel; ++b)
                    if (bytes[static_cast<std::size_t>((y + margin) * pitch + (x + margin) * format.bytesPerPixel + b)] !=
                        untouched)
                        return false;
            }
        return true;
    }

    // Members are initialised in the order declared here: pitch uses format, and bytes uses pitch,
    // so they must stay in this order.
    int width, height;
    PixelFormat format;
    int pitch;
    std::vector<unsigned char> bytes;
};

// A channel of an output pixel, widened back to 8 bits (the dropped low bits stay 0).
int channel(std::uint32_t pixel, std::uint32_t mask) {
    // The number of bits set is the channel's width. For the red of rgb565 that is 5 bits starting
    // at bit 11, so a stored 31 becomes 31 << 3 = 248, not 255.
    const int bits = std::popcount(mask);
    return static_cast<int>(((pixel & mask) >> std::countr_zero(mask)) << (8 - bits));
}

// The shift binds tighter than the &, so this moves the channel down first and then cuts off the
// others. The shift is 16 for red, 8 for green and 0 for blue.
int level(int colour, int shift) { return static_cast<int>(paletteRgb(colour) >> shift & 0xFF); }

// The source pixels an output pixel covers along one axis, with the share of each.
struct Cover {
    // Both ends are included, so first equals last when the output pixel lies within one source
    // pixel; firstShare is then 1.
    int first, last;
    double firstShare;
};
Cover cover(int out, int sourceSize, int outputSize) {
    // From 640 to 1024 columns, output 1 spans 0.625 to 1.25. It covers sources 0 and 1, with a
    // share of 0.375 / 0.625 = 0.6 for source 0.
    const double start = static_cast<double>(out) * sourceSize / outputSize;
    const double end = static_cast<double>(out + 1) * sourceSize / outputSize;
    const int first = static_cast<int>(std::floor(start));
    // Rounding up and taking one off leaves out a source pixel that is merely touched: output 7
    // ends exactly at 5, so its last source is 4.
    const int last = static_cast<int>(std::ceil(end)) - 1;
    return {first, last, (std::min<double>(first + 1, end) - start) / (end - start)};
}

// Compares every output pixel with the area-weighted picture: exact where the
// pixel lies inside one source pixel, between the covered colours and within
// rounding of their weighted mix across an edge. Returns the first fault.
std::string sharpnessFault(const Raster& raster, const Output& out) {
    const PixelFormat f = out.format;
    // The masks stand in the same order as the shifts below, so index k means the same channel in
    // the output and in the palette.
    const std::uint32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
    const int shifts[3] = {16, 8, 0};
    for (int y = 0; y < out.height; ++y) {
        const Cover down = cover(y, Raster::height, out.height);
        // The check knows only a mix of two by two source pixels, so it holds for scales of 1 and
        // above, where an output pixel can't span three.
        if (down.last - down.first > 1) return "row " + std::to_string(y) + " covers more than two source rows";
        for (int x = 0; x < out.width; ++x) {
            const Cover across = cover(x, Raster::width, out.width);
            if (across.last - across.first > 1) return "column " + std::to_string(x) + " covers more than two source columns";
            const std::uint32_t pixel = out.at(x, y);
            if (f.alphaMask && (pixel & f.alphaMask) != f.alphaMask) return "pixel not opaque";
            // The four corners of the area covered. Along an axis with only one source pixel, both
            // corners are the same pixel, so the formulas below need no special case.
            const int a = raster.at(across.first, down.first), b = raster.at(across.last, down.first);
            const int c = raster.at(across.first, down.last), d = raster.at(across.last, down.last);
            for (int k = 0; k < 3; ++k) {
                const int got = channel(pixel, masks[k]);
                const int dropped = 8 - std::popcount(masks[k]);
                // Clears the low bits the format can't hold: with 5 bits, 3 are dropped and 85
                // becomes 80.
                const auto truncated = [&](int value) { return value >> dropped << dropped; };
                const auto where = [&] {
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(k) +
                           " is " + std::to_string(got);
                };
                if (across.first == across.last && down.first == down.last) {
                    // No tolerance here: away from source edges the colour must be the palette's
                    // own, less the dropped bits.
                    if (got != truncated(level(a, shifts[k]))) return where() + ", not its source pixel's exact colour";
                    continue;
                }
                const int lowest = std::min({level(a, shifts[k]), level(b, shifts[k]), level(c, shifts[k]), level(d, shifts[k])});
                const int highest = std::max({level(a, shifts[k]), level(b, shifts[k]), level(c, shifts[k]), level(d, shifts[k])});
                // Only the lower bound is truncated, because dropping bits can lower a value but
                // never raise it.
                if (got < truncated(lowest) || got > highest) return where() + ", outside the colours it covers";
                const double top = across.firstShare * level(a, shifts[k]) + (1 - across.firstShare) * level(b, shifts[k]);
                const double bottom = across.firstShare * level(c, shifts[k]) + (1 - across.firstShare) * level(d, shifts[k]);
                // Weighs across first and then down, in floating point, where the order hardly
                // matters. The tolerance below comes to 3.5 for an 8-bit channel and 10.5 for a
                // 5-bit one, which loses up to 7 by truncation alone.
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
        // The start leaves room for a shape: x is at most 599 and the width at most 640 - x, so x
        // + w never passes 640. The rows are kept below 480 in the same way.
        const int x = static_cast<int>(random() % 600), y = static_cast<int>(random() % 440);
        const int w = 1 + static_cast<int>(random() % static_cast<unsigned>(640 - x));
        const int h = 1 + static_cast<int>(random() % static_cast<unsigned>(480 - y));
        const auto colour = static_cast<std::uint8_t>(random() % 16);
        // Shapes 0, 3, 6 and so on are filled; the others are outlines, which leave what was drawn
        // inside them visible.
        if (shape % 3 == 0) {
            raster.fillRect(x, y, w, h, colour);
            continue;
        }
        // Top and bottom edges together, then the two sides. With a height or width of 1 the two
        // edges coincide and the same pixels are set twice.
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
    // The weight is that of the source pixel named, in 256ths; the next source pixel has the rest.
    int source, weight;
};
Share shareOf(int out, int sourceSize, int outputSize) {
    const long long n = sourceSize, d = outputSize;
    // Positions are scaled by d to stay in whole numbers: a source pixel is d long and an output
    // pixel n. The variable inside is the distance from the output pixel's start to the end of its
    // first source pixel.
    const long long source = out * n / d, inside = (source + 1) * d - out * n;
    // If that distance holds the whole output pixel, nothing is mixed. Otherwise the share is
    // rounded to the nearest 256th: for output 1 from 640 to 1024, inside is 1024 - 640 = 384, and
    // 256 * 384 / 640 = 153.6 gives 154.
    return {static_cast<int>(source), inside >= n ? 256 : static_cast<int>((512 * inside + n) / (2 * n))};
}
std::uint32_t mixOf(std::uint32_t first, std::uint32_t second, int share) {
    // Each channel is mixed on its own and cut down by 8 bits before it is moved back, so no carry
    // reaches its neighbour. With a share of 154, 255 over 0 gives 39270 >> 8 = 153.
    std::uint32_t mixed = 0;
    for (int shift : {16, 8, 0})
        mixed |= (((first >> shift & 0xFF) * static_cast<std::uint32_t>(share) +
                   (second >> shift & 0xFF) * static_cast<std::uint32_t>(256 - share)) >> 8) << shift;
    return mixed;
}
std::uint32_t expectedRgb(const Raster& raster, int x, int y, int width, int height) {
    const Share across = shareOf(x, Raster::width, width), down = shareOf(y, Raster::height, height);
    // Mixes one source column down the rows. Since every mix rounds down, doing this before the
    // mix across is part of the expected result, and the other order could differ in the last bit.
    const auto column = [&](int source) {
        const std::uint32_t upper = paletteRgb(raster.at(source, down.source));
        return down.weight == 256 ? upper : mixOf(upper, paletteRgb(raster.at(source, down.source + 1)), down.weight);
    };
    // Returning early also keeps the read inside the raster: when enlarged, the last output pixel
    // lies wholly in the last source pixel, so its weight is 256 and source + 1 is never asked
    // for. The same holds for the rows.
    if (across.weight == 256) return column(across.source);
    return mixOf(column(across.source), column(across.source + 1), across.weight);
}

struct Size {
    int width, height;
};
// Scales 1, 1.6, 5/3, 2, 2.133 and 3.
const std::vector<Size> sizes = {{640, 480}, {1024, 768}, {1067, 800}, {1280, 960}, {1365, 1024}, {1920, 1440}, {701, 526}};

// The source pixels that fall on each output column (or row): when that side
// is shrunk, each source pixel on the output pixel under its centre; a side
// that is not shows the source pixel each output pixel starts in.
std::vector<std::vector<int>> fallingOn(int sourceSize, int outputSize) {
    std::vector<std::vector<int>> sources(static_cast<std::size_t>(outputSize));
    // The centre of source pixel s is at s + 1/2, doubled here to stay in whole numbers. From 640
    // to 321, source 1 gives 963 / 1280 = 0 and source 2 gives 1605 / 1280 = 1. Centres then lie
    // less than one output pixel apart, so no output pixel is left without a source.
    if (outputSize < sourceSize) {
        for (int s = 0; s < sourceSize; ++s)
            sources[static_cast<std::size_t>((2 * s + 1) * outputSize / (2 * sourceSize))].push_back(s);
        return sources;
    }
    // Here each output pixel has exactly one source, and a source may serve several: from 640 to
    // 641, outputs 0 and 1 both start in source 0.
    for (int out = 0; out < outputSize; ++out)
        sources[static_cast<std::size_t>(out)].push_back(out * sourceSize / outputSize);
    return sources;
}

std::size_t pixelAt(int x, int y, Size size) { return static_cast<std::size_t>(y * size.width + x); }

// How bright a palette colour looks (luma); no two palette colours tie.
int brightness(int colour) { return 299 * level(colour, 16) + 587 * level(colour, 8) + 114 * level(colour, 0); }

// The shrunk picture's colour indices worked out pixel by pixel: each output
// pixel the brightest of the source pixels that fall on it.
std::vector<int> shrunkColours(const Raster& raster, Size size) {
    const std::vector<std::vector<int>> across = fallingOn(Raster::width, size.width);
    const std::vector<std::vector<int>> down = fallingOn(Raster::height, size.height);
    // Black is the starting value, so a pixel changes only if something brighter than black falls
    // on it.
    std::vector<int> colours(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), colour::black);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int sy : down[static_cast<std::size_t>(y)])
                for (int sx : across[static_cast<std::size_t>(x)]) {
                    // A reference into the result, so each source pixel is compared with the
                    // brightest found so far.
                    int& brightest = colours[pixelAt(x, y, size)];
                    if (brightness(raster.at(sx, sy)) > brightness(brightest)) brightest = raster.at(sx, sy);
                }
    return colours;
}

// The program's last picture when SPACE, pressed at `spaceAt`, ends a run at half the speed of light.
Raster programPictureWithSpaceAt(Ticks spaceAt) {
    ScriptedRun run("0.5\r");
    // The key has to be scheduled before play() starts the run that it ends.
    run.platform.keyAt(spaceAt, " ");
    // An EXPECT rather than an ASSERT, because a function that returns a value can't be left by
    // ASSERT's empty return.
    EXPECT_TRUE(run.play([](Screen& screen) { runProgram(screen); })) << "SPACE did not end the program";
    return run.platform.lastPresented;
}
}  // namespace

TEST(PictureScaler, KeepsEverySourcePixelsInsideExactAndMixesOnlyNeighboursAtItsEdges) {
    const Raster raster = randomRaster(15);
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const PictureScaler scaler(size.width, size.height, xrgb);
        Output out(size.width, size.height, xrgb);
        // The row range includes both ends, hence the height less one.
        scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
        EXPECT_EQ(sharpnessFault(raster, out), "");
        EXPECT_TRUE(out.marginUntouched());
    }
}

// The scaler follows runs of colour and reuses rows it has scaled; whatever
// way it takes, the picture is the pixel-by-pixel one to the last bit.
TEST(PictureScaler, EveryPixelIsTheMixWorkedOutPixelByPixel) {
    // The two rasters pull in opposite directions: the shapes give long runs and many equal rows,
    // while the random one gives short runs and rows that have next to nothing in common.
    for (const Raster& raster : {shapesRaster(21), randomRaster(22)}) {
        for (const Size& size : sizes) {
            // expectedRgb mixes at most two source pixels along an axis, which is enough only
            // where the picture isn't shrunk.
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
        // One size at scale 1.6, where edges are mixed, and one at scale 2, where each output
        // pixel is a single source colour, so both are converted into each format.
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
    // Red sits in the lowest byte here: 170 is AA, 85 is 55 and blue is 00, below an alpha of FF.
    EXPECT_EQ(PictureScaler(640, 480, abgr).outputColour(6), 0xFF0055AAu);
    // Channels lose their low bits instead of being rounded: 255 >> 3 = 31, and green with 6 bits
    // gives 85 >> 2 = 21.
    EXPECT_EQ(PictureScaler(640, 480, rgb565).outputColour(13), (31u << 11) | (21u << 5) | 31u);
    // Green has only 5 bits here, so the same 85 becomes 85 >> 3 = 10.
    EXPECT_EQ(PictureScaler(640, 480, rgb555).outputColour(6), (21u << 10) | (10u << 5) | 0u);
}

TEST(PictureScaler, AWholeNumberScaleRepeatsEachPixelAsASolidBlock) {
    const Raster raster = randomRaster(17);
    const PictureScaler scaler(1920, 1440, xrgb);
    Output out(1920, 1440, xrgb);
    scaler.scaleRows(raster.pixels().data(), {0, 1439}, out.target());
    // The scale is 3 on both sides, so output columns 0 to 2 show source column 0, and every pixel
    // must equal the converted palette colour exactly.
    for (int y = 0; y < 1440; ++y)
        for (int x = 0; x < 1920; ++x)
            ASSERT_EQ(out.at(x, y), scaler.outputColour(raster.at(x / 3, y / 3))) << x << ", " << y;
}

TEST(PictureScaler, ShrinkingTakesTheBrightestOfTheSourcePixelsFallingOnAnOutputPixel) {
    // Each output pixel takes 2 x 2 source pixels at 320 x 240.
    Raster raster;
    // The colours are placed so that the brightest lies at different corners of its block, or
    // alone among black; a scaler that sampled one fixed corner would miss some of them.
    raster.set(0, 0, colour::blue);
    raster.set(1, 1, colour::yellow);
    raster.set(2, 0, colour::grey);
    raster.set(3, 1, colour::green);
    raster.set(7, 1, colour::blue);
    raster.set(0, 2, colour::red);
    raster.set(1, 2, colour::purple);
    raster.set(2, 3, colour::white);
    raster.set(3, 3, colour::orange);
    // The top left block holds blue and yellow, so yellow wins; the third holds nothing and stays
    // black; the fourth has one blue pixel, which beats black.
    const int expected[2][4] = {{colour::yellow, colour::green, colour::black, colour::blue},
                                {colour::purple, colour::white, colour::black, colour::black}};
    const PictureScaler scaler(320, 240, xrgb);
    Output out(320, 240, xrgb);
    scaler.scaleRows(raster.pixels().data(), {0, 239}, out.target());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.at(x, y), scaler.outputColour(expected[y][x])) << x << ", " << y;
}

// Shrunk pictures on both sides, on one side only, by a pixel, and to a single pixel.
const std::vector<Size> shrunkSizes = {{321, 241}, {320, 240}, {200, 150}, {639, 479},
                                       {1, 1},     {641, 479}, {639, 481}, {427, 320}};

TEST(PictureScaler, EveryShrunkPixelIsTheBrightestColourFallingOnItWorkedOutPixelByPixel) {
    for (const Raster& raster : {shapesRaster(23), randomRaster(24)}) {
        for (const Size& size : shrunkSizes) {
            // The brightest colour must be chosen from the palette, not from converted pixels, so
            // both formats are held to the same expected indices.
            for (const PixelFormat& format : {xrgb, rgb565}) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << format.bytesPerPixel);
                const PictureScaler scaler(size.width, size.height, format);
                Output out(size.width, size.height, format);
                scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
                const std::vector<int> expected = shrunkColours(raster, size);
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x)
                        ASSERT_EQ(out.at(x, y), scaler.outputColour(expected[pixelAt(x, y, size)])) << x << ", " << y;
                // Repeated here because shrinking deals out pixels in another way than enlarging,
                // and odd sizes such as 321 or a single pixel could overrun the picture's edge.
                EXPECT_TRUE(out.marginUntouched());
            }
        }
    }
}

TEST(PictureScaler, ShrinkingKeepsEveryOnePixelLineVisibleAndOnePixelThin) {
    struct Line {
        bool across;
        int at;
    };
    std::vector<Line> lines;
    // Edges, and neighbours in the middle that part or share an output row: at 240 rows, source
    // row 239 falls on row 119, but 240 and 241 both fall on row 120.
    for (int row : {0, 1, 2, 100, 101, 239, 240, 241, 249, 477, 478, 479}) lines.push_back({true, row});
    for (int column : {0, 1, 2, 245, 246, 319, 320, 321, 394, 637, 638, 639}) lines.push_back({false, column});
    for (const Size& size : shrunkSizes) {
        const PictureScaler scaler(size.width, size.height, xrgb);
        for (const Line line : lines) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << (line.across ? ", row " : ", column ")
                                            << line.at);
            Raster raster;
            if (line.across)
                raster.fillRect(0, line.at, Raster::width, 1, colour::orange);
            else
                raster.fillRect(line.at, 0, 1, Raster::height, colour::orange);
            Output out(size.width, size.height, xrgb);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
            // The line is all of one output row (or column), and nothing else is drawn.
            int linesOut = 0;
            // length runs along the line and count across it, so the loop below serves rows and
            // columns alike.
            const int length = line.across ? size.width : size.height, count = line.across ? size.height : size.width;
            for (int i = 0; i < count; ++i) {
                int lit = 0;
                for (int along = 0; along < length; ++along) {
                    const std::uint32_t pixel = line.across ? out.at(along, i) : out.at(i, along);
                    // Only the two pure colours may appear: a blend would make the line fainter,
                    // which shrinking must not do.
                    ASSERT_TRUE(pixel == scaler.outputColour(colour::black) || pixel == scaler.outputColour(colour::orange));
                    lit += pixel == scaler.outputColour(colour::orange);
                }
                if (lit == 0) continue;
                // An output line that shows any of the line must show all of it, so there are no
                // gaps.
                EXPECT_EQ(lit, length);
                ++linesOut;
            }
            // Along a side that is not shrunk, each output line showing the source line.
            const int sourceSize = line.across ? Raster::height : Raster::width;
            // Only the side across the line counts: at 641 x 479 a column crosses the side that
            // isn't shrunk, while a row crosses the one that is.
            const bool shrunk = count < sourceSize;
            const std::vector<std::vector<int>> falling = fallingOn(sourceSize, count);
            // Counts the output lines whose one source is this line. At 641 wide, column 0 is
            // shown twice and must come out two pixels thick. On a shrunk side several sources may
            // share an output line, so this count doesn't apply and 1 is expected.
            const auto showing = std::count_if(falling.begin(), falling.end(), [&](const std::vector<int>& sources) {
                return sources == std::vector<int>{line.at};
            });
            EXPECT_EQ(linesOut, shrunk ? 1 : showing);
        }
    }
}

// The program's own pictures: dials, squares, lines and text.
TEST(PictureScaler, AShrunkPictureOfTheProgramIsBlackOnlyWhereAllThatFallsOnItIs) {
    // Two runs of different length, so the pictures are taken at different stages of the program.
    for (const int spaceAt : {10, 150}) {
        const Raster raster = programPictureWithSpaceAt(seconds(spaceAt));
        for (const Size& size : shrunkSizes) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", space at " << spaceAt << " s");
            const PictureScaler scaler(size.width, size.height, xrgb);
            Output out(size.width, size.height, xrgb);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, out.target());
            const std::vector<std::vector<int>> across = fallingOn(Raster::width, size.width);
            const std::vector<std::vector<int>> down = fallingOn(Raster::height, size.height);
            int lit = 0;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    bool drawn = false;
                    // One source pixel that isn't black is enough, whatever its colour or place
                    // among those falling here.
                    for (int sy : down[static_cast<std::size_t>(y)])
                        for (int sx : across[static_cast<std::size_t>(x)])
                            drawn = drawn || raster.at(sx, sy) != colour::black;
                    const bool black = out.at(x, y) == scaler.outputColour(colour::black);
                    // Works both ways: nothing drawn may vanish, and nothing may appear where all
                    // the sources are black.
                    ASSERT_EQ(black, !drawn) << x << ", " << y;
                    lit += !black;
                }
            // Without this, a run that drew nothing would pass with a picture black all over.
            EXPECT_GT(lit, 0);
        }
    }
}

TEST(PictureScaler, RedrawingTheRectanglesThatChangedEqualsAFullRepaint) {
    for (const PixelFormat& format : {xrgb, rgb565}) {
        for (const Size& size : {sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], Size{701, 526}, Size{320, 240},
                                 Size{321, 241}, Size{200, 150}, Size{639, 479}, Size{1, 1}, Size{641, 479}}) {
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
            // Each change includes its last row and column. Some touch an earlier one: row 141
            // lies under the block ending at row 140, and the block from (6, 302) meets column 5
            // at a corner, where one output pixel can mix old and new areas.
            for (const Change c : {Change{0, 0, 0, 0}, Change{479, 479, 639, 639}, Change{100, 140, 37, 38},
                                   Change{141, 141, 0, 639}, Change{300, 301, 5, 5}, Change{302, 310, 6, 200}}) {
                for (int y = c.firstRow; y <= c.lastRow; ++y)
                    for (int x = c.firstColumn; x <= c.lastColumn; ++x)
                        raster.set(x, y, static_cast<std::uint8_t>(random() % 16));
                // Redraws only the rectangle reported for this change, on top of the earlier ones.
                // If a range is too small, pixels with old colours stay behind and the comparison
                // after the loop finds them.
                scaler.scaleRows(raster.pixels().data(), scaler.rowsReached(c.firstRow, c.lastRow),
                                 scaler.columnsReached(c.firstColumn, c.lastColumn), updated.target());
            }
            Output repainted(size.width, size.height, format);
            scaler.scaleRows(raster.pixels().data(), {0, size.height - 1}, repainted.target());
            // Compares the whole buffers, so margins and row padding must match as well as the
            // picture.
            EXPECT_TRUE(updated.bytes == repainted.bytes);
        }
    }
}

TEST(PictureScaler, RowsReachedByASourceRowIncludeTheMixedRowsOnBothSides) {
    const PictureScaler scaler(1024, 768, xrgb);
    // Source row 1 covers output rows 1.6 .. 3.2: row 1 mixes rows 0 and 1, row 3 rows 1 and 2.
    EXPECT_EQ(scaler.rowsReached(1, 1).first, 1);
    // Output row 3 spans 1.875 to 2.5 in source rows, so it still takes a little of row 1.
    EXPECT_EQ(scaler.rowsReached(1, 1).last, 3);
    // Source row 5 starts exactly on output row 8.
    EXPECT_EQ(scaler.rowsReached(5, 5).first, 8);
    // The whole raster must reach the whole output, with no row left over at either end.
    EXPECT_EQ(scaler.rowsReached(0, 479).first, 0);
    EXPECT_EQ(scaler.rowsReached(0, 479).last, 767);
    // Rows entirely above the raster reach nothing, and the range says so instead of giving row 0.
    EXPECT_TRUE(scaler.rowsReached(-5, -1).empty());
    const PictureScaler crisp(1280, 960, xrgb);
    // At scale 2, source rows 10 to 12 become 20 to 25: the last is 12 * 2 + 1, and without mixing
    // no neighbour is added.
    EXPECT_EQ(crisp.rowsReached(10, 12).first, 20);
    EXPECT_EQ(crisp.rowsReached(10, 12).last, 25);
    // Across: source column 1 covers output 1.6 .. 3.2, column 5 starts on output column 8.
    EXPECT_EQ(scaler.columnsReached(1, 1).first, 1);
    EXPECT_EQ(scaler.columnsReached(1, 1).last, 3);
    EXPECT_EQ(scaler.columnsReached(5, 639).first, 8);
    // The last source column ends at the output's right edge, so the range stops at 1023 and names
    // no column outside.
    EXPECT_EQ(scaler.columnsReached(5, 639).last, 1023);
    EXPECT_EQ(crisp.columnsReached(3, 3).first, 6);
    EXPECT_EQ(crisp.columnsReached(3, 3).last, 7);
}

TEST(PictureScaler, AShrunkSourcePixelReachesTheOneOutputPixelUnderItsCentre) {
    const PictureScaler half(320, 240, xrgb);
    // The centre of source row 5 is at 5.5, which halves to 2.75 and falls on output row 2.
    EXPECT_EQ(half.rowsReached(5, 5).first, 2);
    EXPECT_EQ(half.rowsReached(5, 5).last, 2);
    // A range runs from the output of its first row to that of its last: 4.5 halves to 2.25 and
    // 7.5 to 3.75, giving rows 2 to 3.
    EXPECT_EQ(half.rowsReached(4, 7).first, 2);
    EXPECT_EQ(half.rowsReached(4, 7).last, 3);
    EXPECT_EQ(half.rowsReached(0, 479).last, 239);
    EXPECT_EQ(half.columnsReached(639, 639).first, 319);
    EXPECT_EQ(half.columnsReached(639, 639).last, 319);
    // At 321 wide, source columns 0 and 1 fall on output column 0, 2 and 3 on column 1.
    const PictureScaler odd(321, 241, xrgb);
    EXPECT_EQ(odd.columnsReached(1, 1).first, 0);
    EXPECT_EQ(odd.columnsReached(1, 1).last, 0);
    EXPECT_EQ(odd.columnsReached(1, 2).first, 0);
    EXPECT_EQ(odd.columnsReached(1, 2).last, 1);
    EXPECT_EQ(odd.columnsReached(3, 3).first, 1);
    const PictureScaler dot(1, 1, xrgb);
    // With a single output pixel, even the last source row must reach row 0 and not row 1, which
    // doesn't exist.
    EXPECT_EQ(dot.rowsReached(479, 479).first, 0);
    EXPECT_EQ(dot.columnsReached(0, 639).last, 0);
    EXPECT_TRUE(dot.rowsReached(-5, -1).empty());
    // Not shrunk across, 641 wide: output columns 0 and 1 both show source column 0.
    const PictureScaler wide(641, 479, xrgb);
    EXPECT_EQ(wide.columnsReached(0, 0).first, 0);
    EXPECT_EQ(wide.columnsReached(0, 0).last, 1);
    // Output column 2 starts at 1280 / 641, just under 2, so it shows source column 1; output 3
    // starts at 2.995 and already shows column 2.
    EXPECT_EQ(wide.columnsReached(1, 1).first, 2);
    EXPECT_EQ(wide.columnsReached(1, 1).last, 2);
}
