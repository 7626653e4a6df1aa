/*
 * Saves the screen, with a side picture if there is one, as a PNG the browser downloads. The C++
 * side combines the pixels and passes them with the palette to a JavaScript function, which puts a
 * zero byte (PNG's "no filter") before each row, compresses the rows and wraps them in chunks with
 * their checksums. Compression is asynchronous, so the download starts only after save has
 * returned its message.
 */
#include "platform/web/web_pictures.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "screen/palette.h"
#include "display/combined_picture.h"
#include "screen/raster.h"
#include "screen/translation.h"

namespace {
// clang-format off
// Writes the indices as an 8-bit palette PNG (CompressionStream's "deflate" is
// the zlib stream IDAT holds) and hands it to the browser as a download.
EM_JS(void, twinDownloadPalettePng, (const std::uint8_t* indices, int width, int height, const std::uint8_t* rgb,
                                     const char* name), {
    const fileName = UTF8ToString(name);
    const raw = new Uint8Array(height * (width + 1));
    for (let y = 0; y < height; ++y)
        raw.set(HEAPU8.subarray(indices + y * width, indices + (y + 1) * width), y * (width + 1) + 1);
    const colours = HEAPU8.slice(rgb, rgb + 48);
    const crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
        let c = n;
        // The bitwise CRC-32 that PNG chunks need, done once for each byte value. For n = 128,
        // seven shifts bring the bit down to 1, and the eighth step leaves 0xedb88320.
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
    }
    const chunk = (type, body) => {
        const out = new Uint8Array(12 + body.length);
        const view = new DataView(out.buffer);
        view.setUint32(0, body.length);
        for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
        out.set(body, 8);
        let c = 0xffffffff;
        for (let i = 4; i < 8 + body.length; ++i) c = crcTable[(c ^ out[i]) & 0xff] ^ (c >>> 8);
        view.setUint32(8 + body.length, (c ^ 0xffffffff) >>> 0);
        return out;
    };
    const header = new Uint8Array(13);
    new DataView(header.buffer).setUint32(0, width);
    new DataView(header.buffer).setUint32(4, height);
    header[8] = 8;
    header[9] = 3;
    new Response(new Blob([raw]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer().then(data => {
        const png = new Blob([new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
                              chunk("PLTE", colours), chunk("IDAT", new Uint8Array(data)), chunk("IEND", new Uint8Array(0))],
                             { type: "image/png" });
        const link = document.createElement("a");
        link.href = URL.createObjectURL(png);
        link.download = fileName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    });
});
// clang-format on

constexpr std::array<std::uint8_t, 48> paletteBytes = [] {
    std::array<std::uint8_t, 48> bytes{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // PLTE wants bare red, green, blue triples in index order: colour 15 fills bytes 45 to 47,
        // the last of the 48. A longer palette would not compile, since this runs as a constant
        // expression.
        bytes[3 * i] = palette[i].red;
        bytes[3 * i + 1] = palette[i].green;
        bytes[3 * i + 2] = palette[i].blue;
    }
    return bytes;
}();
}  // namespace

std::string WebPictureDownloads::save(const Raster& raster, const SidePicture* beside,
                                      const std::function<std::string(int attempt)>& nameForAttempt) {
    // Only the first attempt's name is asked for; nothing here looks for a file that already has
    // it.
    const std::string name = nameForAttempt(1);
    const CombinedPicture picture = combinedPicture(raster, beside);
    // `picture` and `name` may go when save returns: the script copies the rows, the colours and
    // the name out of the program's memory before its first asynchronous step. Reading them any
    // later would find freed memory.
    twinDownloadPalettePng(picture.pixels.data(), picture.width, picture.height, paletteBytes.data(), name.c_str());
    // Translators: the page's answer to S in presenter mode, followed by the file's name.
    return std::string(tr("Downloaded ")) + name;
}
