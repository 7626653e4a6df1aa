/*
 * Checks which folder a picture is saved in and what the message says about it. The first tests
 * give picturesFolder and shortPath plain strings, with the folder check passed in as a function,
 * so they touch no disk. The later ones call PictureFiles::save with HOME and XDG_CONFIG_HOME set
 * to a folder prepared for the purpose. Those variables stay set for the whole process, so each of
 * these tests sets both before it saves.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/sdl/picture_files.h"
#include "display/png_image.h"

namespace {
bool everyPathIsAFolder(const std::string&) { return true; }
bool noPathIsAFolder(const std::string&) { return false; }
}  // namespace

TEST(PicturesFolder, TakesXdgUserDirsAnswerElseTheHomeFolder) {
    const auto path = [](const std::optional<PicturesFolder>& folder) { return folder ? folder->path : "none"; };
    EXPECT_EQ("/home/t/Pictures", path(picturesFolder("/home/t/Pictures\n", "/home/t", everyPathIsAFolder)));
    EXPECT_EQ("/home/t", path(picturesFolder("", "/home/t", everyPathIsAFolder)));
    // The check accepts every path here, so this answer is refused for its form: it is not an
    // absolute path.
    EXPECT_EQ("/home/t", path(picturesFolder("Pictures\n", "/home/t", everyPathIsAFolder)));
    // Slashes at the end of the home folder are dropped, so "/home/t//" gives "/home/t".
    EXPECT_EQ("/home/t", path(picturesFolder("", "/home/t//", everyPathIsAFolder)));
    EXPECT_EQ("none", path(picturesFolder("/home/t/Pictures\n", "/home/t", noPathIsAFolder)));
    EXPECT_EQ("none", path(picturesFolder("", nullptr, everyPathIsAFolder)));
    // Only the home folder passes as a folder here, so the answer is passed over and kept in
    // unusable, where the message can name it.
    const auto homeOnly = [](const std::string& p) { return p == "/home/t"; };
    const std::optional<PicturesFolder> instead = picturesFolder("/home/t/Pictures\n", "/home/t", homeOnly);
    ASSERT_TRUE(instead);
    EXPECT_EQ("/home/t", instead->path);
    EXPECT_EQ("/home/t/Pictures", instead->unusable);
    // The answer is the home folder itself, so nothing was passed over and unusable stays empty.
    EXPECT_EQ(std::nullopt, picturesFolder("/home/t\n", "/home/t", homeOnly)->unusable);
}

TEST(PicturesFolder, ShortPathsShowTheHomeFolderAsATilde) {
    EXPECT_EQ("~/Pictures/p.png", shortPath("/home/t/Pictures/p.png", "/home/t"));
    EXPECT_EQ("~/p.png", shortPath("/home/t/p.png", "/home/t/"));
    EXPECT_EQ("~", shortPath("/home/t", "/home/t"));
    // The home folder must match up to a slash or the end: "/home/t" also begins "/home/tom",
    // which is another folder.
    EXPECT_EQ("/home/tom/p.png", shortPath("/home/tom/p.png", "/home/t"));
    // With "/" as home every absolute path lies below it, and the path is left without a tilde.
    EXPECT_EQ("/p.png", shortPath("/p.png", "/"));
    EXPECT_EQ("/tmp/p.png", shortPath("/tmp/p.png", nullptr));
}

namespace {
namespace fs = std::filesystem;

// stat follows links, so a link is described by what it points to, and a dangling link counts as
// missing because stat fails on it.
std::string fileType(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "missing";
    if (S_ISDIR(info.st_mode)) return "folder";
    if (S_ISCHR(info.st_mode)) return "device";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISREG(info.st_mode)) return "file of " + std::to_string(info.st_size) + " bytes";
    return "other";
}

// A home folder whose user-dirs.dirs names ~/Pictures as the pictures folder.
fs::path homeWithPicturesFolderNamed(const std::string& name) {
    const fs::path home = fs::path(TWIN_TEST_OUTPUT_DIR) / ("picture-place-" + name) / "home";
    // Clears what an earlier run left, since making a folder, link or fifo at a path that is taken
    // would not give the case its starting state. remove_all deletes links themselves and not what
    // they point to.
    fs::remove_all(home.parent_path());
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    // The last argument makes setenv replace the value left by the case before.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    return home;
}
}  // namespace

TEST(PictureFiles, APicturesFolderThatIsNoFolderSendsThePictureHomeAndTheMessageSaysSo) {
    const std::string toHome = "Saved ~/p.png (~/Pictures is not a folder)";
    // make puts something, or nothing, at ~/Pictures before the save. picturesAfter is the same
    // kind of thing again, so the save must not have replaced or removed it.
    struct Case {
        const char* name;
        std::function<void(const fs::path& pictures)> make;
        std::string message;
        std::string picturesAfter;  // what ~/Pictures is once saved
        const char* savedIn;        // relative to the home folder
    } cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "Saved ~/Pictures/p.png", "folder", "Pictures"},
        {"link-to-a-folder",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "elsewhere");
             fs::create_directory_symlink(p.parent_path() / "elsewhere", p);
         },
         "Saved ~/Pictures/p.png", "folder", "elsewhere"},
        {"missing", [](const fs::path&) {}, toHome, "missing", "."},
        {"link-to-dev-null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, toHome, "device", "."},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0644)); }, toHome, "fifo", "."},
        {"link-to-a-fifo",
         [](const fs::path& p) {
             // ASSERT_EQ returns from the function around it, which therefore has to return void,
             // as this lambda does.
             ASSERT_EQ(0, ::mkfifo((p.parent_path() / "fifo").c_str(), 0644));
             fs::create_symlink(p.parent_path() / "fifo", p);
         },
         toHome, "fifo", "."},
        {"file", [](const fs::path& p) { std::ofstream(p) << "kept"; }, toHome, "file of 4 bytes", "."},
        {"dangling-link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }, toHome,
         "missing", "."},
    };
    Raster raster;
    // Draws something first, so that the comparison with the file read back is not between two
    // blank pictures.
    raster.fillRect(1, 2, 3, 4, 9);
    for (const Case& c : cases) {
        const fs::path home = homeWithPicturesFolderNamed(c.name);
        c.make(home / "Pictures");
        PictureFiles files;
        EXPECT_EQ(c.message, files.save(raster, nullptr, [](int) { return std::string("p.png"); })) << c.name;
        EXPECT_EQ(c.picturesAfter, fileType(home / "Pictures")) << c.name;
        // For the link to a folder this reads from "elsewhere", which shows that the picture went
        // through the link into the real folder.
        EXPECT_EQ(raster, readPng((home / c.savedIn / "p.png").string())) << c.name;
        int pictures = 0;  // links not followed: each written file counts once
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home))
            pictures += entry.path().filename() == "p.png";
        EXPECT_EQ(1, pictures) << c.name;
    }
    // Run as root, a save that replaced the target of the link could turn /dev/null into a plain
    // file; that would show here.
    EXPECT_EQ("device", fileType("/dev/null"));
}

TEST(PictureFiles, SavesThePaletteRasterAndNeverOverwrites) {
    const std::filesystem::path home = std::filesystem::path(TWIN_TEST_OUTPUT_DIR) / "picture-files-home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "config");
    // The name of the first attempt is already taken by a file holding text, so overwriting it
    // would show when it is read again below.
    std::ofstream(home / "taken.png") << "kept";
    // No user-dirs.dirs: xdg-user-dir answers with the home folder.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    Raster raster;
    raster.fillRect(10, 20, 30, 40, 13);
    PictureFiles files;
    // Attempt 1 gives "taken.png", attempt 2 "taken-2.png". The first save therefore ends at 2,
    // and the second, finding both names in use, at 3.
    auto name = [](int attempt) { return attempt == 1 ? std::string("taken.png") : "taken-" + std::to_string(attempt) + ".png"; };
    EXPECT_EQ("Saved ~/taken-2.png", files.save(raster, nullptr, name));
    EXPECT_EQ("Saved ~/taken-3.png", files.save(raster, nullptr, name));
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
    const std::string message = files.save(raster, nullptr, [](int) { return std::string("picture.png"); });
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the words.
    EXPECT_EQ(0u, message.rfind("Not saved: ", 0)) << message;
    EXPECT_EQ(std::string::npos, message.find('\n'));
    EXPECT_LT(message.size(), 80u);
}

