#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// What a texture of the raster holds: the colour indices it last took in and
// their ARGB words. Starts all colour 0.
class TextureCopy {
public:
    // Runs of changed rows closer than this are sent as one, which saves calls
    // into the renderer for a few unchanged rows sent again.
    static constexpr int joinedGap = 8;

    TextureCopy()
        : indices_(static_cast<std::size_t>(Raster::width) * Raster::height, 0),
          words_(indices_.size(), argbPalette()[0]) {}

    // Every row as ARGB words, Raster::width words a row.
    const std::uint32_t* words() const { return words_.data(); }
    const std::uint32_t* row(int y) const { return &words_[static_cast<std::size_t>(y) * Raster::width]; }

    // Takes in the rows of the raster's dirty range that differ from the copy
    // and calls send(firstRow, rowCount) for each run of them, top to bottom.
    // Most rows that a frame repaints come out as they were: the read-outs
    // print mostly the same digits, and what is erased is drawn again.
    template <typename Send>
    void update(const Raster& raster, Send send) {
        const Raster::RowRange dirty = raster.dirtyRows();
        int runFirst = -1, runLast = -1;
        for (int y = dirty.first; y <= dirty.last; ++y) {
            const std::uint8_t* source = raster.row(y);
            std::uint8_t* kept = &indices_[static_cast<std::size_t>(y) * Raster::width];
            if (std::memcmp(source, kept, Raster::width) == 0) continue;
            std::memcpy(kept, source, Raster::width);
            convertRows(raster, y, y, colours_, words_.data());
            if (runFirst >= 0 && y - runLast > joinedGap) {
                send(runFirst, runLast - runFirst + 1);
                runFirst = -1;
            }
            if (runFirst < 0) runFirst = y;
            runLast = y;
        }
        if (runFirst >= 0) send(runFirst, runLast - runFirst + 1);
    }

private:
    ArgbPalette colours_ = argbPalette();
    std::vector<std::uint8_t> indices_;
    std::vector<std::uint32_t> words_;
};
