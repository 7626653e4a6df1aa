#include "presenter/picture_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t rowBytes = Raster::width;

void putCount(std::vector<std::uint8_t>& out, std::size_t count) {
    while (count >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(count | 0x80));
        count >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(count));
}

std::uint64_t word(const std::uint8_t* bytes) {
    std::uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

std::size_t takeCount(const std::uint8_t*& in) {
    std::size_t count = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        count |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return count;
    }
}
}  // namespace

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

void PictureStore::applyXor(const Coded& coded, Pixels& picture) {
    std::uint8_t* out = picture.data() + static_cast<std::size_t>(coded.firstRow) * rowBytes;
    const std::uint8_t* in = coded.bytes.data();
    const std::uint8_t* end = in + coded.bytes.size();
    while (in < end) {
        out += takeCount(in);
        const std::size_t literals = takeCount(in);
        for (std::size_t i = 0; i < literals; ++i) out[i] ^= in[i];
        in += literals;
        out += literals;
    }
}

void PictureStore::loadWhole(const Coded& coded, Pixels& picture) {
    picture.fill(0);
    applyXor(coded, picture);
}

void PictureStore::append(const Pixels& picture, Raster::RowRange changedRows) {
    static const Pixels blank{};
    const bool first = deltas_.empty();
    if (first) changedRows = Raster::RowRange{0, Raster::height - 1};
    if (changedRows.empty()) {
        deltas_.push_back(Coded{});
    } else {
        const std::size_t from = static_cast<std::size_t>(changedRows.first) * rowBytes;
        const int rowCount = changedRows.last - changedRows.first + 1;
        deltas_.push_back(encode(picture.data() + from, last_.data() + from, changedRows.first, rowCount));
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(rowCount) * rowBytes,
                    last_.begin() + static_cast<std::ptrdiff_t>(from));
    }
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
    const std::size_t fromAbove = aboveKept ? above * keyframeInterval - index : store_.size();
    const std::size_t fromHere = index > index_ ? index - index_ : index_ - index;
    // Loading a keyframe costs about as much as a few deltas.
    constexpr std::size_t loadCost = 4;
    if (!loaded_ || fromHere > std::min(fromBelow, fromAbove) + loadCost) {
        if (fromBelow <= fromAbove) {
            loadWhole(store_.keyframes_[below], picture_);
            index_ = below * keyframeInterval;
        } else {
            loadWhole(store_.keyframes_[above], picture_);
            index_ = above * keyframeInterval;
        }
        loaded_ = true;
    }
    // Picture i = picture i - 1 XOR delta i, and the other way round.
    for (; index_ < index; ++index_) applyXor(store_.deltas_[index_ + 1], picture_);
    for (; index_ > index; --index_) applyXor(store_.deltas_[index_], picture_);
}

namespace {
std::uint64_t eightAt(const std::uint8_t* row, int x) {
    std::uint64_t word;
    std::memcpy(&word, row + x, sizeof word);
    return word;
}

// The eight-pixel blocks of two rows that differ, from the first to the last
// (Raster::width is a multiple of 8); the rows differ somewhere.
std::pair<int, int> differingBlocks(const std::uint8_t* a, const std::uint8_t* b) {
    int first = 0, last = Raster::width - 8;
    while (eightAt(a, first) == eightAt(b, first)) first += 8;
    while (eightAt(a, last) == eightAt(b, last)) last -= 8;
    return {first, last + 7};
}
}  // namespace

// Each row from the first to the last eight pixels that differ, so that the
// output compares and scales about what the live run's frame changed.
void copyChangedRows(const PictureStore::Pixels& picture, Raster& raster) {
    for (int y = 0; y < Raster::height; ++y) {
        const std::uint8_t* row = picture.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* shown = raster.row(y);
        if (std::memcmp(row, shown, rowBytes) == 0) continue;
        const auto [first, last] = differingBlocks(row, shown);
        raster.writeRun(first, y, row + first, last - first + 1);
    }
}
