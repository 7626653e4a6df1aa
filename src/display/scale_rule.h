#pragma once
#include <optional>
#include <string_view>

#include "screen/raster.h"

// How the 640 x 480 picture is fitted to the screen or window.
enum class ScaleMode {
    automatic,  // a whole-number scale when it fills most of the height, else the sharp fit
    integer,    // always the largest whole-number scale (a fraction only below 1)
    fit,        // always the largest scale that fits, 4:3 kept
};

// The mode a --scale value names: "auto", "integer" or "fit".
std::optional<ScaleMode> scaleModeNamed(std::string_view name);

// A rectangle of output pixels.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Where the picture goes in an output of that many pixels: scaled by the mode,
// centred, black around it. Never empty for a non-empty output. The picture is
// the raster's height and `pictureWidth` wide: the raster's width, or more with
// a picture beside it.
PictureRect picturePlacement(int outputWidth, int outputHeight, ScaleMode mode,
                             int pictureWidth = Raster::width);

// The raster's and the side picture's parts of a picture placed for both:
// the side gets its share of the width, the raster the rest.
struct SplitPlacement {
    PictureRect raster, side;
};
SplitPlacement splitPlacement(const PictureRect& both, int sideWidth);
