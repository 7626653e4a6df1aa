/*
 * Produces repeatable float inputs for the world-to-pixel mapping, condenses the mapped
 * coordinates into digests and keeps those digests as text. An input depends only on its part and
 * index: sweepInput scrambles the two into one random word and shapes it by the part's kind, with
 * no state carried between calls. blockDigest then folds one block's coordinates in input order.
 * The text writer and reader share one form, so what is written can be read back and compared.
 */
#include "support/world_to_pixel_sweep.h"

#include <bit>
#include <iomanip>
#include <istream>
#include <ostream>

namespace {
constexpr double xmin = -320, ymax = 240;
// The 640 world units across span 639 pixel steps and the 480 down span 479, so x = -320 maps to
// column 0 and x = 320 to column 639.
constexpr double sx = 639.0 / 640, sy = 479.0 / 480;

std::uint64_t splitMix(std::uint64_t index) {
    std::uint64_t z = index * 0x9e3779b97f4a7c15ull + 0x2545f4914f6cdd1dull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double's significand holds, so the conversion is exact and
// the result lies in [0, 1).
double unitInterval(std::uint64_t random) { return static_cast<double>(random >> 11) * 0x1p-53; }

float floatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Any finite float: random bit patterns, the few infinities and NaNs folded onto zero.
float anyFloat(std::uint64_t random) {
    const float value = floatFromBits(static_cast<std::uint32_t>(random));
    return std::isfinite(value) ? value : 0.0f;
}

// A float some units of the last place from where the mapping gives a half pixel.
float nearHalfPixel(bool rows, std::uint64_t random) {
    // Pixels -80 to 719, so that halves beyond the screen's edges are met too.
    const auto pixel = static_cast<double>(static_cast<int>(random % 800) - 80);
    // The mapping solved for the world coordinate at pixel + 0.5. Column 0 gives 0.5 * 640 / 639 -
    // 320, about -319.4992.
    const double world = rows ? ymax - (pixel + 0.5) / sy : (pixel + 0.5) / sx + xmin;
    const float nearest = static_cast<float>(world);
    const int steps = static_cast<int>((random >> 32) % 17) - 8;
    // Stepping the bit pattern crosses zero badly; those few stay at the nearest.
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(nearest)) + steps;
    const float stepped = floatFromBits(static_cast<std::uint32_t>(bits));
    return std::isfinite(stepped) && std::signbit(stepped) == std::signbit(nearest) ? stepped : nearest;
}

// Magnitudes 2^-70 .. 2^-20 of either sign: where 320 + x is decided by the 64th significant bit.
float tiny(std::uint64_t random) {
    const int exponent = -70 + static_cast<int>(random % 51);
    // The 23 random bits fill the fraction, giving a factor from 1 up to but not including 2; bit
    // 63 then picks the sign.
    const float value = std::ldexp(1.0f + static_cast<float>((random >> 8) & 0x7fffff) * 0x1p-23f, exponent);
    return (random >> 63) != 0 ? -value : value;
}

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 33);
}
}  // namespace

std::string SweepPart::name() const {
    const char* kinds[] = {"window-and-beyond", "any-float", "near-half-pixel", "tiny"};
    // The enumerator's value indexes the list, so the names must stand in the order of
    // SweepPart::Kind.
    return std::string(kinds[static_cast<int>(kind)]) + (rows ? "-rows" : "-columns");
}

std::vector<SweepPart> sweepParts() {
    std::vector<SweepPart> parts;
    for (auto kind : {SweepPart::Kind::WindowAndBeyond, SweepPart::Kind::AnyFloat, SweepPart::Kind::NearHalfPixel,
                      SweepPart::Kind::Tiny})
        for (bool rows : {false, true}) parts.push_back({kind, rows});
    return parts;
}

float sweepInput(const SweepPart& part, std::uint64_t index) {
    // Kind and axis fill the values 0 to 7 below index * 8, so no two parts share a seed: index 3
    // of the tiny rows gives 24 + 6 + 1 = 31. A fifth kind would run into the next index.
    const std::uint64_t random = splitMix(index * 8 + static_cast<std::uint64_t>(part.kind) * 2 + part.rows);
    switch (part.kind) {
        case SweepPart::Kind::WindowAndBeyond:
            // Twice the window each way.
            return static_cast<float>((unitInterval(random) * 2 - 1) * (part.rows ? 480 : 640));
        case SweepPart::Kind::AnyFloat:
            return anyFloat(random);
        case SweepPart::Kind::NearHalfPixel:
            return nearHalfPixel(part.rows, random);
        case SweepPart::Kind::Tiny:
            return tiny(random);
    }
    return 0;
}

std::int16_t sweptCoordinate(const SweepPart& part, Pixel pixel) { return part.rows ? pixel.y : pixel.x; }

std::uint64_t blockDigest(const std::vector<std::int16_t>& results) {
    std::uint64_t hash = results.size();
    // The cast to 16 unsigned bits keeps a negative coordinate from being sign-extended: -1 enters
    // as 65535.
    for (std::int16_t result : results) hash = mix(hash, static_cast<std::uint16_t>(result));
    return hash;
}

void writeSweepDigests(std::ostream& out, const std::vector<SweepDigests>& parts) {
    for (const SweepDigests& part : parts) {
        out << "part " << part.part << " blocks " << part.blocks.size() << '\n' << std::hex << std::setfill('0');
        for (std::size_t i = 0; i < part.blocks.size(); ++i)
            out << std::setw(16) << part.blocks[i] << ((i + 1) % 4 == 0 || i + 1 == part.blocks.size() ? '\n' : ' ');
        // Base and fill stay set on a stream, and the next part's block count must be written in
        // decimal again.
        out << std::dec << std::setfill(' ');
    }
}

std::vector<SweepDigests> readSweepDigests(std::istream& in) {
    std::vector<SweepDigests> parts;
    std::string word;
    while (in >> word) {
        SweepDigests part;
        std::string blocksWord;
        std::size_t count = 0;
        // A malformed header discards the parts already read as well, so a caller never gets half
        // a list.
        if (word != "part" || !(in >> part.part >> blocksWord >> count) || blocksWord != "blocks") return {};
        in >> std::hex;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t digest = 0;
            if (!(in >> digest)) return {};
            part.blocks.push_back(digest);
        }
        in >> std::dec;
        parts.push_back(std::move(part));
    }
    return parts;
}
