/*
 * Checks that pictures stored as palette PNG files come back index for index, and that missing,
 * foreign, wrongly sized or unwritable files end in a PngError. Where a test needs control over
 * the stored palette or size, it builds the file with libpng itself, and the header test reads
 * with libpng too, so a mistake shared by writePng and readPng can't cancel itself out. The file
 * names differ from test to test within one output directory, so the tests may run in any order.
 */
#include "display/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/palette.h"

namespace {
std::string outputPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TWIN_TEST_OUTPUT_DIR) / "png";
    // Succeeds without complaint when the directory is already there, so each call may repeat it.
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Every colour at both nibble positions of a byte, in every row.
Raster allColours() {
    Raster raster;
    // The term x / 16 shifts the colours by one after every 16 pixels: in row 0, x = 0 holds
    // colour 0 but x = 16 holds colour 1, so odd colours reach even columns too. The 3 * y makes
    // neighbouring rows differ, so swapped or repeated rows would show.
    for (int y = 0; y < Raster::height; ++y)
        for (int x = 0; x < Raster::width; ++x) raster.set(x, y, static_cast<std::uint8_t>((x + 3 * y + x / 16) % 16));
    return raster;
}

// Writes a palette PNG of the given indices and palette with libpng's own simple interface.
void writeIndexedPng(const std::string& path, const std::vector<png_byte>& indices,
                     const std::vector<png_byte>& rgbPalette) {
    // libpng's simple interface expects the fields not set below to be zero, the opaque pointer
    // above all.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = Raster::width;
    image.height = Raster::height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // Three bytes make one palette entry, so 51 bytes give 17 entries.
    image.colormap_entries = static_cast<png_uint_32>(rgbPalette.size() / 3);
    // A row stride of 0 means tightly packed rows. A failed ASSERT leaves only this helper, which
    // must return void for that; the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, rgbPalette.data()))
        << image.message;
}
}  // namespace

TEST(PngImage, WrittenRasterReadsBackWithTheSameColourIndices) {
    const Raster original = allColours();
    const std::string path = outputPath("round_trip.png");
    writePng(original, path);
    const Raster read = readPng(path);
    EXPECT_TRUE(read == original);
}

// The diagram's pictures and the picture beside the diagram are other sizes; an odd width ends on half a byte.
TEST(PngImage, PictureOfAnySizeReadsBackAtThatSizeOnly) {
    constexpr int width = 321, height = 7;
    std::vector<std::uint8_t> original(width * height);
    // Adding i / width starts each row one colour later, so a reader that loses its place at the
    // odd row end gives other indices.
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>((i + i / width) % 16);
    const std::string path = outputPath("any_size.png");
    // The argument list with the path last picks a different overload from the helper above, whose
    // path comes first.
    writeIndexedPng(original.data(), width, height, width, path);
    EXPECT_EQ(original, readIndexedPng(path, width, height));
    EXPECT_THROW(readIndexedPng(path, width - 1, height), PngError);
    // readPng takes no size and accepts only the raster's own, which 321 x 7 is not.
    EXPECT_THROW(readPng(path), PngError);
}

TEST(PngImage, FileIsFourBitPaletteWithTheScreenColoursInOrder) {
    const std::string path = outputPath("header.png");
    writePng(allColours(), path);

    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    EXPECT_EQ(png_get_image_width(png, info), 640u);
    EXPECT_EQ(png_get_image_height(png, info), 480u);
    EXPECT_EQ(png_get_bit_depth(png, info), 4);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
    // libpng hands out a pointer to the palette it owns, so the entries must be compared before
    // the read struct is destroyed.
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Stops the test here on a shorter palette, since the loop reads 16 entries.
    ASSERT_EQ(count, 16);
    for (int i = 0; i < 16; ++i) {
        const Rgb& expected = palette[static_cast<std::size_t>(i)];
        EXPECT_EQ(colours[i].red, expected.red) << "entry " << i;
        EXPECT_EQ(colours[i].green, expected.green) << "entry " << i;
        EXPECT_EQ(colours[i].blue, expected.blue) << "entry " << i;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
}

TEST(PngImage, PaletteInAnotherOrderIsMatchedByColour) {
    std::vector<png_byte> reversed;
    for (int i = 15; i >= 0; --i) {
        const Rgb& c = palette[static_cast<std::size_t>(i)];
        reversed.insert(reversed.end(), {c.red, c.green, c.blue});
    }
    const Raster expected = allColours();
    std::vector<png_byte> indices(expected.pixels().begin(), expected.pixels().end());
    // Index 2 becomes 13, and entry 13 of the reversed palette holds the screen's colour 2. The
    // picture looks the same, so readPng must return the screen's indices, not the file's.
    for (png_byte& index : indices) index = static_cast<png_byte>(15 - index);
    const std::string path = outputPath("reversed_palette.png");
    writeIndexedPng(path, indices, reversed);

    EXPECT_TRUE(readPng(path) == expected);
}

TEST(PngImage, ColourMissingFromTheScreenIsAnError) {
    std::vector<png_byte> colours;
    for (const Rgb& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
    // This becomes entry 16, just past the 16 screen colours.
    colours.insert(colours.end(), {1, 2, 3});
    std::vector<png_byte> indices(Raster::width * Raster::height, 0);
    // Only the pixel in column 7 of row 5 uses the foreign entry; the error must name it with the
    // column first.
    indices[5 * Raster::width + 7] = 16;
    const std::string path = outputPath("foreign_colour.png");
    writeIndexedPng(path, indices, colours);

    try {
        readPng(path);
        FAIL() << "no error for a colour the screen lacks";
    } catch (const PngError& error) {
        EXPECT_NE(std::string(error.what()).find("(7, 5)"), std::string::npos) << error.what();
    }
}

TEST(PngImage, FileThatIsNotPngGivesAnErrorNamingIt) {
    const std::string path = outputPath("not_a_png.png");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // readPng opens the file.
    std::ofstream(path) << "plain text, not a picture\n";
    try {
        readPng(path);
        FAIL() << "no error for a text file";
    } catch (const PngError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

TEST(PngImage, PictureOfAnotherSizeIsAnError) {
    const std::string path = outputPath("small.png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 4;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 1;
    // All 16 pixels use the single palette entry, so the file is a valid PNG and only its size is
    // wrong.
    const std::array<png_byte, 16> indices{};
    const std::array<png_byte, 3> black{};
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, black.data()));
    EXPECT_THROW(readPng(path), PngError);
}

TEST(PngImage, UnwritablePathIsAnError) {
    // outputPath creates the directory above the name but not the name itself, so the file's
    // parent directory doesn't exist.
    EXPECT_THROW(writePng(Raster{}, outputPath("no-such-dir") + "/x.png"), PngError);
}

TEST(PngImage, MissingFileIsAnError) { EXPECT_THROW(readPng(outputPath("does-not-exist.png")), PngError); }
