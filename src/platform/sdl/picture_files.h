#pragma once
#include <optional>
#include <string>

#include "screen/picture_saver.h"

// The folder for saved pictures: what `xdg-user-dir PICTURES` printed, if it
// names a folder, else the home folder; none when neither is known.
std::optional<std::string> picturesFolder(const std::string& xdgUserDirOutput, const char* home,
                                          bool (*isFolder)(const std::string& path));

// Saves presenter pictures as palette PNG files in the user's pictures folder.
class PictureFiles : public PictureSaver {
public:
    std::string save(const Raster& raster, const std::function<std::string(int attempt)>& nameForAttempt) override;
};
