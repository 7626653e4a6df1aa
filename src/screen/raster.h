#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

// The 640 x 480 screen as colour indices 0..15, row 0 at the top. It remembers
// which rows were drawn on since the last present and, in each, the columns
// whose colour changed, so a backend can compare and upload only those: a
// frame draws its read-outs, titles and squares again, mostly as they were.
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
        std::uint8_t& pixel = pixels_[index(x, y)];
        markRows(y, y);
        if (pixel == colour) return;
        pixel = colour;
        markChanged(y, x, x);
        cellKeys_[cellIndex(x, y)] = noCellKey;
    }

    // Fills rows [firstRow, firstRow + rowCount) of columns [x, x + w) with one colour.
    void fillRect(int x, int y, int w, int h, std::uint8_t colour) {
        assert(w >= 0 && h >= 0 && x + w <= width && y + h <= height);
        markRows(y, y + h - 1);
        for (int row = y; row < y + h; ++row) {
            std::uint8_t* run = &pixels_[index(x, row)];
            if (std::all_of(run, run + w, [colour](std::uint8_t p) { return p == colour; })) continue;
            std::fill_n(run, w, colour);
            markChanged(row, x, x + w - 1);
            forgetCells(row, x, x + w - 1);
        }
    }

    // Writes `count` colours from `colours` into row y from column x on.
    void writeRun(int x, int y, const std::uint8_t* colours, int count) {
        assert(count > 0 && x + count <= width);
        std::uint8_t* run = &pixels_[index(x, y)];
        markRows(y, y);
        if (std::equal(colours, colours + count, run)) return;
        std::copy_n(colours, count, run);
        markChanged(y, x, x + count - 1);
        forgetCells(y, x, x + count - 1);
    }

    // The text grid's 80 x 30 cells of 8 x 16 pixels, counted from 0: text
    // records which character in which colour (`key`) it painted in a cell,
    // and the record holds while no other drawing changes a pixel of it. A
    // frame prints its read-outs and titles again, mostly as they stand.
    static constexpr int cellWidth = 8, cellHeight = 16;
    // Whether the cell still shows what `key` was painted as; its rows then count as drawn on.
    bool cellStillShows(int cellRow, int cellColumn, std::uint32_t key) {
        if (cellKeys_[static_cast<std::size_t>(cellRow * columnsOfCells + cellColumn)] != key) return false;
        markRows(cellRow * cellHeight, cellRow * cellHeight + cellHeight - 1);
        return true;
    }
    void cellNowShows(int cellRow, int cellColumn, std::uint32_t key) {
        cellKeys_[static_cast<std::size_t>(cellRow * columnsOfCells + cellColumn)] = key;
    }

    void fill(std::uint8_t colour) { fillRect(0, 0, width, height, colour); }

    // Moves rows [sourceRow, sourceRow + rowCount) to start at destinationRow.
    void moveRows(int destinationRow, int sourceRow, int rowCount) {
        assert(rowCount >= 0 && destinationRow + rowCount <= height && sourceRow + rowCount <= height);
        std::copy_n(&pixels_[index(0, sourceRow)], rowCount * width, &pixels_[index(0, destinationRow)]);
        markRows(destinationRow, destinationRow + rowCount - 1);
        markChanged(destinationRow, destinationRow + rowCount - 1, 0, width - 1);
        forgetCells(destinationRow, destinationRow + rowCount - 1, 0, width - 1);
    }

    const std::uint8_t* row(int y) const { return &pixels_[index(0, y)]; }
    std::uint8_t* mutableRow(int y) { return mutableRect(0, y, width, 1); }
    // Columns [x, x + w) of rows [y, y + h), to be written from the returned
    // pixel on, rows `width` apart; they all count as changed. Marked all at
    // once, as the writes could otherwise alias the marks.
    std::uint8_t* mutableRect(int x, int y, int w, int h) {
        assert(w > 0 && h > 0 && x + w <= width && y + h <= height);
        markRows(y, y + h - 1);
        markChanged(y, y + h - 1, x, x + w - 1);
        forgetCells(y, y + h - 1, x, x + w - 1);
        return &pixels_[index(x, y)];
    }

    // The rows from the first to the last drawn on since clearDirty, changed or not.
    RowRange dirtyRows() const { return dirty_; }
    // The columns of the row that may have changed colour since clearDirty,
    // from the first to the last: of a frame's dirty rows only some change,
    // and of them only a part. Outside them the row is as it was.
    ColumnRange changedColumns(int y) const { return changed_[static_cast<std::size_t>(y)]; }
    void clearDirty() {
        dirty_ = RowRange{};
        changed_.fill(ColumnRange{});
    }
    void markAllDirty() {
        markRows(0, height - 1);
        markChanged(0, height - 1, 0, width - 1);
    }

    const std::array<std::uint8_t, width * height>& pixels() const { return pixels_; }
    // Grows whenever a colour may have changed: equal counts at two moments
    // mean the pixels did not change in between.
    std::uint64_t changeCount() const { return changeCount_; }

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

    void markChanged(int y, int firstColumn, int lastColumn) {
        ++changeCount_;
        ColumnRange& changed = changed_[static_cast<std::size_t>(y)];
        changed.first = std::min(changed.first, firstColumn);
        changed.last = std::max(changed.last, lastColumn);
    }

    void markChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        if (lastColumn < firstColumn) return;
        for (int y = firstRow; y <= lastRow; ++y) markChanged(y, firstColumn, lastColumn);
    }

    static constexpr int columnsOfCells = width / cellWidth;
    static constexpr std::uint32_t noCellKey = 0xFFFFFFFFu;
    static std::size_t cellIndex(int x, int y) {
        return static_cast<std::size_t>((y / cellHeight) * columnsOfCells + x / cellWidth);
    }
    // The cells of row y that columns [first, last] lie in no longer show what text painted there.
    void forgetCells(int y, int first, int last) {
        std::fill(&cellKeys_[cellIndex(first, y)], &cellKeys_[cellIndex(last, y)] + 1, noCellKey);
    }
    // The same for rows [firstRow, lastRow], one row of cells at a time.
    void forgetCells(int firstRow, int lastRow, int first, int last) {
        if (lastRow < firstRow) return;
        for (int cellRow = firstRow / cellHeight; cellRow <= lastRow / cellHeight; ++cellRow)
            forgetCells(cellRow * cellHeight, first, last);
    }

    std::array<std::uint8_t, width * height> pixels_{};
    std::uint64_t changeCount_ = 0;
    RowRange dirty_{0, height - 1};
    std::array<ColumnRange, height> changed_ = [] {
        std::array<ColumnRange, height> all{};
        all.fill(ColumnRange{0, width - 1});
        return all;
    }();
    std::array<std::uint32_t, (width / cellWidth) * (height / cellHeight)> cellKeys_ = [] {
        std::array<std::uint32_t, (width / cellWidth) * (height / cellHeight)> none{};
        none.fill(noCellKey);
        return none;
    }();
};
