#pragma once
#include <cstdint>

// A picture shown beside the raster, on its right and as tall as it: colour
// indices that a front end scales by the same rule as the raster. It says
// which rectangle was drawn on since it was last shown, so that only that is sent.
class SidePicture {
public:
    struct Change {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };

    virtual ~SidePicture() = default;
    virtual int width() const = 0;
    // `width()` colour indices of row y, 0 at the top, of the raster's height.
    virtual const std::uint8_t* row(int y) const = 0;
    // The rectangle drawn on since markShown; empty when nothing changed.
    virtual Change changed() const = 0;
    virtual void markShown() = 0;
};
