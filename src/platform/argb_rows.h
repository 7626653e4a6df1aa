#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/palette.h"
#include "screen/raster.h"

// The 16 colours as opaque ARGB8888 words, the texture format of the window.
using ArgbPalette = std::array<std::uint32_t, 16>;

inline ArgbPalette argbPalette() {
    ArgbPalette colours{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = 0xFF000000u | std::uint32_t{palette[i].red} << 16 | std::uint32_t{palette[i].green} << 8 |
                     palette[i].blue;
    return colours;
}

// Converts rows [firstRow, lastRow] of the raster into `rows`, which holds one
// row of Raster::width words per raster row: row y starts at rows[y * width].
inline void convertRows(const Raster& raster, int firstRow, int lastRow, const ArgbPalette& colours,
                        std::uint32_t* rows) {
    for (int y = firstRow; y <= lastRow; ++y) {
        const std::uint8_t* indices = raster.row(y);
        std::uint32_t* out = rows + static_cast<std::size_t>(y) * Raster::width;
        for (int x = 0; x < Raster::width; ++x) out[x] = colours[indices[x] & 15u];
    }
}
