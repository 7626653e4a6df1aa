/*
 * Tests where pictures are saved, how a save picks its file name and reports the result, and how
 * text panels are drawn and placed around the picture. The folder choice and the placement are
 * checked through plain arguments, including the current time, while the save tests write real
 * files and steer the folder through environment variables. Those variables stay set for the rest
 * of the process, so each save test sets both itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/overlay_image.h"
#include "platform/picture_files.h"
#include "png_image.h"

namespace {
// Stand in for the disk check, so the folder choice doesn't depend on which folders exist on the
// machine.
bool everyPathIsAFolder(const std::string&) { return true; }
bool noPathIsAFolder(const std::string&) { return false; }
}  // namespace

TEST(PicturesFolder, TakesXdgUserDirsAnswerElseTheHomeFolder) {
    EXPECT_EQ("/home/t/Pictures", picturesFolder("/home/t/Pictures\n", "/home/t", everyPathIsAFolder));
    EXPECT_EQ("/home/t", picturesFolder("", "/home/t", everyPathIsAFolder));
    // A relative answer is not used, even though the check accepts it; the home folder is taken
    // instead.
    EXPECT_EQ("/home/t", picturesFolder("Pictures\n", "/home/t", everyPathIsAFolder));
    // The home folder has to pass the check too, so nothing is left to return.
    EXPECT_EQ(std::nullopt, picturesFolder("/home/t/Pictures\n", "/home/t", noPathIsAFolder));
    EXPECT_EQ(std::nullopt, picturesFolder("", nullptr, everyPathIsAFolder));
}

TEST(PictureFiles, SavesThePaletteRasterAndNeverOverwrites) {
    const std::filesystem::path home = std::filesystem::path(TWIN_TEST_OUTPUT_DIR) / "picture-files-home";
    // Files from an earlier run would occupy taken-2.png and shift the expected names.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "config");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first save.
    std::ofstream(home / "taken.png") << "kept";
    // No user-dirs.dirs: xdg-user-dir answers with the home folder.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    Raster raster;
    raster.fillRect(10, 20, 30, 40, 13);
    PictureFiles files;
    // Attempts count from 1. The first save finds taken.png in use and gets taken-2.png; the
    // second finds both in use and gets taken-3.png.
    auto name = [](int attempt) { return attempt == 1 ? std::string("taken.png") : "taken-" + std::to_string(attempt) + ".png"; };
    EXPECT_EQ("Saved taken-2.png", files.save(raster, name));
    EXPECT_EQ("Saved taken-3.png", files.save(raster, name));
    std::ifstream kept(home / "taken.png");
    std::string text;
    kept >> text;
    EXPECT_EQ("kept", text);
    EXPECT_EQ(raster, readPng((home / "taken-2.png").string()));
}

TEST(PictureFiles, AFolderThatTakesNoFileGivesOneShortLine) {
    // Even root cannot create files in /proc.
    setenv("HOME", "/proc", 1);
    setenv("XDG_CONFIG_HOME", "/proc/nonexistent", 1);
    Raster raster;
    PictureFiles files;
    const std::string message = files.save(raster, [](int) { return std::string("picture.png"); });
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(0u, message.rfind("Not saved: ", 0)) << message;
    EXPECT_EQ(std::string::npos, message.find('\n'));
    EXPECT_LT(message.size(), 80u);
}

TEST(OverlayImage, TextPanelDrawsTheFontsGlyphsScaled) {
    const OverlayImage image = renderTextPanel({"I", "--"}, 2, 0xFFFFFFFF, 0xFF000000);
    // Two cells wide plus half a cell of margin each side; two rows plus a quarter row each side.
    EXPECT_EQ((2 * 8 + 8) * 2, image.width);
    EXPECT_EQ((2 * 16 + 8) * 2, image.height);
    int inked = 0;
    for (std::uint32_t p : image.pixels) inked += p == 0xFFFFFFFF;
    EXPECT_GT(inked, 0);
    // The corner pixel lies in the margin, so it has the background colour.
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
    EXPECT_EQ((OutputRect{320, 1020 + (60 - line) / 2, (6 * 8 + 8) * 2, line}), banded.status);
    EXPECT_FALSE(banded.helpShown);
    // 640 x 480 has no band: over the picture's bottom left, until it fades.
    const OverlayPlacement over = placeOverlay(overlay, 640, 480, {0, 0, 640, 480}, Ticks(99));
    EXPECT_TRUE(over.statusShown);
    EXPECT_EQ((OutputRect{0, 480 - 24, 56, 24}), over.status);
    // The fade time itself already counts as faded: shown at 99, gone at 100.
    EXPECT_FALSE(placeOverlay(overlay, 640, 480, {0, 0, 640, 480}, Ticks(100)).statusShown);
    overlay.help = {"ab", "cd"};
    const OverlayPlacement help = placeOverlay(overlay, 640, 480, {0, 0, 640, 480}, Ticks(0));
    // Two cells by two rows at single scale make 2 * 8 + 8 = 24 by 2 * 16 + 8 = 40, centred at
    // (308, 220).
    EXPECT_EQ((OutputRect{(640 - 24) / 2, (480 - 40) / 2, 24, 40}), help.help);
}
