#pragma once
#include <cstdint>
#include <string_view>

#include "screen/font.h"
#include "screen/raster.h"

// Whether the text cell at (row, column), both 1-based, shows the character in
// the colour on colour 0, exactly as printing paints it.
inline bool cellShows(const Raster& raster, int row, int column, char character, int colour) {
    const auto& glyph = fontGlyphs[static_cast<std::size_t>(static_cast<unsigned char>(character) - 32)];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool on = glyph[static_cast<std::size_t>(r)] & (0x80 >> c);
            if (raster.at((column - 1) * 8 + c, (row - 1) * 16 + r) != (on ? colour : 0)) return false;
        }
    return true;
}

inline bool textShows(const Raster& raster, int row, int column, std::string_view text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!cellShows(raster, row, column + static_cast<int>(i), text[i], colour)) return false;
    return true;
}

// Whether every pixel of text row `row` (1-based) in columns [first, last] is colour 0.
inline bool rowBlank(const Raster& raster, int row, int first = 1, int last = 80) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int x = (first - 1) * 8; x < last * 8; ++x)
            if (raster.at(x, y) != 0) return false;
    return true;
}

// FNV-1a over the colour indices: a cheap fingerprint of one picture.
inline std::uint64_t rasterHash(const Raster& raster) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t pixel : raster.pixels()) hash = (hash ^ pixel) * 1099511628211ull;
    return hash;
}
