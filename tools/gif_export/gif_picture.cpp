/*
 * Joins the raster and an optional side picture row by row into one buffer, which is resized only
 * when the width changes, so later frames reuse it.
 */
#include "gif_export/gif_picture.h"

#include <algorithm>

#include "screen/side_picture.h"

void GifPicture::assign(const Raster& raster, const SidePicture* beside) {
    const int sideWidth = beside ? beside->width() : 0;
    if (width_ != Raster::width + sideWidth) {
        // Set before the copy below, because index() multiplies by it.
        width_ = Raster::width + sideWidth;
        pixels_.resize(static_cast<std::size_t>(width_) * height);
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = &pixels_[index(0, y)];
        std::copy_n(raster.row(y), Raster::width, out);
        if (beside) std::copy_n(beside->row(y), sideWidth, out + Raster::width);
    }
}
