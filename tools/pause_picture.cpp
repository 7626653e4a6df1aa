// Runs the program's core on the scripted platform with the keys of the browser
// test (both introduction pages, 0.5, ENTER, then SPACE to end at the pause) and
// writes the raster at the pause after observation 1 as a 4-bit palette PNG.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/scripted_platform.h"
#include "screen/palette.h"
#include "screen/program_end.h"
#include "screen/screen.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Reflected CRC-32, as PNG chunks use it, from the given offset to the end, so putChunk can skip
// the length in front without copying. The table, built on the first call, holds the outcome of
// eight shift steps for each byte value.
std::uint32_t crc32(const Bytes& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG lengths and checksums and zlib's closing checksum need it:
// 640 becomes 00 00 02 80.
void putWord(Bytes& out, std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
}

void putChunk(Bytes& png, const char* type, const Bytes& data) {
    putWord(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so the start is taken after the length
    // has gone in.
    const std::size_t typeStart = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putWord(png, crc32(png, typeStart));
}

// A zlib stream of stored (uncompressed) deflate blocks: no compressor needed.
Bytes storedZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // A stored block's length has 16 bits, so longer input is split: 70000 bytes give a block of
    // 65535 marked 0 and one of 4465 marked 1. The test stands at the end so that empty input
    // still gets the final block a deflate stream needs.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        // Low byte first here, then the complement: 4465 is written 71 11 8E EE.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes closes the stream: a single byte 5 gives a = 6 and b = 6,
    // written 00 06 00 06.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putWord(out, (b << 16) | a);
    return out;
}

Bytes paletteImage(const Raster& raster) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putWord(header, Raster::width);
    putWord(header, Raster::height);
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits per pixel, palette colours
    putChunk(png, "IHDR", header);
    Bytes colours;
    for (const Rgb& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
    putChunk(png, "PLTE", colours);
    Bytes raw;
    for (int y = 0; y < Raster::height; ++y) {
        // Each row starts with its filter type; 0 leaves the pixels as they are.
        raw.push_back(0);
        // Two pixels share a byte, the left one in the high half: colours 3 and 10 give 3A. This
        // needs an even width and colour numbers below 16.
        for (int x = 0; x < Raster::width; x += 2)
            raw.push_back(static_cast<std::uint8_t>((raster.at(x, y) << 4) | raster.at(x + 1, y)));
    }
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pause_picture OUT.png\n";
        return 2;
    }
    ScriptedPlatform platform;
    platform.keyAt(seconds(1), "a");
    platform.keyAt(seconds(2), "b");
    platform.typeAt(seconds(3), "0.5\r ");
    Screen screen(platform);
    try {
        runProgram(screen);
    } catch (const ProgramEnd&) {
        // SPACE at the pause: the last picture shown is the pause.
    } catch (const ScriptedPlatform::ScriptExhausted&) {
        std::cerr << "pause_picture: the program did not end at the pause\n";
        return 1;
    }
    // Reached after a normal return as well as after ProgramEnd; an exhausted script has already
    // returned, leaving OUT.png untouched.
    const Bytes png = paletteImage(platform.lastPresented);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        std::cerr << "pause_picture: cannot write " << argv[1] << "\n";
        return 1;
    }
}
