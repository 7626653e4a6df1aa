#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

#include "screen/graphics.h"
#include "screen/screen.h"

// x86-64's long double is the x87 80-bit format: there the mapping can be
// formed as it always was and serves as the reference for the integer version.
#if LDBL_MANT_DIG == 64
#define TWIN_HAVE_X87 1
inline std::int16_t x87PixelCoordinate(long double rounded) {
    if (std::isnan(rounded) || rounded < -32768.0L) return std::numeric_limits<std::int16_t>::min();
    if (rounded > 32767.0L) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(rounded);
}

inline Pixel x87WorldToPixel(const WorldWindow& window, float x, float y) {
    if (!window.active) return {x87PixelCoordinate(std::rintl(x)), x87PixelCoordinate(std::rintl(y))};
    return {x87PixelCoordinate(std::rintl((static_cast<long double>(x) - window.xmin) * window.sx)),
            x87PixelCoordinate(-std::rintl((static_cast<long double>(y) - window.ymax) * window.sy))};
}
#else
#define TWIN_HAVE_X87 0
#endif

// One kind of input of the sweep on one axis of the system window.
struct SweepPart {
    enum class Kind { WindowAndBeyond, AnyFloat, NearHalfPixel, Tiny } kind;
    bool rows;  // the y axis; otherwise the x axis
    std::string name() const;
};

// The parts in a fixed order, each of sweepBlocks blocks of sweepBlockSize inputs.
std::vector<SweepPart> sweepParts();
inline constexpr std::size_t sweepBlockSize = 4096;
inline constexpr std::size_t sweepBlocks = 512;

// The input of the part at the index: the same on every machine.
float sweepInput(const SweepPart& part, std::uint64_t index);

// The mapped coordinate of the part's axis.
std::int16_t sweptCoordinate(const SweepPart& part, Pixel pixel);

// Digest of one block's results, in input order.
std::uint64_t blockDigest(const std::vector<std::int16_t>& results);

// Per part its name and its block digests, sixteen hexadecimal digits each.
struct SweepDigests {
    std::string part;
    std::vector<std::uint64_t> blocks;
    friend bool operator==(const SweepDigests&, const SweepDigests&) = default;
};
void writeSweepDigests(std::ostream& out, const std::vector<SweepDigests>& parts);
// Empty when the text is not in that form.
std::vector<SweepDigests> readSweepDigests(std::istream& in);
