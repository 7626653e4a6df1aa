#include <gtest/gtest.h>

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
