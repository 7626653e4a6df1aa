/*
 * Keeps a private raster whose left columns mirror a side picture and lets a ScaledView scale that
 * raster to the output. A take copies pixels in, marks the side shown, hands the raster to the
 * view and only then clears its dirty state. Drawing reads from the view, clipped to the side's
 * place.
 */
#include "display/side_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "screen/side_picture.h"

void SideView::fitTo(const PictureRect& shown, int sideWidth, PixelFormat format) {
    shown_ = shown;
    // Scaled as a whole raster, column sideWidth starts exactly where the side's place ends.
    const int keptWidth = static_cast<int>(std::lround(static_cast<double>(shown.width) * Raster::width / sideWidth));
    // The place is widened in the ratio Raster::width / sideWidth: a side 160 wide shown on 320
    // output pixels gives a view of 2 * Raster::width, so column 160 lands at 320.
    view_.fitTo({shown.x, shown.y, keptWidth, shown.height}, format);
}

void SideView::copyIn(const SidePicture& side, int x, int y, int width, int height) {
    // Clamping to side.width() itself, one past the last column, leaves a width of 0, which the
    // check below turns into a return.
    x = std::clamp(x, 0, side.width());
    width = std::min(width, side.width() - x);
    y = std::clamp(y, 0, Raster::height);
    height = std::min(height, Raster::height - y);
    if (width <= 0 || height <= 0) return;
    std::uint8_t* to = pixels_->mutableRect(x, y, width, height);
    for (int row = 0; row < height; ++row)
        std::memcpy(to + static_cast<std::size_t>(row) * Raster::width, side.row(y + row) + x,
                    static_cast<std::size_t>(width));
}

bool SideView::take(SidePicture& side) {
    const SidePicture::Change change = side.changed();
    if (change.empty()) return false;
    copyIn(side, change.x, change.y, change.width, change.height);
    side.markShown();
    const bool any = view_.take(*pixels_);
    pixels_->clearDirty();
    return any;
}

void SideView::takeAll(SidePicture& side) {
    copyIn(side, 0, 0, side.width(), Raster::height);
    side.markShown();
    view_.take(*pixels_);
    pixels_->clearDirty();
}

void SideView::drawPart(const PictureRect& area, const ScaleTarget& target) const {
    // Intersects the two rectangles: x 10 to 30 against a place starting at 25 leaves a strip 5
    // wide.
    const int left = std::max(area.x, shown_.x), top = std::max(area.y, shown_.y);
    const int right = std::min(area.x + area.width, shown_.x + shown_.width);
    const int bottom = std::min(area.y + area.height, shown_.y + shown_.height);
    if (right <= left || bottom <= top) return;
    view_.drawPart({left, top, right - left, bottom - top}, target);
}
