#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/picture_files.h"
#include "display/png_image.h"

namespace {
bool everyPathIsAFolder(const std::string&) { return true; }
bool noPathIsAFolder(const std::string&) { return false; }
}  // namespace

TEST(PicturesFolder, TakesXdgUserDirsAnswerElseTheHomeFolder) {
    EXPECT_EQ("/home/t/Pictures", picturesFolder("/home/t/Pictures\n", "/home/t", everyPathIsAFolder));
    EXPECT_EQ("/home/t", picturesFolder("", "/home/t", everyPathIsAFolder));
    EXPECT_EQ("/home/t", picturesFolder("Pictures\n", "/home/t", everyPathIsAFolder));
    EXPECT_EQ(std::nullopt, picturesFolder("/home/t/Pictures\n", "/home/t", noPathIsAFolder));
    EXPECT_EQ(std::nullopt, picturesFolder("", nullptr, everyPathIsAFolder));
}

TEST(PictureFiles, SavesThePaletteRasterAndNeverOverwrites) {
    const std::filesystem::path home = std::filesystem::path(TWIN_TEST_OUTPUT_DIR) / "picture-files-home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "taken.png") << "kept";
    // No user-dirs.dirs: xdg-user-dir answers with the home folder.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    Raster raster;
    raster.fillRect(10, 20, 30, 40, 13);
    PictureFiles files;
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
    EXPECT_EQ(0u, message.rfind("Not saved: ", 0)) << message;
    EXPECT_EQ(std::string::npos, message.find('\n'));
    EXPECT_LT(message.size(), 80u);
}

