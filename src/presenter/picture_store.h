#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/raster.h"

// A sequence of whole pictures kept small: every picture is the XOR of its
// predecessor over the rows that changed, run-length coded, and every
// keyframeInterval-th picture is kept whole as well. XOR runs both ways, so a
// cursor reaches any picture from its nearest keyframe or from where it stands.
class PictureStore {
public:
    static constexpr std::size_t keyframeInterval = 32;
    using Pixels = std::array<std::uint8_t, Raster::width * Raster::height>;

    // Appends a picture; rows outside `changedRows` equal those of the previous picture.
    void append(const Pixels& picture, Raster::RowRange changedRows);
    std::size_t size() const { return deltas_.size(); }
    // Bytes held, for telling how compact the store is.
    std::size_t byteCount() const;

    // Moves over the pictures; holds one whole picture.
    class Cursor {
    public:
        explicit Cursor(const PictureStore& store) : store_(store) {}
        // Makes picture() the picture at `index` (below size()), by the fewest row changes.
        void seek(std::size_t index);
        const Pixels& picture() const { return picture_; }
        std::size_t index() const { return index_; }
        // Writes the picture into the raster where they differ. When the raster
        // still holds this cursor's last copy, only the rows the cursor changed
        // since are compared: playing, that is a frame's rows, not the screen.
        void copyTo(Raster& raster);

    private:
        const PictureStore& store_;
        Pixels picture_{};
        std::size_t index_ = 0;
        bool loaded_ = false;
        // Rows of picture_ changed since the last copyTo, and that copy's raster and its change count then.
        Raster::RowRange changedSinceCopy_{0, Raster::height - 1};
        const Raster* copiedTo_ = nullptr;
        std::uint64_t copiedAtChange_ = 0;
    };

private:
    // The XOR of two pictures' row range, coded as pairs (count of equal bytes,
    // count of differing bytes) each followed by the differing bytes' XOR.
    struct Coded {
        int firstRow = 0;
        std::vector<std::uint8_t> bytes;
    };
    static Coded encode(const std::uint8_t* picture, const std::uint8_t* previous, int firstRow, int rowCount);
    // Gives the rows it changed.
    static Raster::RowRange applyXor(const Coded& coded, Pixels& picture);
    static void loadWhole(const Coded& coded, Pixels& picture);

    std::vector<Coded> deltas_;     // picture i XOR picture i - 1 (picture -1 is all zero)
    std::vector<Coded> keyframes_;  // picture k * keyframeInterval, whole
    Pixels last_{};
};

// Writes the rows of `picture` that differ from the raster, so only they are marked changed.
void copyChangedRows(const PictureStore::Pixels& picture, Raster& raster,
                     Raster::RowRange rows = Raster::RowRange{0, Raster::height - 1});
