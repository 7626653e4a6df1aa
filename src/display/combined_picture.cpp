/*
 * Joins the raster and an optional side picture into one buffer, copying row by row because each
 * output row holds the raster's pixels first and the side's after them.
 */
#include "display/combined_picture.h"

#include <algorithm>

#include "screen/raster.h"
#include "screen/side_picture.h"

CombinedPicture combinedPicture(const Raster& raster, const SidePicture* beside) {
    // Without a side picture the result is the raster alone.
    const int sideWidth = beside ? beside->width() : 0;
    CombinedPicture picture{Raster::width + sideWidth, Raster::height, {}};
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * Raster::height);
    for (int y = 0; y < Raster::height; ++y) {
        std::uint8_t* out = &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)];
        std::copy_n(raster.row(y), Raster::width, out);
        if (beside) std::copy_n(beside->row(y), sideWidth, out + Raster::width);
    }
    return picture;
}
