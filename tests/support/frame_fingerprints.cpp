/*
 * Plays the program at a typed speed and reduces every frame to hashes, then writes and reads
 * these as text. At each frame pause the rows presented since the last pause are rehashed, the row
 * hashes are combined into a frame hash, and that goes into a short digest and a running chain.
 * The reader accepts only what the writer's form allows and otherwise returns an empty list.
 */
#include "support/frame_fingerprints.h"

#include <algorithm>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"

namespace {
constexpr std::size_t digestsPerLine = 32;

// The result depends on the order of the calls, so two rows or two frames that change places
// change the hash.
std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash *= 0xff51afd7ed558ccdull;
    return hash ^ (hash >> 33);
}

// Takes eight pixels a step, so Raster::width must be a multiple of 8 or the last copy would read
// past the row. memcpy puts no demand on the row's alignment.
std::uint64_t rowHash(const std::uint8_t* row) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int x = 0; x < Raster::width; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, row + x, sizeof eight);
        hash = (hash ^ eight) * 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    return hash;
}

// XORs the four 16-bit quarters, so every bit of the hash counts: 0x0001000200030004 gives 1 ^ 2 ^
// 3 ^ 4 = 4.
std::uint16_t digestOf(std::uint64_t frameHash) {
    return static_cast<std::uint16_t>(frameHash ^ (frameHash >> 16) ^ (frameHash >> 32) ^ (frameHash >> 48));
}
}  // namespace

std::uint64_t PictureHasher::hash(const Raster& raster, Raster::RowRange changed) {
    // The first call has no earlier row hashes to keep, so it takes every row whatever range was
    // passed.
    if (!primed_) changed = {0, Raster::height - 1};
    primed_ = true;
    for (int y = changed.first; y <= changed.last; ++y) rowHashes_[static_cast<std::size_t>(y)] = rowHash(raster.row(y));
    std::uint64_t hash = 0;
    for (std::uint64_t row : rowHashes_) hash = mix(hash, row);
    return hash;
}

SpeedFingerprint fingerprintRun(const std::string& typedSpeed) {
    ScriptedRun run(typedSpeed + "\r");
    SpeedFingerprint fingerprint{typedSpeed, {}, 0};
    PictureHasher hasher;
    // Several pictures may be presented before one frame pause, so each only widens this range;
    // the pause hashes it and starts it afresh.
    Raster::RowRange changed;
    run.platform.onPresent = [&](const Raster& raster, Ticks) {
        const Raster::RowRange rows = raster.dirtyRows();
        changed.first = std::min(changed.first, rows.first);
        changed.last = std::max(changed.last, rows.last);
    };
    run.screen.onFramePause = [&] {
        const std::uint64_t frameHash = hasher.hash(run.screen.raster, changed);
        changed = Raster::RowRange{};
        fingerprint.frameDigests.push_back(digestOf(frameHash));
        // The chain takes the full hash, so it can still tell frames apart whose 16-bit digests
        // happen to agree.
        fingerprint.chain = mix(fingerprint.chain, frameHash);
    };
    run.play([](Screen& screen) { runProgram(screen); });
    return fingerprint;
}

void writeFingerprints(std::ostream& out, const std::vector<SpeedFingerprint>& speeds) {
    for (const SpeedFingerprint& speed : speeds) {
        out << "speed " << speed.speed << " frames " << speed.frameDigests.size() << " chain " << std::hex
            << std::setfill('0') << std::setw(16) << speed.chain << '\n';
        for (std::size_t i = 0; i < speed.frameDigests.size(); ++i) {
            // setw holds for one output only and is repeated, while hex and the fill character
            // last until they are reset below.
            out << std::setw(4) << speed.frameDigests[i];
            // 40 digests make a line of 32 and one of 8; no digests make no line.
            if ((i + 1) % digestsPerLine == 0 || i + 1 == speed.frameDigests.size()) out << '\n';
        }
        out << std::dec << std::setfill(' ');
    }
}

std::vector<SpeedFingerprint> readFingerprints(std::istream& in) {
    std::vector<SpeedFingerprint> speeds;
    std::string word;
    while (in >> word) {
        SpeedFingerprint speed;
        // The count is decimal but the chain after it is hexadecimal, so the stream goes back to
        // decimal after each speed; otherwise the next "frames 10" would be read as 16.
        std::size_t frames = 0;
        std::string framesWord, chainWord;
        if (word != "speed" || !(in >> speed.speed >> framesWord >> frames >> chainWord) || framesWord != "frames" ||
            chainWord != "chain" || !(in >> std::hex >> speed.chain))
            return {};
        std::string line;
        while (speed.frameDigests.size() < frames && in >> line) {
            if (line.size() % 4 != 0) return {};
            for (std::size_t at = 0; at < line.size(); at += 4) {
                std::istringstream digit(line.substr(at, 4));
                unsigned value = 0;
                // Parsing must use up all four characters: "12g4" stops at the g, short of the
                // end, and is refused.
                if (!(digit >> std::hex >> value) || !digit.eof()) return {};
                speed.frameDigests.push_back(static_cast<std::uint16_t>(value));
            }
        }
        in >> std::dec;
        // Catches both text that ends early and a last line that holds more digests than the
        // header promised.
        if (speed.frameDigests.size() != frames) return {};
        speeds.push_back(std::move(speed));
    }
    return speeds;
}
