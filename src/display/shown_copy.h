#pragma once
#include <algorithm>
#include <array>
#include <bit>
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

// One row of Raster::width colour indices as ARGB words.
inline void convertRow(const std::uint8_t* indices, const ArgbPalette& colours, std::uint32_t* words) {
    for (int x = 0; x < Raster::width; ++x) words[x] = colours[indices[x] & 15u];
}

// The colour indices that an output of the raster shows (a texture, a
// framebuffer, a canvas), to send it only what changes. Starts all colour 0.
class ShownCopy {
public:
    // Runs of changed rows closer than this are sent as one, which saves calls
    // into the renderer for a few unchanged rows sent again.
    static constexpr int joinedGap = 8;

    // Takes in the rows drawn on that differ from the copy
    // and calls send(firstRow, rowCount) for each run of them, top to bottom.
    // Only the columns the raster marks as changed are compared: what is
    // erased and drawn again in a frame is marked, and often comes out as it was.
    template <typename Send>
    void update(const Raster& raster, Send send) {
        const Raster::RowRange dirty = raster.dirtyRows();
        int runFirst = -1, runLast = -1;
        for (int y = dirty.first; y <= dirty.last; ++y) {
            const Raster::ColumnRange columns = raster.changedColumns(y);
            if (columns.empty()) continue;
            const std::uint8_t* source = raster.row(y) + columns.first;
            std::uint8_t* kept = row(y) + columns.first;
            const auto length = static_cast<std::size_t>(columns.last - columns.first + 1);
            if (std::memcmp(source, kept, length) == 0) continue;
            std::memcpy(kept, source, length);
            if (runFirst >= 0 && y - runLast > joinedGap) {
                send(runFirst, runLast - runFirst + 1);
                runFirst = -1;
            }
            if (runFirst < 0) runFirst = y;
            runLast = y;
        }
        if (runFirst >= 0) send(runFirst, runLast - runFirst + 1);
    }

    // As update, but narrower: calls send(firstRow, rowCount, firstColumn,
    // lastColumn) for each run of changed rows and each group of the columns
    // in which any of its rows changed, left to right. A frame changes a few
    // digits and hands, often in both clocks in the same rows, so the columns
    // around each of them are all that need scaling and sending.
    template <typename Send>
    void updateAreas(const Raster& raster, Send send) {
        const Raster::RowRange dirty = raster.dirtyRows();
        int runFirst = -1, runLast = -1;
        ChangedColumns changed{};
        for (int y = dirty.first; y <= dirty.last; ++y) {
            const Raster::ColumnRange columns = raster.changedColumns(y);
            if (columns.empty()) continue;
            const std::uint8_t* source = raster.row(y);
            std::uint8_t* kept = row(y);
            // Eight columns at a time, from those holding the first changed column to those holding the last.
            const int firstBlock = columns.first / 8, lastBlock = columns.last / 8;
            const auto length = static_cast<std::size_t>(lastBlock - firstBlock + 1) * 8;
            if (std::memcmp(source + firstBlock * 8, kept + firstBlock * 8, length) == 0) continue;
            if (runFirst >= 0 && y - runLast > joinedGap) {
                sendColumnGroups(runFirst, runLast, changed, send);
                changed.fill(0);
                runFirst = -1;
            }
            takeRow(source, kept, firstBlock, lastBlock, changed);
            if (runFirst < 0) runFirst = y;
            runLast = y;
        }
        if (runFirst >= 0) sendColumnGroups(runFirst, runLast, changed, send);
    }

    // Changed columns of one run closer than this are sent in one area: a
    // few unchanged pixels scaled again cost less than another rectangle.
    static constexpr int joinedColumns = 16;

    // Writes rows [firstRow, firstRow + rowCount) of the copy as ARGB words
    // into `pixels`, word-aligned rows that start `pitch` bytes apart.
    void writeRows(int firstRow, int rowCount, void* pixels, int pitch) const {
        auto* out = static_cast<unsigned char*>(pixels);
        for (int y = firstRow; y < firstRow + rowCount; ++y, out += pitch)
            convertRow(row(y), colours_, static_cast<std::uint32_t*>(static_cast<void*>(out)));
    }

    // The kept colour indices, 640 x 480, row 0 at the top.
    const std::uint8_t* indices() const { return indices_.data(); }

private:
    // Rows are compared eight columns at a time (Raster::width is a multiple of 8).
    static constexpr int blocks = Raster::width / 8;
    // For each eight columns, a bit for each of them that changed in a run of rows.
    using ChangedColumns = std::array<std::uint8_t, blocks>;

    static std::uint64_t eightAt(const std::uint8_t* row, int x) {
        std::uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        return word;
    }

    // Marks the columns of blocks [firstBlock, lastBlock] where the row differs
    // from the kept one, and keeps them.
    static void takeRow(const std::uint8_t* source, std::uint8_t* kept, int firstBlock, int lastBlock,
                        ChangedColumns& changed) {
        for (int block = firstBlock; block <= lastBlock; ++block) {
            const int x = block * 8;
            if (eightAt(source, x) == eightAt(kept, x)) continue;
            for (int i = 0; i < 8; ++i)
                if (source[x + i] != kept[x + i]) changed[static_cast<std::size_t>(block)] |= static_cast<std::uint8_t>(1u << i);
            std::memcpy(kept + x, source + x, 8);
        }
    }

    template <typename Send>
    static void sendColumnGroups(int firstRow, int lastRow, const ChangedColumns& changed, Send& send) {
        int left = -1, right = -1;
        for (int block = 0; block < blocks; ++block) {
            const unsigned bits = changed[static_cast<std::size_t>(block)];
            if (bits == 0) continue;
            const int from = block * 8 + std::countr_zero(bits);
            const int to = block * 8 + 31 - std::countl_zero(bits);
            if (left >= 0 && from - right > joinedColumns) {
                send(firstRow, lastRow - firstRow + 1, left, right);
                left = -1;
            }
            if (left < 0) left = from;
            right = to;
        }
        if (left >= 0) send(firstRow, lastRow - firstRow + 1, left, right);
    }
    std::uint8_t* row(int y) { return &indices_[static_cast<std::size_t>(y) * Raster::width]; }
    const std::uint8_t* row(int y) const { return &indices_[static_cast<std::size_t>(y) * Raster::width]; }

    ArgbPalette colours_ = argbPalette();
    std::vector<std::uint8_t> indices_ = std::vector<std::uint8_t>(std::size_t{Raster::width} * Raster::height, 0);
};
