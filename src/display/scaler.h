#pragma once
#include <cstdint>
#include <vector>

#include "display/scale_rule.h"

// How an output pixel holds its colour: 2 or 4 bytes, native byte order,
// one mask per channel (at most 8 bits each); alpha, if any, is set opaque.
struct PixelFormat {
    int bytesPerPixel = 4;
    std::uint32_t redMask = 0x00FF0000u, greenMask = 0x0000FF00u, blueMask = 0x000000FFu, alphaMask = 0;
};

// Rows or columns [first, last]; empty when last < first.
struct RowSpan {
    int first = 0, last = -1;
    bool empty() const { return last < first; }
};
using ColumnSpan = RowSpan;

// Where the scaled picture is written: the output's memory, its row pitch in
// bytes and the output pixel that takes the picture's top-left corner.
struct ScaleTarget {
    void* pixels = nullptr;
    int pitch = 0;
    int left = 0, top = 0;
};

// Scales the 640 x 480 colour indices to a picture of any size, converting to
// the output's pixel format on the way. Enlarged, every output pixel inside one
// source pixel takes its exact colour and a pixel across an edge takes the
// area-weighted mix of the two (or, at a corner, four) source pixels it
// covers, so a fractional scale stays sharp; at a whole-number scale this is
// plain pixel repetition. Shrunk, each source pixel falls on one output pixel,
// which takes the brightest colour of those that fall on it, so that a line
// one pixel wide stays visible; it is black only where they all are.
class PictureScaler {
public:
    PictureScaler(int width, int height, PixelFormat format);

    int width() const { return width_; }
    int height() const { return height_; }

    // The picture rows that source rows [firstRow, lastRow] reach.
    RowSpan rowsReached(int firstRow, int lastRow) const;
    // The picture columns that source columns [firstColumn, lastColumn] reach.
    ColumnSpan columnsReached(int firstColumn, int lastColumn) const;

    // Writes picture rows `rows` (of columns `columns`, all when absent) from
    // `indices` (640 x 480, row 0 at the top) into the target.
    void scaleRows(const std::uint8_t* indices, RowSpan rows, const ScaleTarget& target) const;
    void scaleRows(const std::uint8_t* indices, RowSpan rows, ColumnSpan columns, const ScaleTarget& target) const;

    // The palette colour as the output stores it.
    std::uint32_t outputColour(int colour) const;

private:
    // Enlarged, one output column or row: the source pixel it starts in and
    // that pixel's share of it in 256ths; the rest comes from the next one.
    struct Step {
        std::uint16_t source = 0;
        std::uint16_t weight = 256;
    };
    static std::vector<Step> steps(int sourceSize, int outputSize);
    // Shrunk, the source pixels each output column or row takes its colour
    // from: along a shrunk side a run of them, each source pixel in exactly
    // one run; along a side that is not, the one it starts in.
    static std::vector<RowSpan> sourcesTaken(int sourceSize, int outputSize);
    // The output pixels whose sources reach into [first, last] (the sources in order).
    static RowSpan takersOf(const std::vector<RowSpan>& taken, int first, int last);

    // Writes one output row mixed from source rows `upper` and `lower`, `share`
    // 256ths of `upper` (256: `lower` is not read).
    void writeRow(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t share, ColumnSpan columns,
                  void* out) const;
    template <typename Pixel>
    void scaleRow(const std::uint8_t* row, ColumnSpan columns, void* out) const;
    template <typename Pixel>
    void mixRows(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t share, ColumnSpan columns,
                 void* out) const;
    void writeShrunkRow(const std::uint8_t* indices, RowSpan sourceRows, ColumnSpan columns, void* out) const;

    // Where an 8-bit channel goes in an output pixel: its low bits dropped,
    // then shifted under its mask.
    struct Channel {
        int dropped = 8, shift = 0;
        std::uint32_t mask = 0;
    };
    static Channel channelUnder(std::uint32_t mask);
    std::uint32_t toOutput(std::uint32_t rgb) const;

    int width_, height_;
    PixelFormat format_;
    std::vector<Step> columns_, rows_;
    // For each source column, the first output column that starts inside it
    // (for the column past the last: the output width).
    std::vector<int> firstColumn_;
    std::vector<int> firstReaching_, lastReaching_;
    bool shrunk_ = false;
    std::vector<RowSpan> columnSources_, rowSources_;
    std::uint32_t rgb_[16] = {}, pixel_[16] = {};
    // Each colour's place from dark to bright, and the output pixel of each place.
    std::uint8_t brightness_[16] = {};
    std::uint32_t pixelOfBrightness_[16] = {};
    Channel red_, green_, blue_;
    bool xrgb_ = false;
    // One output row of a source row scaled alone, where no output row holds
    // it; so one scaler serves one thread at a time.
    mutable std::vector<unsigned char> scaledRowScratch_;
};

// A palette colour as 0x00RRGGBB.
std::uint32_t paletteRgb(int colour);
