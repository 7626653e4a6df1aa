/*
 * Greedily replaces pairs of rectangles with their bounding box until a full scan finds no pair
 * cheap enough. Each join shortens the list by one, so the loop ends.
 */
#include "platform/sdl/rectangle_merge.h"

#include <algorithm>

namespace {

long area(const PictureRect& r) { return long{r.width} * long{r.height}; }

PictureRect bounding(const PictureRect& a, const PictureRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Joins one pair that can be joined; false when none can.
bool mergeOnePair(std::vector<PictureRect>& rects, long extraPixels) {
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const PictureRect joined = bounding(rects[i], rects[j]);
            // Two 10x10 squares 5 apart in a row: 250 - 200 = 50 extra pixels. Overlap is
            // subtracted twice, so the result can be negative.
            if (area(joined) - area(rects[i]) - area(rects[j]) > extraPixels) continue;
            rects[i] = joined;
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
            // The grown rectangle may now suit ones already passed over, so the scan restarts.
            return true;
        }
    return false;
}

}  // namespace

void mergeRectangles(std::vector<PictureRect>& rects, long extraPixels) {
    while (mergeOnePair(rects, extraPixels)) {
    }
}
