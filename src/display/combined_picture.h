#pragma once
#include <cstdint>
#include <vector>

class Raster;
class SidePicture;

// The raster with the side picture on its right, if there is one, as one
// picture of colour indices, row 0 at the top, each row `width` long.
struct CombinedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* row(int y) const { return &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)]; }
};

CombinedPicture combinedPicture(const Raster& raster, const SidePicture* beside);
