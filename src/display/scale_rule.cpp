#include "display/scale_rule.h"

#include <algorithm>
#include <cmath>

#include "screen/raster.h"

namespace {
// A whole-number scale is kept only while its picture fills this much of the
// height; below it the black bands cost more than crisp pixels are worth.
constexpr double smallestFilledHeight = 0.85;

PictureRect centred(int outputWidth, int outputHeight, int width, int height) {
    width = std::clamp(width, 1, std::max(1, outputWidth));
    height = std::clamp(height, 1, std::max(1, outputHeight));
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The largest scale that fits, rounded to whole output pixels.
PictureRect fitted(int outputWidth, int outputHeight, int pictureWidth) {
    const double scale = std::min(static_cast<double>(outputWidth) / pictureWidth,
                                  static_cast<double>(outputHeight) / Raster::height);
    return centred(outputWidth, outputHeight, static_cast<int>(std::lround(pictureWidth * scale)),
                   static_cast<int>(std::lround(Raster::height * scale)));
}
}  // namespace

std::optional<ScaleMode> scaleModeNamed(std::string_view name) {
    if (name == "auto") return ScaleMode::automatic;
    if (name == "integer") return ScaleMode::integer;
    if (name == "fit") return ScaleMode::fit;
    return std::nullopt;
}

PictureRect picturePlacement(int outputWidth, int outputHeight, ScaleMode mode, int pictureWidth) {
    const int whole = std::min(outputWidth / pictureWidth, outputHeight / Raster::height);
    if (mode == ScaleMode::fit || whole < 1) {
        // Below 1 even the integer mode shrinks the picture to fit, as before.
        if (mode == ScaleMode::integer && whole < 1) {
            const double fraction = std::min(static_cast<double>(outputWidth) / pictureWidth,
                                             static_cast<double>(outputHeight) / Raster::height);
            return centred(outputWidth, outputHeight, static_cast<int>(pictureWidth * fraction),
                           static_cast<int>(Raster::height * fraction));
        }
        return fitted(outputWidth, outputHeight, pictureWidth);
    }
    const bool fillsHeight = Raster::height * whole >= smallestFilledHeight * outputHeight;
    if (mode == ScaleMode::automatic && !fillsHeight) return fitted(outputWidth, outputHeight, pictureWidth);
    return centred(outputWidth, outputHeight, pictureWidth * whole, Raster::height * whole);
}

SplitPlacement splitPlacement(const PictureRect& both, int sideWidth) {
    const int side = static_cast<int>(std::lround(static_cast<double>(both.width) * sideWidth /
                                                  (Raster::width + sideWidth)));
    return {{both.x, both.y, both.width - side, both.height}, {both.x + both.width - side, both.y, side, both.height}};
}
