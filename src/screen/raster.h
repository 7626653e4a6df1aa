#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

// The 640 x 480 screen as colour indices 0..15, row 0 at the top. It remembers
// where it was drawn on since the last present, so a backend can upload only that.
// Builds without NDEBUG (debug and sanitized) check every access against the bounds.
class Raster {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;

    struct RowRange {
        int first = height;
        int last = -1;
        bool empty() const { return last < first; }
    };
    struct ColumnRange {
        int first = width;
        int last = -1;
        bool empty() const { return last < first; }
    };

    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }

    void set(int x, int y, std::uint8_t colour) {
        pixels_[index(x, y)] = colour;
        markRows(y, y);
        ColumnRange& drawn = drawn_[static_cast<std::size_t>(y)];
        drawn.first = std::min(drawn.first, x);
        drawn.last = std::max(drawn.last, x);
    }

    // Fills rows [firstRow, firstRow + rowCount) of columns [x, x + w) with one colour.
    void fillRect(int x, int y, int w, int h, std::uint8_t colour) {
        assert(w >= 0 && h >= 0 && x + w <= width && y + h <= height);
        for (int row = y; row < y + h; ++row) std::fill_n(&pixels_[index(x, row)], w, colour);
        markRows(y, y + h - 1);
        markDrawn(y, y + h - 1, x, x + w - 1);
    }

    void fill(std::uint8_t colour) { fillRect(0, 0, width, height, colour); }

    // Moves rows [sourceRow, sourceRow + rowCount) to start at destinationRow.
    void moveRows(int destinationRow, int sourceRow, int rowCount) {
        assert(rowCount >= 0 && destinationRow + rowCount <= height && sourceRow + rowCount <= height);
        std::copy_n(&pixels_[index(0, sourceRow)], rowCount * width, &pixels_[index(0, destinationRow)]);
        markRows(destinationRow, destinationRow + rowCount - 1);
        markDrawn(destinationRow, destinationRow + rowCount - 1, 0, width - 1);
    }

    const std::uint8_t* row(int y) const { return &pixels_[index(0, y)]; }
    std::uint8_t* mutableRow(int y) { return mutableRect(0, y, width, 1); }
    // Columns [x, x + w) of rows [y, y + h), to be written from the returned
    // pixel on, rows `width` apart; only they count as drawn on. Marked all
    // at once, as the writes could otherwise alias the marks.
    std::uint8_t* mutableRect(int x, int y, int w, int h) {
        assert(w > 0 && h > 0 && x + w <= width && y + h <= height);
        markRows(y, y + h - 1);
        markDrawn(y, y + h - 1, x, x + w - 1);
        return &pixels_[index(x, y)];
    }

    // The rows from the first to the last drawn on since clearDirty.
    RowRange dirtyRows() const { return dirty_; }
    // The columns of the row drawn on since clearDirty, from the first to the
    // last: of a frame's dirty rows only some are drawn on, and of them only a part.
    ColumnRange drawnColumns(int y) const { return drawn_[static_cast<std::size_t>(y)]; }
    void clearDirty() {
        dirty_ = RowRange{};
        drawn_.fill(ColumnRange{});
    }
    void markAllDirty() {
        markRows(0, height - 1);
        markDrawn(0, height - 1, 0, width - 1);
    }

    const std::array<std::uint8_t, width * height>& pixels() const { return pixels_; }

    friend bool operator==(const Raster& a, const Raster& b) { return a.pixels_ == b.pixels_; }

private:
    static std::size_t index(int x, int y) {
        assert(x >= 0 && x < width && y >= 0 && y < height);
        return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    }
    void markRows(int first, int last) {
        dirty_.first = std::min(dirty_.first, first);
        dirty_.last = std::max(dirty_.last, last);
    }

    void markDrawn(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        if (lastColumn < firstColumn) return;
        for (int y = firstRow; y <= lastRow; ++y) {
            ColumnRange& drawn = drawn_[static_cast<std::size_t>(y)];
            drawn.first = std::min(drawn.first, firstColumn);
            drawn.last = std::max(drawn.last, lastColumn);
        }
    }

    std::array<std::uint8_t, width * height> pixels_{};
    RowRange dirty_{0, height - 1};
    std::array<ColumnRange, height> drawn_ = [] {
        std::array<ColumnRange, height> all{};
        all.fill(ColumnRange{0, width - 1});
        return all;
    }();
};
