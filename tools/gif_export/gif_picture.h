#pragma once
#include <cstdint>
#include <vector>

#include "screen/raster.h"

class SidePicture;

// A picture of the GIF, as tall as the raster: the raster alone, or with a
// picture beside it on its right.
class GifPicture {
public:
    static constexpr int height = Raster::height;

    explicit GifPicture(int width = Raster::width)
        : width_(width), pixels_(static_cast<std::size_t>(width) * height) {}
    // The raster alone.
    GifPicture(const Raster& raster) : GifPicture() { assign(raster); }  // NOLINT: a raster is such a picture

    // Becomes the raster with `beside`, if any, on its right.
    void assign(const Raster& raster, const SidePicture* beside = nullptr);

    int width() const { return width_; }
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    const std::uint8_t* row(int y) const { return &pixels_[index(0, y)]; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    friend bool operator==(const GifPicture&, const GifPicture&) = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    std::vector<std::uint8_t> pixels_;
};
