#pragma once
#include <memory>
#include <vector>

#include "display/scaled_view.h"
#include "screen/raster.h"

class SidePicture;

// A picture beside the raster as an output shows it, scaled as the raster
// is. Its pixels are kept in the left part of a raster of their own, so that
// the raster's scaler and shown copy serve it too: that raster is placed as
// wide as the raster's width needs, of which the side's part is shown.
class SideView {
public:
    // Places the side picture, `sideWidth` pixels wide, on `shown` (output pixels).
    void fitTo(const PictureRect& shown, int sideWidth, PixelFormat format);
    const PictureRect& placed() const { return shown_; }
    ScaleTarget onOutput(void* pixels, int pitch) const { return view_.onOutput(pixels, pitch); }

    // Takes in what the side picture changed since it was last shown and marks it shown; true when anything did.
    bool take(SidePicture& side);
    // Takes the whole side picture in again, as after a fit.
    void takeAll(SidePicture& side);
    // Scales what the takes changed into the target; returns the output rectangles written.
    const std::vector<PictureRect>& drawTaken(const ScaleTarget& target) { return view_.drawTaken(target); }
    // Scales the whole side picture into the target.
    void drawAll(const ScaleTarget& target) const { drawPart(shown_, target); }
    // Scales the part of the side picture that lies in `area` (output pixels) into the target.
    void drawPart(const PictureRect& area, const ScaleTarget& target) const;

private:
    void copyIn(const SidePicture& side, int x, int y, int width, int height);

    ScaledView view_;
    PictureRect shown_;
    std::unique_ptr<Raster> pixels_ = std::make_unique<Raster>();
};
