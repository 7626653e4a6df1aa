/*
 * Round-trip tests for the GIF encoder, followed by table tests for the pacing that decides which
 * pictures become frames. The encoder tests write Rasters through a GifWriter into a string
 * stream, call finish(), and only then decode the bytes with DecodedGif to compare frame
 * rectangles, delays and the composited canvas. The pacing tests bypass encoding: a FramePacer
 * receives timed pictures and drives a recording FrameSink, whose list of picture numbers and
 * delays is compared with a table. Delays are in hundredths of a second throughout, while
 * presentation times are Ticks.
 */
#include "gif_export/gif_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "tools/gif_decoding.h"

namespace {
using Box = GifWriter::Box;

// Argument-dependent lookup does not reach into this unnamed namespace, so EXPECT_EQ's templates
// would not find this operator. The tests therefore write EXPECT_TRUE(a == b) and print the box
// with describe().
bool operator==(const Box& a, const Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Box boxOf(const DecodedGif::Frame& f) { return {f.left, f.top, f.width, f.height}; }

std::string describe(const Box& b) {
    return std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
           std::to_string(b.height);
}

// The composited canvas after each frame, as rasters (scale 1 only).
std::vector<std::unique_ptr<Raster>> composites(const DecodedGif& gif) {
    std::vector<std::unique_ptr<Raster>> shown;
    gif.play([&](int, const std::vector<std::uint8_t>& canvas) {
        // The canvas is turned into a separate Raster inside the callback, so every intermediate
        // state is still there to compare once play() has returned.
        shown.push_back(std::make_unique<Raster>(DecodedGif::toRaster(canvas)));
    });
    return shown;
}

// Multiplying before dividing keeps the truncation below one tick however large the count is:
// sixtieths(1) is 16,666,666 and sixtieths(3) is exactly 50,000,000, the same instant as
// milliseconds(50).
Ticks sixtieths(long long count) { return Ticks(count * 1'000'000'000LL / 60); }
Ticks milliseconds(long long count) { return Ticks(count * 1'000'000LL); }
}  // namespace

TEST(GifWriter, WritesTheSixteenScreenColoursAndLoopsEndlessly) {
    std::ostringstream out;
    GifWriter writer(out, 1);
    writer.addFrame(Raster{}, 5);
    ASSERT_TRUE(writer.finish()) << writer.problem();

    const DecodedGif gif = DecodedGif::fromBytes(out.str());
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(640, gif.width());
    EXPECT_EQ(480, gif.height());
    const std::vector<Rgb> colours = gif.globalColours();
    ASSERT_EQ(palette.size(), colours.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        EXPECT_EQ(palette[i].red, colours[i].red) << "colour " << i;
        EXPECT_EQ(palette[i].green, colours[i].green) << "colour " << i;
        EXPECT_EQ(palette[i].blue, colours[i].blue) << "colour " << i;
    }
    EXPECT_TRUE(gif.loopsEndlessly());
    ASSERT_EQ(1, gif.frameCount());
    EXPECT_EQ(5, gif.frame(0).delay);
    // Leaving the canvas in place is what lets a later frame store just its changed rectangle.
    EXPECT_EQ(DISPOSE_DO_NOT, gif.frame(0).disposal);
}

TEST(GifWriter, EachFrameHoldsTheRectangleThatChangedAndEqualPicturesLengthenTheFrameBefore) {
    struct Step {
        const char* what;
        std::function<void(Raster&)> change;
        int delay;
        Box stored;  // empty: no frame of its own
    };
    // The steps are cumulative: each one alters the picture the previous step left, so their order
    // matters. Erasing a pixel must store colour 0 as a real change and not as a kept pixel.
    const Step steps[] = {
        {"first picture", [](Raster& r) { r.fillRect(100, 100, 50, 20, 7); }, 3, {0, 0, 640, 480}},
        {"two distant pixels",
         [](Raster& r) {
             // The stored box is the smallest one around both pixels: x 10 to 200 gives width 191,
             // y 20 to 300 gives height 281.
             r.set(10, 20, 2);
             r.set(200, 300, 13);
         },
         4,
         {10, 20, 191, 281}},
        {"nothing changed", [](Raster&) {}, 3, {}},
        {"one pixel erased", [](Raster& r) { r.set(200, 300, 0); }, 2, {200, 300, 1, 1}},
        {"the two corners",
         [](Raster& r) {
             r.set(0, 0, 15);
             r.set(639, 479, 14);
         },
         3,
         {0, 0, 640, 480}},
        {"all sixteen colours in the rectangle, so none can mark kept pixels",
         [](Raster& r) {
             // The row lies in the block of colour 7 drawn by the first step, so x = 107 keeps its
             // colour while its neighbours change. With all sixteen colours present in the 16x1
             // box, that kept pixel has to be written as a plain 7.
             for (int i = 0; i < 16; ++i) r.set(100 + i, 100, static_cast<std::uint8_t>(i));
         },
         2,
         {100, 100, 16, 1}},
        {"a change inside an unchanged block",
         [](Raster& r) { r.set(120, 110, 11); },
         5,
         {120, 110, 1, 1}},
    };

    std::ostringstream out;
    GifWriter writer(out, 1);
    Raster picture;
    struct Expected {
        const char* what;
        Box stored;
        int delay;
        std::unique_ptr<Raster> shown;
    };
    std::vector<Expected> expected;
    for (const Step& step : steps) {
        step.change(picture);
        writer.addFrame(picture, step.delay);
        if (step.stored.empty()) {
            ASSERT_FALSE(expected.empty());
            // The unchanged picture adds its time to the frame before, so the two-pixel frame is
            // expected to last 4 + 3 = 7.
            expected.back().delay += step.delay;
        } else {
            // A copy is needed because later steps go on changing the same picture.
            expected.push_back({step.what, step.stored, step.delay, std::make_unique<Raster>(picture)});
        }
    }
    ASSERT_TRUE(writer.finish()) << writer.problem();

    const DecodedGif gif = DecodedGif::fromBytes(out.str());
    ASSERT_TRUE(gif.ok());
    // Fatal on a mismatch, since the loop below indexes the decoded frames by expected position.
    ASSERT_EQ(static_cast<int>(expected.size()), gif.frameCount());
    const auto shown = composites(gif);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DecodedGif::Frame f = gif.frame(static_cast<int>(i));
        EXPECT_TRUE(boxOf(f) == expected[i].stored) << expected[i].what << ": stored " << describe(boxOf(f));
        EXPECT_EQ(expected[i].delay, f.delay) << expected[i].what;
        EXPECT_TRUE(*shown[i] == *expected[i].shown) << expected[i].what;
    }
}

TEST(GifWriter, ScaleRepeatsEveryPixelInBothDirections) {
    for (int scale = 1; scale <= 4; ++scale) {
        Raster first;
        for (int y = 0; y < Raster::height; y += 7)
            for (int x = y % 5; x < Raster::width; x += 11) first.set(x, y, static_cast<std::uint8_t>((x + y) % 16));
        Raster second = first;
        // Row 7 of the pattern starts at x = 2 and continues at 13, so (5, 7) is still background
        // and exactly one source pixel changes. If the colour were already 9, the pictures would
        // be equal and there would be no second frame.
        second.set(5, 7, 9);

        std::ostringstream out;
        GifWriter writer(out, scale);
        writer.addFrame(first, 2);
        writer.addFrame(second, 2);
        ASSERT_TRUE(writer.finish()) << writer.problem();

        const DecodedGif gif = DecodedGif::fromBytes(out.str());
        ASSERT_TRUE(gif.ok()) << scale;
        ASSERT_EQ(640 * scale, gif.width());
        ASSERT_EQ(480 * scale, gif.height());
        ASSERT_EQ(2, gif.frameCount()) << scale;
        // The parentheses around Box{...} keep the preprocessor from splitting the macro argument
        // at its commas. At scale 3 the expected box is 15,21 3x3.
        EXPECT_TRUE(boxOf(gif.frame(1)) == (Box{5 * scale, 7 * scale, scale, scale}))
            << scale << ": " << describe(boxOf(gif.frame(1)));
        // Mismatches are counted and checked once, because an expectation per pixel could report
        // millions of failures: scale 4 has 2560 x 1920 pixels. Integer division maps canvas
        // columns 15 to 17 back to source column 5 at scale 3.
        int wrongPixels = 0;
        gif.play([&](int index, const std::vector<std::uint8_t>& canvas) {
            const Raster& expected = index == 0 ? first : second;
            for (int y = 0; y < gif.height(); ++y)
                for (int x = 0; x < gif.width(); ++x)
                    if (canvas[static_cast<std::size_t>(y * gif.width() + x)] != expected.at(x / scale, y / scale))
                        ++wrongPixels;
        });
        EXPECT_EQ(0, wrongPixels) << "scale " << scale;
    }
}

TEST(GifWriter, DelayBeyondTheSixteenBitFieldIsSpreadOverRepeatsOfThePicture) {
    Raster first, second;
    first.set(1, 1, 4);
    second.set(2, 2, 5);
    std::ostringstream out;
    GifWriter writer(out, 1);
    writer.addFrame(first, 100000);
    writer.addFrame(first, 40000);
    writer.addFrame(second, 3);
    ASSERT_TRUE(writer.finish()) << writer.problem();

    const DecodedGif gif = DecodedGif::fromBytes(out.str());
    ASSERT_TRUE(gif.ok());
    const auto shown = composites(gif);
    // The same picture is shown for 100000 + 40000 = 140000 hundredths. A 16-bit delay holds at
    // most 65535, so that takes at least three frames, plus one for the second picture. How the
    // time is divided is left open; the loop checks the bounds and the sum.
    ASSERT_GE(gif.frameCount(), 4);
    int firstTotal = 0;
    for (int i = 0; i + 1 < gif.frameCount(); ++i) {
        const int delay = gif.frame(i).delay;
        EXPECT_GE(delay, 2) << i;
        EXPECT_LE(delay, maxGifDelay) << i;
        firstTotal += delay;
        // Each repeat must leave the canvas as it was, or splitting the delay would be visible.
        EXPECT_TRUE(*shown[static_cast<std::size_t>(i)] == first) << i;
    }
    EXPECT_EQ(140000, firstTotal);
    EXPECT_EQ(3, gif.frame(gif.frameCount() - 1).delay);
    EXPECT_TRUE(*shown.back() == second);
}

TEST(GifWriter, FinishReportsAStreamThatCannotBeWritten) {
    std::ostringstream out;
    // The stream is already bad when the writer is constructed, so no output can succeed. The test
    // expects the failure to show in finish() and problem().
    out.setstate(std::ios::badbit);
    GifWriter writer(out, 1);
    writer.addFrame(Raster{}, 2);
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(writer.problem().empty());
}

namespace {
// Pictures told apart by pixel (0, 0).
Raster numbered(int id) {
    Raster r;
    // The number doubles as a palette colour, so ids have to stay within 0 to 15; the cases use at
    // most 11.
    r.set(0, 0, static_cast<std::uint8_t>(id));
    return r;
}

// Reduces each picture to its number on arrival, so a case can be compared as a plain list of
// pairs.
struct RecordingSink : FrameSink {
    std::vector<std::pair<int, int>> frames;  // picture number, delay
    void addFrame(const GifPicture& picture, int delay) override { frames.push_back({picture.at(0, 0), delay}); }
    // Requires an earlier addFrame, as back() on an empty vector is undefined.
    void lengthenLastFrame(int hundredths) override { frames.back().second += hundredths; }
};

std::string describe(const std::vector<std::pair<int, int>>& frames) {
    std::string text;
    for (const auto& [id, delay] : frames) text += "(" + std::to_string(id) + ", " + std::to_string(delay) + ") ";
    return text;
}

// Picture k at k/60 s for k = first .. last.
std::vector<std::pair<int, Ticks>> sixtyPerSecond(int first, int last) {
    // Both ends are included. The cases end at sixtieths(last + 1), which gives the last picture a
    // full sixtieth on screen too.
    std::vector<std::pair<int, Ticks>> presents;
    for (int k = first; k <= last; ++k) presents.push_back({k, sixtieths(k)});
    return presents;
}
}  // namespace

TEST(FramePacer, GroupsPicturesIntoFramesOfAtLeastTwoHundredths) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Ticks>> presents;
        Ticks end;
        Ticks clipStart;
        // Ticks::max() leaves the clip open at the end.
        Ticks clipEnd;
        std::vector<std::pair<int, int>> frames;
    };
    // Frame ends are rounded down from the running time, not each delay by itself, so rounding
    // errors do not add up. At sixty a second, frames end at 3.33, 6.67 and 10 hundredths, which
    // become 3, 6 and 10 and give delays 3, 3, 4. Likewise pictures at 3000 and 3025 ms ending at
    // 3075 give ends of 2 and 7, hence delays 2 and 5. In the clip from 50 to 150 ms, picture 3
    // falls exactly on the start and the count begins there.
    const Case cases[] = {
        {"sixty a second: every second picture, at 3, 3 and 4 hundredths",
         sixtyPerSecond(0, 11),
         sixtieths(12),
         Ticks(0),
         Ticks::max(),
         {{0, 3}, {2, 3}, {4, 4}, {6, 3}, {8, 3}, {10, 4}}},
        {"a short picture before a long one gives way to it",
         {{1, Ticks(0)}, {2, sixtieths(1)}},
         sixtieths(1) + milliseconds(1000),
         Ticks(0),
         Ticks::max(),
         {{2, 101}}},
        {"equal holds: the earlier picture",
         {{1, Ticks(0)}, {2, milliseconds(10)}},
         milliseconds(20),
         Ticks(0),
         Ticks::max(),
         {{1, 2}}},
        {"pictures presented at the same moment are never seen but the last",
         {{1, Ticks(0)}, {2, Ticks(0)}, {3, Ticks(0)}, {4, milliseconds(50)}},
         milliseconds(100),
         Ticks(0),
         Ticks::max(),
         {{3, 5}, {4, 5}}},
        {"a last stretch shorter than two hundredths lengthens the frame before",
         sixtyPerSecond(0, 2),
         milliseconds(50),
         Ticks(0),
         Ticks::max(),
         {{0, 5}}},
        {"a run shorter than two hundredths still gives one frame of two",
         {{1, Ticks(0)}},
         milliseconds(10),
         Ticks(0),
         Ticks::max(),
         {{1, 2}}},
        {"the times count from the first picture",
         {{1, milliseconds(3000)}, {2, milliseconds(3025)}},
         milliseconds(3075),
         Ticks(0),
         Ticks::max(),
         {{1, 2}, {2, 5}}},
        {"a clip opens with the picture on screen at its start",
         sixtyPerSecond(0, 11),
         sixtieths(12),
         milliseconds(50),
         milliseconds(150),
         {{3, 3}, {5, 3}, {7, 4}}},
        {"a clip that begins after the end holds nothing",
         sixtyPerSecond(0, 5),
         sixtieths(6),
         milliseconds(1000),
         Ticks::max(),
         {}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        FramePacer pacer(sink, c.clipStart, c.clipEnd);
        // The Raster is a temporary that dies with this statement, so the pacer cannot rely on a
        // reference to it afterwards.
        for (const auto& [id, at] : c.presents) pacer.present(numbered(id), at);
        // The last picture has no successor to end it, so its time on screen is known only from
        // this call.
        pacer.finish(c.end);
        EXPECT_EQ(c.frames, sink.frames) << c.what << ": got " << describe(sink.frames);
        // framesAdded() has to agree with the sink, including the clip that begins after the end
        // and yields no frame.
        EXPECT_EQ(!c.frames.empty(), pacer.framesAdded()) << c.what;
    }
}
