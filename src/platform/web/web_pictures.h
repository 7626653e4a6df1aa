#pragma once
#include "screen/picture_saver.h"

// Presenter pictures in the browser: each saved picture is downloaded as a
// 640 x 480 palette PNG; the browser keeps a name already taken by adding a number.
class WebPictureDownloads : public PictureSaver {
public:
    std::string save(const Raster& raster, const std::function<std::string(int attempt)>& nameForAttempt) override;
};
