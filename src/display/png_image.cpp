/*
 * Converts pictures of colour indices to 4-bit palette PNGs and back through libpng. The public
 * writers hand a row lookup to writeIndices, which packs the pixels and lets encode write them;
 * readIndexedPng has decode fill its buffers, then translates the PNG's own indices by RGB into
 * the screen's. The callers of encode and decode own the buffers, the file and the error text.
 * Those two report failure by returning false, and their callers turn the text into a PngError
 * with the path in front.
 */
#include "display/png_image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screen/palette.h"

// libpng reports errors by longjmp; the functions that call setjmp keep no
// C++ objects of their own, so no destructor is ever skipped.
namespace {
// Stands in the caller of encode or decode, so the message outlasts the jump and the libpng
// structures. Longer messages are cut to 199 characters.
struct ErrorText {
    char text[200] = "";
};

// libpng requires that its error handler never returns. The jump lands at the setjmp of encode or
// decode with the value 1, which takes the clean-up branch there.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

// Given to libpng because without a handler it prints warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

// Closes the stream on each way out, a throw included. Writers call close() themselves, since the
// destructor drops the result of fclose.
class File {
public:
    File(const std::string& path, const char* mode) : path_(path), file_(std::fopen(path.c_str(), mode)) {
        if (!file_) throw PngError(path + ": " + std::strerror(errno));
    }
    ~File() {
        if (file_) std::fclose(file_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::FILE* get() const { return file_; }
    void close() {
        std::FILE* file = file_;
        // Cleared before fclose, as the stream is gone even when that fails: the destructor must
        // not close it again after the throw.
        file_ = nullptr;
        if (std::fclose(file) != 0) throw PngError(path_ + ": " + std::strerror(errno));
    }

private:
    std::string path_;
    std::FILE* file_;
};

bool encode(std::FILE* file, int width, int height, png_bytep* rows, const png_color* colours, ErrorText& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Also right when png itself could not be made: libpng ignores a null structure.
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    // Must precede the libpng calls below, any of which may jump back here. png and info are not
    // changed after it, so their values still hold in the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Depth 4 means two pixels to a byte, the left one in the high bits, just as writeIndices
    // packs them.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, static_cast<int>(palette.size()));
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Keeps what has a destructor outside decode. The rows point into indices, one byte per pixel, so
// a copy of this object would still point into the first one's pixels.
struct Decoded {
    Decoded(int w, int h)
        : width(w), height(h), indices(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)),
          rows(static_cast<std::size_t>(h)) {
        for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = &indices[y * static_cast<std::size_t>(w)];
    }
    int width, height;
    std::vector<png_byte> indices;
    std::vector<png_bytep> rows;
    png_colorp colours = nullptr;
    std::array<png_color, 256> colourCopy{};
    int colourCount = 0;
};

bool decode(std::FILE* file, Decoded& out, ErrorText& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Checked before any pixel is read, because the row buffers are sized for the expected picture
    // and a larger one would run past them.
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(out.width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(out.height) ||
        png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        std::snprintf(error.text, sizeof error.text, "not a %d x %d palette image", out.width, out.height);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Spreads pixels of fewer than 8 bits to a byte each, values unchanged: a 4-bit row of 640
    // pixels arrives as 640 bytes, not 320.
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_read_image(png, out.rows.data());
    png_read_end(png, nullptr);
    // The palette pointer leads into memory that png_destroy_read_struct frees, hence the copy
    // before it. With no palette the count is 0, and readIndexedPng then rejects the first pixel.
    if (png_get_PLTE(png, info, &out.colours, &out.colourCount) != PNG_INFO_PLTE) out.colourCount = 0;
    for (int i = 0; i < out.colourCount && i < 256; ++i) out.colourCopy[static_cast<std::size_t>(i)] = out.colours[i];
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
}  // namespace

namespace {
template <typename RowOf>
void writeIndices(RowOf rowOf, const std::string& path, int width, int height) {
    // Rounded up for an odd width: 5 pixels take 3 bytes.
    const int bytesPerRow = (width + 1) / 2;
    std::vector<png_byte> packed(static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = &packed[static_cast<std::size_t>(y * bytesPerRow)];
        rows[static_cast<std::size_t>(y)] = row;
        const std::uint8_t* colours = rowOf(y);
        for (int x = 0; x < width; x += 2) {
            // An odd width leaves the last low half 0. Otherwise colours 3 and 10 give 0x3A.
            const int right = x + 1 < width ? colours[x + 1] & 15 : 0;
            row[x / 2] = static_cast<png_byte>((colours[x] & 15) << 4 | right);
        }
    }
    std::array<png_color, palette.size()> colours{};
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};

    File file(path, "wb");
    ErrorText error;
    if (!encode(file.get(), width, height, rows.data(), colours.data(), error)) throw PngError(path + ": " + error.text);
    // Closed here so that a failure to flush the last bytes reaches the caller.
    file.close();
}
}  // namespace

void writePng(const Raster& raster, const std::string& path) { writePng(raster, path, Raster::width, Raster::height); }

void writePng(const Raster& raster, const std::string& path, int width, int height) {
    if (width < 1 || width > Raster::width || height < 1 || height > Raster::height)
        throw PngError(path + ": no " + std::to_string(width) + " x " + std::to_string(height) + " part of the screen");
    writeIndices([&](int y) { return raster.row(y); }, path, width, height);
}

void writePng(const CombinedPicture& picture, const std::string& path) {
    writeIndices([&](int y) { return picture.row(y); }, path, picture.width, picture.height);
}

void writeIndexedPng(const std::uint8_t* pixels, int width, int height, int rowStride, const std::string& path) {
    // The stride may exceed the width; the cast keeps the offset of a far row from overflowing
    // int.
    writeIndices([&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * rowStride; }, path, width, height);
}

std::vector<std::uint8_t> readIndexedPng(const std::string& path, int width, int height) {
    File file(path, "rb");
    Decoded decoded(width, height);
    ErrorText error;
    if (!decode(file.get(), decoded, error)) throw PngError(path + ": " + error.text);

    // -1 marks entries without a screen colour, which matter only if a pixel uses them. With 256
    // slots any byte is a valid index.
    std::array<int, 256> screenColour;
    screenColour.fill(-1);
    for (int i = 0; i < decoded.colourCount; ++i) {
        const png_color& c = decoded.colourCopy[static_cast<std::size_t>(i)];
        for (std::size_t s = 0; s < palette.size(); ++s)
            if (palette[s].red == c.red && palette[s].green == c.green && palette[s].blue == c.blue)
                screenColour[static_cast<std::size_t>(i)] = static_cast<int>(s);
    }
    std::vector<std::uint8_t> pixels(decoded.indices.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int colour = screenColour[decoded.indices[i]];
        if (colour < 0) {
            const std::size_t w = static_cast<std::size_t>(width);
            // With a width of 640, i = 1283 is reported as pixel (3, 2).
            throw PngError(path + ": pixel (" + std::to_string(i % w) + ", " + std::to_string(i / w) +
                           ") has a colour the screen does not have");
        }
        pixels[i] = static_cast<std::uint8_t>(colour);
    }
    return pixels;
}

Raster readPng(const std::string& path) {
    const std::vector<std::uint8_t> pixels = readIndexedPng(path, Raster::width, Raster::height);
    Raster raster;
    for (int y = 0; y < Raster::height; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(y) * Raster::width], Raster::width, raster.mutableRow(y));
    return raster;
}
