#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/combined_picture.h"
#include "screen/raster.h"

struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the raster as a 640 x 480, 4-bit palette PNG whose 16 entries are the
// screen's colours in order, so the file's indices are the raster's colours.
// Throws PngError naming the file and the problem.
void writePng(const Raster& raster, const std::string& path);
// The same for the raster's top-left `width` x `height` pixels.
void writePng(const Raster& raster, const std::string& path, int width, int height);
// The same for a picture of any size, as the raster with a picture beside it.
void writePng(const CombinedPicture& picture, const std::string& path);

// The same for any picture of colour indices, `width` x `height`, its rows `rowStride` apart.
void writeIndexedPng(const std::uint8_t* pixels, int width, int height, int rowStride, const std::string& path);

// Reads a 640 x 480 palette PNG back into colour indices, matching each
// palette entry to the screen colour of the same RGB. Throws PngError when the
// file cannot be read, has another size or type, or uses a colour the screen lacks.
Raster readPng(const std::string& path);
// The same for a `width` x `height` picture, its rows one after another.
std::vector<std::uint8_t> readIndexedPng(const std::string& path, int width, int height);
