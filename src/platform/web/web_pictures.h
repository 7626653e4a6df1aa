#pragma once
#include "screen/picture_saver.h"

// Presenter pictures in the browser: each saved picture is downloaded as a
// palette PNG, 640 x 480 or with the diagram beside it; the browser keeps a
// name already taken by adding a number.
class WebPictureDownloads : public PictureSaver {
public:
    std::string save(const Raster& raster, const SidePicture* beside,
                     const std::function<std::string(int attempt)>& nameForAttempt) override;
};
