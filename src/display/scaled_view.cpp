/*
 * Redraws only what changed in the raster. take compares it with the shown copy and queues the
 * changed areas, and drawTaken scales them and empties the queue. drawAll and drawPart scale from
 * the same copy but leave the queue alone. Nothing is drawn before a fit.
 */
#include "display/scaled_view.h"

#include "screen/raster.h"

void ScaledView::setMode(ScaleMode mode) {
    mode_ = mode;
    // The scaler was built for the old mode's placement.
    scaler_.reset();
}

void ScaledView::fit(int outputWidth, int outputHeight, PixelFormat format) {
    fitTo(picturePlacement(outputWidth, outputHeight, mode_), format);
}

void ScaledView::fitTo(const PictureRect& placed, PixelFormat format) {
    placed_ = placed;
    scaler_.emplace(placed_.width, placed_.height, format);
    taken_.clear();
}

bool ScaledView::take(const Raster& raster) {
    // Areas of earlier takes may still be queued, so only growth counts as a change.
    const std::size_t before = taken_.size();
    shown_.updateAreas(raster, [&](int firstRow, int rowCount, int firstColumn, int lastColumn) {
        taken_.push_back({firstColumn, firstRow, lastColumn - firstColumn + 1, rowCount});
    });
    return taken_.size() > before;
}

// The list returned is overwritten by the next call.
const std::vector<PictureRect>& ScaledView::drawTaken(const ScaleTarget& target) {
    drawn_.clear();
    if (!scaler_) return drawn_;
    for (const PictureRect& area : taken_) {
        const RowSpan rows = scaler_->rowsReached(area.y, area.y + area.height - 1);
        const ColumnSpan columns = scaler_->columnsReached(area.x, area.x + area.width - 1);
        // A small area may reach no output pixel.
        if (rows.empty() || columns.empty()) continue;
        scaler_->scaleRows(shown_.indices(), rows, columns, target);
        // Spans include their last pixel and count from the picture's corner: columns 10 to 29
        // with placed_.x 100 give x 110, width 20.
        drawn_.push_back({placed_.x + columns.first, placed_.y + rows.first, columns.last - columns.first + 1,
                          rows.last - rows.first + 1});
    }
    taken_.clear();
    return drawn_;
}

const std::vector<PictureRect>& ScaledView::present(const Raster& raster, const ScaleTarget& target) {
    take(raster);
    return drawTaken(target);
}

void ScaledView::drawAll(const ScaleTarget& target) const {
    if (scaler_) scaler_->scaleRows(shown_.indices(), {0, placed_.height - 1}, target);
}

void ScaledView::drawPart(const PictureRect& area, const ScaleTarget& target) const {
    if (!scaler_) return;
    // The scaler keeps to the picture: the part of the area beyond it is left as it is.
    const RowSpan rows{area.y - placed_.y, area.y + area.height - 1 - placed_.y};
    const ColumnSpan columns{area.x - placed_.x, area.x + area.width - 1 - placed_.x};
    scaler_->scaleRows(shown_.indices(), rows, columns, target);
}
