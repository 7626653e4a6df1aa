#pragma once
#include <functional>
#include <string>

class Raster;
class SidePicture;

// Where presenter mode's S puts a picture: a file on the desktop, a download in the browser.
class PictureSaver {
public:
    virtual ~PictureSaver() = default;
    // Saves the raster, with `beside` on its right when there is one, under the
    // first name, of those `nameForAttempt` gives for attempts 1, 2, ..., that
    // is not taken yet. Returns the short line for the status place: what was
    // saved, or why nothing was.
    virtual std::string save(const Raster& raster, const SidePicture* beside,
                             const std::function<std::string(int attempt)>& nameForAttempt) = 0;
};
