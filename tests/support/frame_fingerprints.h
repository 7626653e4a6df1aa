#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <vector>

#include "screen/raster.h"

// Hashes of whole pictures, kept cheap by rehashing only the rows that changed.
class PictureHasher {
public:
    // Rows outside `changed` must be as they were at the last call.
    std::uint64_t hash(const Raster& raster, Raster::RowRange changed);

private:
    std::array<std::uint64_t, Raster::height> rowHashes_{};
    bool primed_ = false;
};

// Every frame of one run at one speed: a 16-bit digest of each frame, enough to
// tell the first frame that differs, and a 64-bit chain over the full frame hashes.
struct SpeedFingerprint {
    std::string speed;  // as typed
    std::vector<std::uint16_t> frameDigests;
    std::uint64_t chain = 0;
    friend bool operator==(const SpeedFingerprint&, const SpeedFingerprint&) = default;
};

// Runs the program at the typed speed through both observations, to the final prompt.
SpeedFingerprint fingerprintRun(const std::string& typedSpeed);

// The text form: per speed a line "speed S frames N chain HEX", then the frame
// digests as hexadecimal, 32 to a line.
void writeFingerprints(std::ostream& out, const std::vector<SpeedFingerprint>& speeds);
// Empty when the text is not in that form.
std::vector<SpeedFingerprint> readFingerprints(std::istream& in);
