#pragma once
#include <optional>
#include <vector>

#include "display/scale_rule.h"
#include "display/scaler.h"
#include "display/shown_copy.h"

class Raster;

// The raster as an output shows it, scaled by the rule of a scale mode: what
// the window's framebuffer and the page's canvas share. It keeps the colour
// indices the output shows, so that only what changed is scaled and sent, and
// the scaler and the picture's place for the output's size and pixel format.
// It writes into the output's memory, which the caller owns, and tells which
// output rectangles it wrote, for the caller to send.
class ScaledView {
public:
    explicit ScaledView(ScaleMode mode = ScaleMode::automatic) : mode_(mode) {}

    // Takes another mode; the view is not fitted until the next fit.
    void setMode(ScaleMode mode);
    // Places the picture on an output of that many pixels and fits a scaler of
    // the output's format to it; what was taken in and not yet drawn is dropped,
    // as the whole picture is drawn anew (drawAll).
    void fit(int outputWidth, int outputHeight, PixelFormat format);
    // The same for a place chosen by the caller, as when a picture stands beside this one.
    void fitTo(const PictureRect& placed, PixelFormat format);
    bool fitted() const { return scaler_.has_value(); }
    // Where the picture lies on the output.
    const PictureRect& placed() const { return placed_; }
    // The target for an output whose memory starts at `pixels`, rows `pitch` bytes apart.
    ScaleTarget onOutput(void* pixels, int pitch) const { return {pixels, pitch, placed_.x, placed_.y}; }

    // Takes in what of the raster differs from the shown copy; true when anything did.
    bool take(const Raster& raster);
    // Scales what the takes since the last draw changed into the target; returns
    // the output rectangles written, top to bottom (empty when not fitted).
    const std::vector<PictureRect>& drawTaken(const ScaleTarget& target);
    // Takes the raster in and draws what changed.
    const std::vector<PictureRect>& present(const Raster& raster, const ScaleTarget& target);

    // Scales the whole picture into the target; the black around it is the output's.
    void drawAll(const ScaleTarget& target) const;
    // Scales the part of the picture that lies in `area` (output pixels) into the target.
    void drawPart(const PictureRect& area, const ScaleTarget& target) const;

private:
    ScaleMode mode_;
    ShownCopy shown_;
    std::optional<PictureScaler> scaler_;
    PictureRect placed_;
    // Changed areas of the raster (its pixels) not yet drawn, and the output rectangles drawn last.
    std::vector<PictureRect> taken_, drawn_;
};
