#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/raster.h"

// What the screen shows over the picture and the raster never holds (a help
// text, a status line): colour indices in the raster's geometry, `clear` where
// the raster shows through. The window draws it scaled with the picture; a
// picture taken of the raster never contains it.
class Overlay {
public:
    static constexpr std::uint8_t clear = 0xFF;

    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    const std::uint8_t* row(int y) const { return &pixels_[index(0, y)]; }

    void set(int x, int y, std::uint8_t colour) {
        pixels_[index(x, y)] = colour;
        markRows(y, y);
    }
    // Lets the raster show everywhere again.
    void erase() {
        pixels_.fill(clear);
        markRows(0, Raster::height - 1);
    }

    // Rows changed since the window last took the overlay in.
    Raster::RowRange changedRows() const { return changed_; }
    void clearChanged() { changed_ = Raster::RowRange{}; }

private:
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * Raster::width + static_cast<std::size_t>(x);
    }
    void markRows(int first, int last) {
        changed_.first = std::min(changed_.first, first);
        changed_.last = std::max(changed_.last, last);
    }

    std::array<std::uint8_t, Raster::width * Raster::height> pixels_ = [] {
        std::array<std::uint8_t, Raster::width * Raster::height> all{};
        all.fill(clear);
        return all;
    }();
    Raster::RowRange changed_{};
};
