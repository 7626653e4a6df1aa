#pragma once
#include <optional>
#include <string>

#include "screen/picture_saver.h"

struct PicturesFolder {
    std::string path;
    // What `xdg-user-dir PICTURES` named is no folder (missing, a file, a device, a FIFO): the home folder instead.
    std::optional<std::string> unusable;
};

// The folder for saved pictures: what `xdg-user-dir PICTURES` printed, if it
// names a folder, else the home folder; none when neither is known.
std::optional<PicturesFolder> picturesFolder(const std::string& xdgUserDirOutput, const char* home,
                                             bool (*isFolder)(const std::string& path));

// A path as the status place shows it, short: the home folder as ~.
std::string shortPath(const std::string& path, const char* home);

// Saves presenter pictures as palette PNG files in the user's pictures folder.
class PictureFiles : public PictureSaver {
public:
    std::string save(const Raster& raster, const SidePicture* beside,
                     const std::function<std::string(int attempt)>& nameForAttempt) override;
};
