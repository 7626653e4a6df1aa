/*
 * Stores pictures as run-length coded XOR differences and rebuilds them on request. Appending
 * codes the changed rows against the last picture, and at regular intervals codes the whole
 * picture against a blank one. A cursor starts from such a keyframe or from the picture it holds,
 * applies differences forwards or backwards, and gathers the rows they touched. Copying to a
 * raster then compares just those rows if the raster has not changed since the cursor's previous
 * copy.
 */
#include "presenter/picture_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t rowBytes = Raster::width;

// Writes seven bits to a byte, lowest first, with the top bit set on all but the last. 300 becomes
// 0xAC, 0x02; a count below 128 takes one byte.
void putCount(std::vector<std::uint8_t>& out, std::size_t count) {
    while (count >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(count | 0x80));
        count >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(count));
}

std::uint64_t word(const std::uint8_t* bytes) {
    std::uint64_t w;
    // memcpy reads from any alignment; the words are compared only for equality, so byte order
    // does not matter.
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

// Reverses putCount and leaves in just behind the count: 0xAC, 0x02 gives 0x2C + (2 << 7) = 300.
std::size_t takeCount(const std::uint8_t*& in) {
    std::size_t count = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        count |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return count;
    }
}
}  // namespace

// If ten bytes differ only at 3 and 5, the result is 3, 3 and three XOR bytes, the middle one
// zero. Runs may cross row ends, since the rows are coded as one stretch.
PictureStore::Coded PictureStore::encode(const std::uint8_t* picture, const std::uint8_t* previous, int firstRow,
                                         int rowCount) {
    Coded coded{firstRow, {}};
    const std::size_t length = static_cast<std::size_t>(rowCount) * rowBytes;
    std::size_t at = 0;
    std::size_t written = 0;  // bytes before this are coded
    while (at < length) {
        // Most rows a frame marks are unchanged: skip them eight bytes at a time.
        while (at + 8 <= length && word(picture + at) == word(previous + at)) at += 8;
        while (at < length && picture[at] == previous[at]) ++at;
        // Equal bytes at the end are not coded; the decoder leaves what it does not reach as it
        // was.
        if (at == length) break;
        const std::size_t literal = at;
        // A literal run ends at two equal bytes in a row: one inside it costs less than a new pair.
        while (at < length && (picture[at] != previous[at] || (at + 1 < length && picture[at + 1] != previous[at + 1])))
            ++at;
        putCount(coded.bytes, literal - written);
        putCount(coded.bytes, at - literal);
        for (std::size_t i = literal; i < at; ++i) coded.bytes.push_back(picture[i] ^ previous[i]);
        written = at;
    }
    coded.bytes.shrink_to_fit();
    return coded;
}

Raster::RowRange PictureStore::applyXor(const Coded& coded, Pixels& picture) {
    std::uint8_t* out = picture.data() + static_cast<std::size_t>(coded.firstRow) * rowBytes;
    const std::uint8_t* in = coded.bytes.data();
    const std::uint8_t* end = in + coded.bytes.size();
    Raster::RowRange changed;
    while (in < end) {
        out += takeCount(in);
        const std::size_t literals = takeCount(in);
        for (std::size_t i = 0; i < literals; ++i) out[i] ^= in[i];
        // Without literals, at + literals - 1 would name the byte before the run, perhaps in the
        // row above.
        if (literals > 0) {
            const auto at = static_cast<std::size_t>(out - picture.data());
            changed.first = std::min(changed.first, static_cast<int>(at / rowBytes));
            changed.last = std::max(changed.last, static_cast<int>((at + literals - 1) / rowBytes));
        }
        in += literals;
        out += literals;
    }
    return changed;
}

// Keyframes are coded against an all-zero picture, so the XOR onto zeros yields the picture
// itself.
void PictureStore::loadWhole(const Coded& coded, Pixels& picture) {
    picture.fill(0);
    applyXor(coded, picture);
}

void PictureStore::append(const Pixels& picture, Raster::RowRange changedRows) {
    static const Pixels blank{};
    const bool first = deltas_.empty();
    // The first picture is coded in full against the zeroed last_, so its delta can serve as
    // keyframe 0 too.
    if (first) changedRows = Raster::RowRange{0, Raster::height - 1};
    if (changedRows.empty()) {
        // An unchanged picture still gets an entry, because a picture's index is its delta's
        // index.
        deltas_.push_back(Coded{});
    } else {
        const std::size_t from = static_cast<std::size_t>(changedRows.first) * rowBytes;
        const int rowCount = changedRows.last - changedRows.first + 1;
        deltas_.push_back(encode(picture.data() + from, last_.data() + from, changedRows.first, rowCount));
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(rowCount) * rowBytes,
                    last_.begin() + static_cast<std::ptrdiff_t>(from));
    }
    // Holds for pictures 0, 32, 64 and so on. last_ already equals the new picture here, so the
    // keyframe can be coded from it.
    if ((deltas_.size() - 1) % keyframeInterval == 0)
        keyframes_.push_back(first ? deltas_.back() : encode(last_.data(), blank.data(), 0, Raster::height));
}

std::size_t PictureStore::byteCount() const {
    std::size_t bytes = 0;
    for (const Coded& c : deltas_) bytes += c.bytes.size() + sizeof c;
    for (const Coded& c : keyframes_) bytes += c.bytes.size() + sizeof c;
    return bytes;
}

void PictureStore::Cursor::seek(std::size_t index) {
    const std::size_t below = index / keyframeInterval;
    const std::size_t above = below + 1;
    const std::size_t fromBelow = index - below * keyframeInterval;
    const bool aboveKept = above < store_.keyframes_.size();
    // With no keyframe above, size() stands in as a distance greater than fromBelow can be, so the
    // one below is chosen.
    const std::size_t fromAbove = aboveKept ? above * keyframeInterval - index : store_.size();
    const std::size_t fromHere = index > index_ ? index - index_ : index_ - index;
    // Loading a keyframe costs about as much as a few deltas.
    constexpr std::size_t loadCost = 4;
    // From picture 0 to 40, with keyframe 64 kept, the distances are 8 from below, 24 from above
    // and 40 from here. As 40 > 8 + 4, keyframe 32 is loaded and eight deltas follow.
    if (!loaded_ || fromHere > std::min(fromBelow, fromAbove) + loadCost) {
        if (fromBelow <= fromAbove) {
            loadWhole(store_.keyframes_[below], picture_);
            index_ = below * keyframeInterval;
        } else {
            loadWhole(store_.keyframes_[above], picture_);
            index_ = above * keyframeInterval;
        }
        loaded_ = true;
        // A load replaces the whole picture, so the next copy has to compare all rows.
        changedSinceCopy_ = Raster::RowRange{0, Raster::height - 1};
    }
    // Picture i = picture i - 1 XOR delta i, and the other way round.
    const auto take = [&](Raster::RowRange rows) {
        changedSinceCopy_.first = std::min(changedSinceCopy_.first, rows.first);
        changedSinceCopy_.last = std::max(changedSinceCopy_.last, rows.last);
    };
    for (; index_ < index; ++index_) take(applyXor(store_.deltas_[index_ + 1], picture_));
    // Going back, delta index_ is undone before the step down: from 5 to 3 takes deltas 5 and 4.
    for (; index_ > index; --index_) take(applyXor(store_.deltas_[index_], picture_));
}

void PictureStore::Cursor::copyTo(Raster& raster) {
    // A different change count means the raster was written to since the last copy, so the
    // gathered rows no longer cover all differences.
    const bool holdsLastCopy = copiedTo_ == &raster && raster.changeCount() == copiedAtChange_;
    copyChangedRows(picture_, raster, holdsLastCopy ? changedSinceCopy_ : Raster::RowRange{0, Raster::height - 1});
    changedSinceCopy_ = Raster::RowRange{};
    copiedTo_ = &raster;
    // Read after the copy, so that the cursor's own writes do not count as a change by others.
    copiedAtChange_ = raster.changeCount();
}

namespace {
// The eight-pixel blocks of two rows that differ, from the first to the last
// (Raster::width is a multiple of 8); the rows differ somewhere.
std::pair<int, int> differingBlocks(const std::uint8_t* a, const std::uint8_t* b) {
    // If only pixel 19 differs, both searches stop at block 16 and the result is 16 to 23.
    int first = 0, last = Raster::width - 8;
    while (word(a + first) == word(b + first)) first += 8;
    while (word(a + last) == word(b + last)) last -= 8;
    return {first, last + 7};
}
}  // namespace

// Each row from the first to the last eight pixels that differ, so that the
// output compares and scales about what the live run's frame changed.
void copyChangedRows(const PictureStore::Pixels& picture, Raster& raster, Raster::RowRange rows) {
    for (int y = rows.first; y <= rows.last; ++y) {
        const std::uint8_t* row = picture.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* shown = raster.row(y);
        // Equal rows must be skipped here: differingBlocks has no bounds check and stops only at a
        // difference.
        if (std::memcmp(row, shown, rowBytes) == 0) continue;
        const auto [first, last] = differingBlocks(row, shown);
        raster.writeRun(first, y, row + first, last - first + 1);
    }
}
