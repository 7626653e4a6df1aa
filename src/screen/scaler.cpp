#include "screen/scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "screen/palette.h"
#include "screen/raster.h"

namespace {
constexpr std::uint32_t wholeShare = 256;

// The mix of two 0x00RRGGBB colours, `share` 256ths of the first: red and blue
// in one multiply, green in another, each channel between the two.
std::uint32_t mixRgb(std::uint32_t first, std::uint32_t second, std::uint32_t share) {
    const std::uint32_t rest = wholeShare - share;
    const std::uint32_t redBlue = ((first & 0xFF00FFu) * share + (second & 0xFF00FFu) * rest) >> 8;
    const std::uint32_t green = ((first & 0x00FF00u) * share + (second & 0x00FF00u) * rest) >> 8;
    return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

// One 8-bit channel placed under a mask of at most 8 bits, its low bits dropped.
std::uint32_t placeChannel(std::uint32_t level, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int bits = std::popcount(mask);
    return ((level >> (8 - bits)) << std::countr_zero(mask)) & mask;
}

std::uint32_t convertRgb(std::uint32_t rgb, const PixelFormat& format) {
    return placeChannel(rgb >> 16 & 0xFF, format.redMask) | placeChannel(rgb >> 8 & 0xFF, format.greenMask) |
           placeChannel(rgb & 0xFF, format.blueMask) | format.alphaMask;
}

bool isXrgb(const PixelFormat& format) {
    return format.bytesPerPixel == 4 && format.redMask == 0x00FF0000u && format.greenMask == 0x0000FF00u &&
           format.blueMask == 0x000000FFu;
}
}  // namespace

std::uint32_t paletteRgb(int colour) {
    const auto& c = palette[static_cast<std::size_t>(colour & 15)];
    return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

PictureScaler::PictureScaler(int width, int height, PixelFormat format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      columns_(steps(Raster::width, width_)),
      rows_(steps(Raster::height, height_)),
      firstReaching_(Raster::height, height_),
      lastReaching_(Raster::height, -1) {
    for (int y = 0; y < height_; ++y) {
        const Step step = rows_[static_cast<std::size_t>(y)];
        const int last = step.weight < wholeShare ? step.source + 1 : step.source;
        for (int source = step.source; source <= last; ++source) {
            firstReaching_[static_cast<std::size_t>(source)] = std::min(firstReaching_[static_cast<std::size_t>(source)], y);
            lastReaching_[static_cast<std::size_t>(source)] = std::max(lastReaching_[static_cast<std::size_t>(source)], y);
        }
    }
}

std::vector<PictureScaler::Step> PictureScaler::steps(int sourceSize, int outputSize) {
    std::vector<Step> result(static_cast<std::size_t>(outputSize));
    const long long n = sourceSize, d = outputSize;
    for (long long out = 0; out < d; ++out) {
        Step& step = result[static_cast<std::size_t>(out)];
        if (d < n) {
            // Shrinking: the source pixel under the output pixel's centre.
            step.source = static_cast<std::uint16_t>((2 * out + 1) * n / (2 * d));
            continue;
        }
        // Output pixel [out, out + 1) covers source [out * n / d, (out + 1) * n / d).
        const long long source = out * n / d;
        // How much of the output pixel lies before the source pixel's right edge, in units of 1/n.
        const long long inside = (source + 1) * d - out * n;
        step.source = static_cast<std::uint16_t>(source);
        step.weight = inside >= n ? wholeShare : static_cast<std::uint16_t>((2 * wholeShare * inside + n) / (2 * n));
    }
    return result;
}

RowSpan PictureScaler::rowsReached(int firstRow, int lastRow) const {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, Raster::height - 1);
    if (lastRow < firstRow) return {};
    int first = height_, last = -1;
    for (int source = firstRow; source <= lastRow; ++source) {
        first = std::min(first, firstReaching_[static_cast<std::size_t>(source)]);
        last = std::max(last, lastReaching_[static_cast<std::size_t>(source)]);
    }
    return {first, last};
}

std::uint32_t PictureScaler::outputColour(int colour) const { return convertRgb(paletteRgb(colour), format_); }

void PictureScaler::scaleRowAcross(const std::uint8_t* indices, std::uint32_t* rgb) const {
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = paletteRgb(i);
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        const Step step = columns_[x];
        const std::uint32_t here = colours[indices[step.source] & 15u];
        rgb[x] = step.weight == wholeShare ? here : mixRgb(here, colours[indices[step.source + 1] & 15u], step.weight);
    }
}

void PictureScaler::writeRow(const std::uint32_t* rgb, void* out) const {
    if (isXrgb(format_)) {
        auto* words = static_cast<std::uint32_t*>(out);
        for (int x = 0; x < width_; ++x) words[x] = rgb[x] | format_.alphaMask;
    } else if (format_.bytesPerPixel == 4) {
        auto* words = static_cast<std::uint32_t*>(out);
        for (int x = 0; x < width_; ++x) words[x] = convertRgb(rgb[x], format_);
    } else {
        auto* halves = static_cast<std::uint16_t*>(out);
        for (int x = 0; x < width_; ++x) halves[x] = static_cast<std::uint16_t>(convertRgb(rgb[x], format_));
    }
}

void PictureScaler::scaleRows(const std::uint8_t* indices, RowSpan rows, const ScaleTarget& target) const {
    rows.first = std::max(rows.first, 0);
    rows.last = std::min(rows.last, height_ - 1);
    if (rows.empty()) return;
    // The two source rows in reach, scaled across once each and reused by the
    // output rows below them.
    std::vector<std::uint32_t> across[2] = {std::vector<std::uint32_t>(static_cast<std::size_t>(width_)),
                                            std::vector<std::uint32_t>(static_cast<std::size_t>(width_))};
    int held[2] = {-1, -1};
    auto scaledRow = [&](int source) -> const std::uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == source) return across[i].data();
        // Replace the row that is not the other one asked for at the same time: the lower numbered.
        const int slot = held[0] < held[1] ? 0 : 1;
        held[slot] = source;
        scaleRowAcross(indices + static_cast<std::size_t>(source) * Raster::width, across[slot].data());
        return across[slot].data();
    };
    std::vector<std::uint32_t> mixed(static_cast<std::size_t>(width_));
    auto* base = static_cast<unsigned char*>(target.pixels) +
                 static_cast<std::ptrdiff_t>(target.left) * format_.bytesPerPixel;
    for (int y = rows.first; y <= rows.last; ++y) {
        const Step step = rows_[static_cast<std::size_t>(y)];
        void* out = base + static_cast<std::ptrdiff_t>(target.top + y) * target.pitch;
        const std::uint32_t* upper = scaledRow(step.source);
        if (step.weight == wholeShare) {
            writeRow(upper, out);
            continue;
        }
        const std::uint32_t* lower = scaledRow(step.source + 1);
        // scaledRow may have replaced the upper row's slot; it keeps the two most recent.
        upper = scaledRow(step.source);
        for (std::size_t x = 0; x < mixed.size(); ++x) mixed[x] = mixRgb(upper[x], lower[x], step.weight);
        writeRow(mixed.data(), out);
    }
}
