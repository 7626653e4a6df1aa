#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "display/overlay_image.h"

TEST(OverlayImage, TextPanelDrawsTheFontsGlyphsScaled) {
    const OverlayImage image = renderTextPanel({"I", "--"}, 2, 0xFFFFFFFF, 0xFF000000);
    // Two cells wide plus half a cell of margin each side; two rows plus a quarter row each side.
    EXPECT_EQ((2 * 8 + 8) * 2, image.width);
    EXPECT_EQ((2 * 16 + 8) * 2, image.height);
    int inked = 0;
    for (std::uint32_t p : image.pixels) inked += p == 0xFFFFFFFF;
    EXPECT_GT(inked, 0);
    EXPECT_EQ(0xFF000000u, image.pixels[0]);
    EXPECT_TRUE(renderTextPanel({}, 1, 0, 0).empty());
}

TEST(OverlayImage, TextPanelTakesUtf8OneCellACharacter) {
    // "Ü" is two bytes of UTF-8 and one cell; the font has it when a catalogue uses it.
    const std::string umlaut = "\xc3\x9c";
    const OverlayImage wide = renderTextPanel({umlaut + "b"}, 1, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(2 * 8 + 8, wide.width);
    // A character the font lacks shows as "?", as a control character does.
    const OverlayImage lacking = renderTextPanel({"\xe4\xb8\xad"}, 1, 0xFFFFFFFF, 0xFF000000);
    const OverlayImage question = renderTextPanel({"?"}, 1, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(question.pixels, lacking.pixels);
    EXPECT_EQ(question.pixels, renderTextPanel({"\x01"}, 1, 0xFFFFFFFF, 0xFF000000).pixels);
}

TEST(OverlayImage, StatusStaysInTheBandAndFadesOverThePicture) {
    ScreenOverlay overlay;
    overlay.status = "PAUSED";
    overlay.statusFadesAt = Ticks(100);
    const int line = (16 + 8) * 2;
    // 1920 x 1080 holds the picture at 2x (1280 x 960) with 60-pixel bands above and below.
    const OverlayPlacement banded = placeOverlay(overlay, 1920, 1080, {320, 60, 1280, 960}, Ticks(500));
    EXPECT_TRUE(banded.statusShown);
    EXPECT_EQ((PictureRect{320, 1020 + (60 - line) / 2, (6 * 8 + 8) * 2, line}), banded.status);
    EXPECT_FALSE(banded.helpShown);
    // 640 x 480 has no band: over the picture's bottom left, until it fades.
    const OverlayPlacement over = placeOverlay(overlay, 640, 480, {0, 0, 640, 480}, Ticks(99));
    EXPECT_TRUE(over.statusShown);
    EXPECT_EQ((PictureRect{0, 480 - 24, 56, 24}), over.status);
    EXPECT_FALSE(placeOverlay(overlay, 640, 480, {0, 0, 640, 480}, Ticks(100)).statusShown);
    // 1280 x 1024 holds it at 2x with 32-pixel bands: room for the status at the font's own size.
    const OverlayPlacement narrow = placeOverlay(overlay, 1280, 1024, {0, 32, 1280, 960}, Ticks(500));
    EXPECT_TRUE(narrow.statusShown);
    EXPECT_EQ(1, narrow.statusScale);
    EXPECT_EQ((PictureRect{0, 992 + 4, 56, 24}), narrow.status);
    overlay.help = {"ab", "cd"};
    const OverlayPlacement help = placeOverlay(overlay, 640, 480, {0, 0, 640, 480}, Ticks(0));
    EXPECT_EQ((PictureRect{(640 - 24) / 2, (480 - 40) / 2, 24, 40}), help.help);
}

TEST(OverlayImage, ClipToOutputKeepsOnlyThePartOnTheOutput) {
    constexpr int big = std::numeric_limits<int>::max();
    const struct {
        PictureRect rect;
        int width, height;
        PictureRect expected;
    } cases[] = {
        {{10, 20, 30, 40}, 640, 480, {10, 20, 30, 40}},
        {{-64, -25, 328, 200}, 200, 150, {0, 0, 200, 150}},
        {{286, -25, 328, 200}, 900, 150, {286, 0, 328, 150}},
        {{620, 470, 56, 24}, 640, 480, {620, 470, 20, 10}},
        {{-56, 0, 56, 24}, 640, 480, {}},
        {{640, 0, 10, 10}, 640, 480, {}},
        {{0, 480, 10, 10}, 640, 480, {}},
        {{0, 0, 10, 10}, 0, 0, {}},
        {{5, 5, -3, 4}, 640, 480, {}},
        {{big - 1, big - 1, big, big}, 640, 480, {}},
        {{-big, -big, big, big}, 640, 480, {}},
        {{-10, -big, 30, big}, 640, 480, {}},
        {{-10, -big + 5, 30, big}, 640, 480, {0, 0, 20, 5}},
        {{-10, -10, big, big}, 1, 1, {0, 0, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, clipToOutput(c.rect, c.width, c.height))
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " on " << c.width << "x"
            << c.height;
}

// On every output, however small, each panel shown lies wholly on it and is
// drawn from the same part of its image; the help is its middle part.
TEST(OverlayImage, PanelsStayOnOutputsOfEverySize) {
    ScreenOverlay overlay;
    overlay.status = "PAUSED  observation 1  12.34 s";
    overlay.statusFadesAt = Ticks(100);
    overlay.help.assign(12, std::string(40, 'x'));
    const std::pair<int, int> sizes[] = {{1, 1},     {2, 1},     {1, 2},     {3, 3},     {40, 30},    {100, 2000},
                                         {200, 150}, {321, 241}, {400, 300}, {460, 200}, {600, 180},  {639, 479},
                                         {640, 480}, {900, 150}, {2000, 90}, {1280, 1024}, {1920, 1080}, {7680, 4320}};
    for (const auto& size : sizes)
        for (ScaleMode mode : {ScaleMode::automatic, ScaleMode::integer, ScaleMode::fit})
            for (Ticks now : {Ticks(0), Ticks(100)}) {
                // Named copies: clang 14 lets no lambda capture a structured binding.
                const int width = size.first;
                const int height = size.second;
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " mode " +
                             std::to_string(static_cast<int>(mode)) + " at " + std::to_string(now.count()));
                const PictureRect picture = picturePlacement(width, height, mode);
                OverlayPanels panels;
                panels.set(overlay);
                const OverlayPlacement place = panels.place(width, height, picture, now);
                const auto check = [&](const PictureRect& onto, const PictureRect& from, const OverlayImage& image) {
                    EXPECT_FALSE(isEmpty(onto));
                    EXPECT_GE(onto.x, 0);
                    EXPECT_GE(onto.y, 0);
                    EXPECT_LE(onto.x + onto.width, width);
                    EXPECT_LE(onto.y + onto.height, height);
                    EXPECT_EQ(onto.width, from.width);
                    EXPECT_EQ(onto.height, from.height);
                    EXPECT_GE(from.x, 0);
                    EXPECT_GE(from.y, 0);
                    EXPECT_LE(from.x + from.width, image.width);
                    EXPECT_LE(from.y + from.height, image.height);
                };
                // The help is centred on the picture, which is never empty: some of it always shows.
                ASSERT_TRUE(place.helpShown);
                check(place.help, place.helpFrom, panels.help());
                // The picture is centred on the output, so the help is cut alike on either side.
                const int cutLeft = place.helpFrom.x;
                const int cutRight = panels.help().width - cutLeft - place.helpFrom.width;
                const int cutTop = place.helpFrom.y;
                const int cutBottom = panels.help().height - cutTop - place.helpFrom.height;
                EXPECT_LE(std::abs(cutLeft - cutRight), 2);
                EXPECT_LE(std::abs(cutTop - cutBottom), 2);
                if (place.statusShown) check(place.status, place.statusFrom, panels.status());
                // Over the picture before it fades, in the band whenever one holds it.
                if (now == Ticks(0)) {
                    EXPECT_TRUE(place.statusShown);
                }
            }
}

TEST(OverlayImage, SmallOutputsShowThePanelsPartThatFits) {
    ScreenOverlay overlay;
    overlay.status = "PAUSED";
    overlay.statusFadesAt = Ticks(100);
    overlay.help.assign(12, std::string(40, 'x'));  // 328 x 200 at the font's own size
    // 200 x 150 holds the picture shrunk to all of it: the help's middle shows.
    const OverlayPlacement small = placeOverlay(overlay, 200, 150, {0, 0, 200, 150}, Ticks(0));
    EXPECT_EQ((PictureRect{0, 0, 200, 150}), small.help);
    EXPECT_EQ((PictureRect{64, 25, 200, 150}), small.helpFrom);
    EXPECT_EQ((PictureRect{0, 150 - 24, 56, 24}), small.status);
    EXPECT_EQ((PictureRect{0, 0, 56, 24}), small.statusFrom);
    // 900 x 150: wide enough for the help, too low for it.
    const OverlayPlacement wide = placeOverlay(overlay, 900, 150, {350, 0, 200, 150}, Ticks(0));
    EXPECT_EQ((PictureRect{286, 0, 328, 150}), wide.help);
    EXPECT_EQ((PictureRect{0, 25, 328, 150}), wide.helpFrom);
    // 40 x 30: the status is cut at the right edge and at the top.
    const OverlayPlacement tiny = placeOverlay(overlay, 40, 30, {0, 0, 40, 30}, Ticks(0));
    EXPECT_EQ((PictureRect{0, 6, 40, 24}), tiny.status);
    EXPECT_EQ((PictureRect{0, 0, 40, 24}), tiny.statusFrom);
    const OverlayPlacement dot = placeOverlay(overlay, 1, 1, {0, 0, 1, 1}, Ticks(0));
    EXPECT_EQ((PictureRect{0, 0, 1, 1}), dot.status);
    EXPECT_EQ((PictureRect{0, 23, 1, 1}), dot.statusFrom);
    EXPECT_EQ((PictureRect{0, 0, 1, 1}), dot.help);
    EXPECT_EQ((PictureRect{163, 99, 1, 1}), dot.helpFrom);
}

// Status and help at the picture's text size, in the bands where the output has
// them; the help never over the picture where a band beside it holds it.
TEST(OverlayImage, PanelsTakeThePicturesTextSizeAndTheBandsAroundIt) {
    ScreenOverlay overlay;
    overlay.status = "PAUSED  speed 1  observation 2, turn-around, 23.68 s";  // 52 characters: 424 x 24 at scale 1
    overlay.statusFadesAt = Ticks(100);
    overlay.help.assign(11, std::string(52, 'x'));  // 424 x 184 at scale 1
    const struct {
        int width, height;
        PictureRect picture;
        int scale, statusScale;
        PictureRect status, help;
        bool statusStays;  // shown after it fades: it covers none of the picture
    } cases[] = {
        // Picture at 1.6, no bands: the status over the picture's bottom rows, the help centred.
        {1024, 768, {0, 0, 1024, 768}, 2, 2, {0, 720, 848, 48}, {88, 200, 848, 368}, false},
        // Picture at 1.67 with bands of 106 and 107 beside it: the status starts in the left band.
        {1280, 800, {106, 0, 1067, 800}, 2, 2, {0, 752, 848, 48}, {215, 216, 848, 368}, false},
        // Picture at 2 with a band of 32 below: the status fits there only at the font's own size.
        {1280, 1024, {0, 32, 1280, 960}, 2, 1, {0, 996, 424, 24}, {216, 328, 848, 368}, true},
        {1920, 1080, {320, 60, 1280, 960}, 2, 2, {320, 1026, 848, 48}, {536, 356, 848, 368}, true},
        // A band beside the picture wide enough for both: neither covers it.
        {1920, 600, {560, 0, 800, 600}, 1, 1, {0, 576, 424, 24}, {1428, 208, 424, 184}, true},
        // A band above holds the help, the one below the status.
        {640, 1000, {0, 260, 640, 480}, 1, 1, {0, 858, 424, 24}, {108, 38, 424, 184}, true},
        // A small window: the font's own size, cut at the edges.
        {400, 300, {0, 0, 400, 300}, 1, 1, {0, 276, 400, 24}, {0, 58, 400, 184}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_EQ(c.picture, picturePlacement(c.width, c.height, ScaleMode::automatic));
        const OverlayPlacement place = placeOverlay(overlay, c.width, c.height, c.picture, Ticks(0));
        EXPECT_EQ(c.scale, place.scale);
        EXPECT_EQ(c.statusScale, place.statusScale);
        EXPECT_TRUE(place.statusShown);
        EXPECT_EQ(c.status, place.status);
        EXPECT_TRUE(place.helpShown);
        EXPECT_EQ(c.help, place.help);
        EXPECT_EQ(c.statusStays, placeOverlay(overlay, c.width, c.height, c.picture, Ticks(100)).statusShown);
    }
    // A status too wide for the output at the text size is drawn smaller rather than cut.
    overlay.status.assign(70, 'x');
    const OverlayPlacement wide = placeOverlay(overlay, 1024, 768, {0, 0, 1024, 768}, Ticks(0));
    EXPECT_EQ(1, wide.statusScale);
    EXPECT_EQ((PictureRect{0, 744, 568, 24}), wide.status);
}

TEST(OverlayImage, AStatusWhoseCharactersChangeIsDrawnAnewOnlyThere) {
    struct Case {
        std::string from, to;
        bool help;        // the help panel changes too
        int first, last;  // the characters drawn anew; -1 where the whole image is made anew
    };
    const Case cases[] = {
        {"PLAYING  observation 1, 1.23 s", "PLAYING  observation 1, 1.24 s", false, 27, 27},
        {"PLAYING  observation 1, 1.29 s", "PLAYING  observation 1, 1.30 s", false, 26, 27},
        {"PLAYING  observation 1, 1.23 s", "PAUSED   observation 1, 1.23 s", false, 1, 6},
        {"PLAYING  observation 1, 9.99 s", "PLAYING  observation 1, 10.00 s", false, -1, -1},
        {"PLAYING  observation 1, 1.23 s", "PLAYING  observation 1, 1.24 s", true, -1, -1},
    };
    const PictureRect picture{320, 60, 1280, 960};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        ScreenOverlay overlay;
        overlay.status = c.from;
        OverlayPanels panels;
        panels.set(overlay);
        const int scale = panels.place(1920, 1080, picture, Ticks(0)).statusScale;
        const unsigned revision = panels.revision();
        EXPECT_TRUE(isEmpty(panels.takeStatusChange()));
        overlay.status = c.to;
        if (c.help) overlay.help = {"H  help"};
        panels.set(overlay);
        const PictureRect change = panels.takeStatusChange();
        if (c.first < 0) {
            EXPECT_NE(panels.revision(), revision);
            EXPECT_TRUE(isEmpty(change));
        } else {
            EXPECT_EQ(panels.revision(), revision);
            const int cell = 8 * scale;
            EXPECT_EQ((PictureRect{(4 + c.first * 8) * scale, 4 * scale, (c.last - c.first + 1) * cell, 16 * scale}), change);
            EXPECT_TRUE(isEmpty(panels.takeStatusChange()));
        }
        panels.place(1920, 1080, picture, Ticks(0));
        EXPECT_EQ(renderTextPanel({c.to}, scale, statusInk, statusPaper).pixels, panels.status().pixels);
    }
}
