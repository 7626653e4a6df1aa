#include "display/scaler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>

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

// How bright a 0x00RRGGBB colour looks, as luma weighs the channels.
std::uint32_t luma(std::uint32_t rgb) { return 299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF); }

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
      firstColumn_(Raster::width + 1, width_),
      firstReaching_(Raster::height, height_),
      lastReaching_(Raster::height, -1),
      shrunk_(width_ < Raster::width || height_ < Raster::height),
      columnSources_(sourcesTaken(Raster::width, width_)),
      rowSources_(sourcesTaken(Raster::height, height_)),
      red_(channelUnder(format.redMask)),
      green_(channelUnder(format.greenMask)),
      blue_(channelUnder(format.blueMask)),
      xrgb_(isXrgb(format)) {
    for (int i = 0; i < 16; ++i) {
        rgb_[i] = paletteRgb(i);
        pixel_[i] = toOutput(rgb_[i]);
    }
    std::array<int, 16> byBrightness;
    std::iota(byBrightness.begin(), byBrightness.end(), 0);
    std::stable_sort(byBrightness.begin(), byBrightness.end(),
                     [&](int one, int other) { return luma(rgb_[one]) < luma(rgb_[other]); });
    for (std::size_t place = 0; place < 16; ++place) {
        brightness_[byBrightness[place]] = static_cast<std::uint8_t>(place);
        pixelOfBrightness_[place] = pixel_[byBrightness[place]];
    }
    // What follows serves an enlarged picture only.
    if (shrunk_) return;
    for (int x = width_ - 1; x >= 0; --x) firstColumn_[columns_[static_cast<std::size_t>(x)].source] = x;
    for (int source = Raster::width - 1; source >= 0; --source)
        firstColumn_[static_cast<std::size_t>(source)] =
            std::min(firstColumn_[static_cast<std::size_t>(source)], firstColumn_[static_cast<std::size_t>(source) + 1]);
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
        // Output pixel [out, out + 1) covers source [out * n / d, (out + 1) * n / d).
        const long long source = out * n / d;
        // How much of the output pixel lies before the source pixel's right edge, in units of 1/n.
        const long long inside = (source + 1) * d - out * n;
        step.source = static_cast<std::uint16_t>(source);
        step.weight = inside >= n ? wholeShare : static_cast<std::uint16_t>((2 * wholeShare * inside + n) / (2 * n));
    }
    return result;
}

std::vector<RowSpan> PictureScaler::sourcesTaken(int sourceSize, int outputSize) {
    std::vector<RowSpan> result(static_cast<std::size_t>(outputSize));
    const long long n = sourceSize, d = outputSize;
    if (d >= n) {
        for (long long out = 0; out < d; ++out) {
            const auto source = static_cast<int>(out * n / d);
            result[static_cast<std::size_t>(out)] = {source, source};
        }
        return result;
    }
    // Each source pixel falls on the output pixel under its centre; as an
    // output pixel is narrower than a source pixel, each takes at least one.
    for (long long source = n - 1; source >= 0; --source) {
        RowSpan& taken = result[static_cast<std::size_t>((2 * source + 1) * d / (2 * n))];
        if (taken.empty()) taken.last = static_cast<int>(source);
        taken.first = static_cast<int>(source);
    }
    return result;
}

RowSpan PictureScaler::takersOf(const std::vector<RowSpan>& taken, int first, int last) {
    const auto from = std::partition_point(taken.begin(), taken.end(), [&](RowSpan span) { return span.last < first; });
    const auto to = std::partition_point(taken.begin(), taken.end(), [&](RowSpan span) { return span.first <= last; });
    return {static_cast<int>(from - taken.begin()), static_cast<int>(to - taken.begin()) - 1};
}

RowSpan PictureScaler::rowsReached(int firstRow, int lastRow) const {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, Raster::height - 1);
    if (lastRow < firstRow) return {};
    if (shrunk_) return takersOf(rowSources_, firstRow, lastRow);
    int first = height_, last = -1;
    for (int source = firstRow; source <= lastRow; ++source) {
        first = std::min(first, firstReaching_[static_cast<std::size_t>(source)]);
        last = std::max(last, lastReaching_[static_cast<std::size_t>(source)]);
    }
    return {first, last};
}

ColumnSpan PictureScaler::columnsReached(int firstColumn, int lastColumn) const {
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, Raster::width - 1);
    if (lastColumn < firstColumn) return {};
    if (shrunk_) return takersOf(columnSources_, firstColumn, lastColumn);
    int first = firstColumn_[static_cast<std::size_t>(firstColumn)];
    // The column before it reaches in when it crosses the edge.
    if (first > 0 && columns_[static_cast<std::size_t>(first) - 1].weight < wholeShare &&
        columns_[static_cast<std::size_t>(first) - 1].source + 1 == firstColumn)
        --first;
    const int last = firstColumn_[static_cast<std::size_t>(lastColumn) + 1] - 1;
    return {first, last};
}

std::uint32_t PictureScaler::outputColour(int colour) const { return pixel_[colour & 15]; }

PictureScaler::Channel PictureScaler::channelUnder(std::uint32_t mask) {
    if (mask == 0) return {};
    return {8 - std::popcount(mask), std::countr_zero(mask), mask};
}

std::uint32_t PictureScaler::toOutput(std::uint32_t rgb) const {
    if (xrgb_) return rgb | format_.alphaMask;
    const auto place = [](std::uint32_t level, Channel channel) {
        return ((level >> channel.dropped) << channel.shift) & channel.mask;
    };
    return place(rgb >> 16 & 0xFF, red_) | place(rgb >> 8 & 0xFF, green_) | place(rgb & 0xFF, blue_) |
           format_.alphaMask;
}

namespace {
// Calls write.operator()<Pixel>() with the type that holds an output pixel.
template <typename Write>
void withPixelType(const PixelFormat& format, Write write) {
    if (format.bytesPerPixel == 4)
        write.template operator()<std::uint32_t>();
    else
        write.template operator()<std::uint16_t>();
}

// Writes `count` pixels of one colour from column `first` on.
template <typename Pixel>
void fill(void* out, int first, int count, std::uint32_t pixel) {
    auto* at = static_cast<unsigned char*>(out) + static_cast<std::size_t>(first) * sizeof(Pixel);
    const auto value = static_cast<Pixel>(pixel);
    for (int i = 0; i < count; ++i)
        std::memcpy(at + static_cast<std::size_t>(i) * sizeof(Pixel), &value, sizeof(Pixel));
}

// The first column from `from` on where the row no longer holds `colour`;
// `limit` (at most Raster::width) when it holds it up to there.
int runEnd(const std::uint8_t* row, int from, int limit, std::uint8_t colour) {
    const std::uint64_t repeated = 0x0101010101010101ull * colour;
    int x = from;
    for (; x + 8 <= limit; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (const std::uint64_t differs = word ^ repeated; differs != 0)
            return x + (std::endian::native == std::endian::little ? std::countr_zero(differs) : std::countl_zero(differs)) / 8;
    }
    while (x < limit && row[x] == colour) ++x;
    return x;
}
}  // namespace

void PictureScaler::writeShrunkRow(const std::uint8_t* indices, RowSpan sourceRows, ColumnSpan columns,
                                   void* out) const {
    // Down the rows first: each source column's brightest colour over them.
    // Most of the picture is black, and 8 columns black in every row are
    // told at once.
    const int firstSource = columnSources_[static_cast<std::size_t>(columns.first)].first;
    const int endSource = columnSources_[static_cast<std::size_t>(columns.last)].last + 1;
    std::array<std::uint8_t, Raster::width> brightest;
    const auto sourceRow = [&](int y) { return indices + static_cast<std::size_t>(y) * Raster::width; };
    const auto brightestDown = [&](int x) {
        std::uint8_t place = 0;
        for (int y = sourceRows.first; y <= sourceRows.last; ++y) place = std::max(place, brightness_[sourceRow(y)[x] & 15u]);
        brightest[static_cast<std::size_t>(x)] = place;
    };
    int x = firstSource;
    for (; x + 8 <= endSource; x += 8) {
        std::uint64_t any = 0;
        for (int y = sourceRows.first; y <= sourceRows.last; ++y) {
            std::uint64_t word;
            std::memcpy(&word, sourceRow(y) + x, sizeof word);
            any |= word;
        }
        if (any == 0)
            std::memset(brightest.data() + x, 0, 8);
        else
            for (int i = x; i < x + 8; ++i) brightestDown(i);
    }
    for (; x < endSource; ++x) brightestDown(x);
    // Then across, where the output columns inside a black run of source
    // columns are told at once.
    const auto blackUpTo = [&](int column) {
        const int first = columnSources_[static_cast<std::size_t>(column)].first;
        if (brightest[static_cast<std::size_t>(first)] != 0) return column;
        const int end = runEnd(brightest.data(), first, endSource, 0);
        const auto taken = columnSources_.begin();
        return static_cast<int>(std::partition_point(taken + column, taken + columns.last + 1,
                                                     [&](RowSpan span) { return span.last < end; }) -
                                taken);
    };
    withPixelType(format_, [&]<typename Pixel>() {
        for (int column = columns.first; column <= columns.last;) {
            if (const int blackEnd = blackUpTo(column); blackEnd > column) {
                fill<Pixel>(out, column, blackEnd - column, pixelOfBrightness_[0]);
                column = blackEnd;
                continue;
            }
            const RowSpan across = columnSources_[static_cast<std::size_t>(column)];
            std::uint8_t place = brightest[static_cast<std::size_t>(across.first)];
            for (int source = across.first + 1; source <= across.last; ++source)
                place = std::max(place, brightest[static_cast<std::size_t>(source)]);
            fill<Pixel>(out, column, 1, pixelOfBrightness_[place]);
            ++column;
        }
    });
}

void PictureScaler::writeRow(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t share,
                             ColumnSpan columns, void* out) const {
    withPixelType(format_, [&]<typename Pixel>() {
        if (share == wholeShare)
            scaleRow<Pixel>(upper, columns, out);
        else
            mixRows<Pixel>(upper, lower, share, columns, out);
    });
}

template <typename Pixel>
void PictureScaler::scaleRow(const std::uint8_t* row, ColumnSpan columns, void* out) const {
    // The row is taken in runs of one colour: the output columns inside a run
    // take that colour, and the one output column across the run's right
    // edge, if any, mixes it with the next run's.
    int source = columns_[static_cast<std::size_t>(columns.first)].source;
    // Runs need not be followed past the source columns that the last output column reads.
    const int limit = std::min(Raster::width, columns_[static_cast<std::size_t>(columns.last)].source + 2);
    int outAt = columns.first;
    while (outAt <= columns.last) {
        const int end = runEnd(row, source + 1, limit, row[source]);
        // Output columns from outAt up to nextOut start inside the run; the last
        // of them crosses into the next run unless it ends on the edge.
        const int nextOut = std::min(firstColumn_[static_cast<std::size_t>(end)], columns.last + 1);
        const bool crosses = nextOut > outAt && firstColumn_[static_cast<std::size_t>(end)] == nextOut &&
                             columns_[static_cast<std::size_t>(nextOut) - 1].weight < wholeShare;
        const unsigned colour = row[source] & 15u;
        fill<Pixel>(out, outAt, nextOut - outAt - (crosses ? 1 : 0), pixel_[colour]);
        if (crosses) {
            const std::uint32_t edge = columns_[static_cast<std::size_t>(nextOut) - 1].weight;
            fill<Pixel>(out, nextOut - 1, 1, toOutput(mixRgb(rgb_[colour], rgb_[row[end] & 15u], edge)));
        }
        outAt = nextOut;
        source = end;
    }
}

template <typename Pixel>
void PictureScaler::mixRows(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t share,
                            ColumnSpan columns, void* out) const {
    // Across two source rows, the columns patched change colour nearly every
    // source column (a glyph's rows): each pixel is worked out on its own,
    // which costs less there than following runs and their branches. A mix
    // with a whole share, or of two equal colours, is that colour exactly, so
    // a pixel inside one source column keeps its exact colour.
    const int firstSource = columns_[static_cast<std::size_t>(columns.first)].source;
    const int lastSource = std::min(Raster::width - 1, columns_[static_cast<std::size_t>(columns.last)].source + 1);
    std::array<std::uint32_t, Raster::width> mixedDown;
    for (int x = firstSource; x <= lastSource; ++x)
        mixedDown[static_cast<std::size_t>(x)] = mixRgb(rgb_[upper[x] & 15u], rgb_[lower[x] & 15u], share);
    auto* bytes = static_cast<unsigned char*>(out);
    for (int x = columns.first; x <= columns.last; ++x) {
        const Step step = columns_[static_cast<std::size_t>(x)];
        const auto next = static_cast<std::size_t>(std::min(step.source + 1, lastSource));
        const std::uint32_t rgb = mixRgb(mixedDown[step.source], mixedDown[next], step.weight);
        const auto pixel = static_cast<Pixel>(toOutput(rgb));
        std::memcpy(bytes + static_cast<std::size_t>(x) * sizeof(Pixel), &pixel, sizeof(Pixel));
    }
}

void PictureScaler::scaleRows(const std::uint8_t* indices, RowSpan rows, const ScaleTarget& target) const {
    scaleRows(indices, rows, {0, width_ - 1}, target);
}

namespace {
// Source columns closer than this where two rows differ are mixed as one span:
// a few alike columns mixed again cost less than another call.
constexpr int joinedDifferences = 8;
// forEachDifference takes 8 columns at a time as one span.
static_assert(joinedDifferences >= 7);

// Calls visit(first, last) for each span of columns in [from, to) where the two
// rows differ, spans closer than joinedDifferences joined.
template <typename Visit>
void forEachDifference(const std::uint8_t* one, const std::uint8_t* other, int from, int to, Visit visit) {
    // Alike all along is common (blank rows, the sides of a square), and
    // memcmp tells it fastest.
    if (std::memcmp(one + from, other + from, static_cast<std::size_t>(to - from)) == 0) return;
    int first = -1, last = -1;
    const auto differs = [&](int x) {
        if (first >= 0 && x - last > joinedDifferences) {
            visit(first, last);
            first = -1;
        }
        if (first < 0) first = x;
        last = x;
    };
    // Most neighbouring rows are alike nearly everywhere: 32 columns are
    // compared at once, and where they differ, 8 at a time. Differences
    // within 8 columns are joined anyway, so the first and last of each 8 will do.
    constexpr int chunk = 32;
    constexpr bool little = std::endian::native == std::endian::little;
    const auto xorAt = [&](int x) {
        std::uint64_t a, b;
        std::memcpy(&a, one + x, sizeof a);
        std::memcpy(&b, other + x, sizeof b);
        return a ^ b;
    };
    int x = from;
    for (; x + chunk <= to; x += chunk) {
        if ((xorAt(x) | xorAt(x + 8) | xorAt(x + 16) | xorAt(x + 24)) == 0) continue;
        for (int at = x; at < x + chunk; at += 8) {
            const std::uint64_t bits = xorAt(at);
            if (bits == 0) continue;
            differs(at + (little ? std::countr_zero(bits) : std::countl_zero(bits)) / 8);
            differs(at + 7 - (little ? std::countl_zero(bits) : std::countr_zero(bits)) / 8);
        }
    }
    for (; x < to; ++x)
        if (one[x] != other[x]) differs(x);
    if (first >= 0) visit(first, last);
}
}  // namespace

void PictureScaler::scaleRows(const std::uint8_t* indices, RowSpan rows, ColumnSpan columns,
                              const ScaleTarget& target) const {
    columns.first = std::max(columns.first, 0);
    columns.last = std::min(columns.last, width_ - 1);
    if (columns.empty()) return;
    rows.first = std::max(rows.first, 0);
    rows.last = std::min(rows.last, height_ - 1);
    if (rows.empty()) return;
    auto* base = static_cast<unsigned char*>(target.pixels) +
                 static_cast<std::ptrdiff_t>(target.left) * format_.bytesPerPixel;
    const auto sourceRow = [&](int y) { return indices + static_cast<std::size_t>(y) * Raster::width; };
    const auto rowBytes =
        static_cast<std::size_t>(columns.last - columns.first + 1) * static_cast<std::size_t>(format_.bytesPerPixel);
    const std::ptrdiff_t skipped = static_cast<std::ptrdiff_t>(columns.first) * format_.bytesPerPixel;
    if (shrunk_) {
        for (int y = rows.first; y <= rows.last; ++y)
            writeShrunkRow(indices, rowSources_[static_cast<std::size_t>(y)], columns,
                           base + static_cast<std::ptrdiff_t>(target.top + y) * target.pitch);
        return;
    }
    // The source columns that these output columns read.
    const int firstSource = columns_[static_cast<std::size_t>(columns.first)].source;
    const int endSource = std::min(Raster::width, columns_[static_cast<std::size_t>(columns.last)].source + 2);
    // The last source row scaled alone, and where. Every output row starts as
    // a copy of it: an output row inside one source row is that row scaled,
    // which differs from the last one scaled only where the two source rows
    // do; one across two rows is either of them scaled, with the columns
    // where they differ mixed.
    int scaledSource = -1;
    unsigned char* scaledRow = nullptr;
    // Writes the mix of the two rows into `out` where they differ.
    const auto patch = [&](const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t share,
                           unsigned char* out) {
        forEachDifference(upper, lower, firstSource, endSource, [&](int first, int last) {
            ColumnSpan changed = columnsReached(first, last);
            changed.first = std::max(changed.first, columns.first);
            changed.last = std::min(changed.last, columns.last);
            if (!changed.empty()) writeRow(upper, lower, share, changed, out);
        });
    };
    // Makes `out` the source row scaled alone.
    const auto scaleAlone = [&](int source, unsigned char* out) {
        const std::uint8_t* row = sourceRow(source);
        if (scaledSource < 0) {
            writeRow(row, row, wholeShare, columns, out);
        } else {
            if (out != scaledRow) std::memcpy(out + skipped, scaledRow + skipped, rowBytes);
            // Mixed with all of itself, a row is that row: where it differs
            // from the last one, it is scaled alone.
            patch(row, sourceRow(scaledSource), wholeShare, out);
        }
        scaledSource = source;
        scaledRow = out;
    };
    for (int y = rows.first; y <= rows.last; ++y) {
        const Step step = rows_[static_cast<std::size_t>(y)];
        auto* out = base + static_cast<std::ptrdiff_t>(target.top + y) * target.pitch;
        if (step.weight == wholeShare) {
            if (step.source == scaledSource)
                std::memcpy(out + skipped, scaledRow + skipped, rowBytes);
            else
                scaleAlone(step.source, out);
            continue;
        }
        if (scaledSource != step.source && scaledSource != step.source + 1) {
            // The lower row is the one the next rows go on with; it is kept
            // aside, as this output row will not hold it.
            scaledRowScratch_.resize(static_cast<std::size_t>(width_) *
                                     static_cast<std::size_t>(format_.bytesPerPixel));
            scaleAlone(step.source + 1, scaledRowScratch_.data());
        }
        std::memcpy(out + skipped, scaledRow + skipped, rowBytes);
        const std::uint8_t* upper = sourceRow(step.source);
        const std::uint8_t* lower = sourceRow(step.source + 1);
        patch(upper, lower, step.weight, out);
    }
}
