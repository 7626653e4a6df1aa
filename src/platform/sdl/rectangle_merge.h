#pragma once
#include <vector>

#include "display/scale_rule.h"

// Each request to put a rectangle of the picture costs the X server about as
// much as copying this many pixels more (Xvfb, measured with one against seven
// small puts a frame and with the whole screen put every frame).
inline constexpr long mergedPixelsPerRequest = 8192;

// Joins rectangles into their bounding rectangle wherever that adds at most
// `extraPixels` pixels that neither held, until no two can be joined so; the
// pixels between them are sent again as they are. Pure.
void mergeRectangles(std::vector<PictureRect>& rects, long extraPixels);
