#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/font.h"
#include "screen/raster.h"

namespace cells {
// Whether the cell at (row, column), both 1-based, is exactly the character
// in the colour on colour 0, as printing paints it.
inline bool paints(const Raster& raster, int row, int column, char character, int colour) {
    const auto& glyph = fontGlyphs[static_cast<std::size_t>(static_cast<unsigned char>(character) - 32)];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool on = glyph[static_cast<std::size_t>(r)] & (0x80 >> c);
            if (raster.at((column - 1) * 8 + c, (row - 1) * 16 + r) != (on ? colour : 0)) return false;
        }
    return true;
}

// The printable character and colour a cell shows: ' ' for a blank cell, '?'
// for anything printing does not paint; colour -1 where there is none.
struct Decoded {
    char character = '?';
    int colour = -1;
};

inline Decoded decode(const Raster& raster, int row, int column) {
    int colour = 0;
    for (int y = (row - 1) * 16; y < row * 16 && colour == 0; ++y)
        for (int x = (column - 1) * 8; x < column * 8 && colour == 0; ++x) colour = raster.at(x, y);
    if (colour == 0) return {' ', -1};
    for (char c = '!'; c <= '~'; ++c)
        if (paints(raster, row, column, c, colour)) return {c, colour};
    return {'?', colour};
}

// The whole text row as printing would have to paint it, with the colour of each
// cell below it in hexadecimal ('.' for a blank cell), for a failure message.
inline std::string decodedRow(const Raster& raster, int row) {
    std::string text, colours;
    for (int column = 1; column <= 80; ++column) {
        const Decoded d = decode(raster, row, column);
        text += d.character;
        colours += d.colour < 0 ? '.' : "0123456789abcdef"[d.colour];
    }
    return "row " + std::to_string(row) + " shows\n  \"" + text + "\"\n   " + colours;
}
}  // namespace cells

// Whether the text cell at (row, column), both 1-based, shows the character in
// the colour on colour 0, exactly as printing paints it; a failure tells what the row shows.
inline testing::AssertionResult cellShows(const Raster& raster, int row, int column, char character, int colour) {
    if (cells::paints(raster, row, column, character, colour)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "column " << column << " is not '" << character << "' in colour " << colour
                                       << "; " << cells::decodedRow(raster, row);
}

inline testing::AssertionResult textShows(const Raster& raster, int row, int column, std::string_view text,
                                          int colour) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!cells::paints(raster, row, column + static_cast<int>(i), text[i], colour))
            return testing::AssertionFailure() << "\"" << text << "\" in colour " << colour << " is not at row " << row
                                               << ", column " << column << "; " << cells::decodedRow(raster, row);
    return testing::AssertionSuccess();
}

// Whether every pixel of text row `row` (1-based) in columns [first, last] is colour 0.
inline testing::AssertionResult rowBlank(const Raster& raster, int row, int first = 1, int last = 80) {
    for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int x = (first - 1) * 8; x < last * 8; ++x)
            if (raster.at(x, y) != 0)
                return testing::AssertionFailure() << "columns " << first << " to " << last << " are not blank; "
                                                   << cells::decodedRow(raster, row);
    return testing::AssertionSuccess();
}

// FNV-1a over the colour indices: a cheap fingerprint of one picture.
inline std::uint64_t rasterHash(const Raster& raster) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t pixel : raster.pixels()) hash = (hash ^ pixel) * 1099511628211ull;
    return hash;
}
