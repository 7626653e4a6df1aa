#include "screen/text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "screen/font.h"
#include "screen/graphics.h"
#include "screen/number_template.h"
#include "screen/program_end.h"
#include "screen/screen.h"

namespace {
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
constexpr int lastScrollingRow = 29;

// For each glyph row, its eight pixels as bytes of 0xFF (glyph) or 0 (background), leftmost first.
constexpr std::array<std::array<std::uint8_t, cellWidth>, 256> rowMasks = [] {
    std::array<std::array<std::uint8_t, cellWidth>, 256> masks{};
    for (std::size_t bits = 0; bits < masks.size(); ++bits)
        for (std::size_t c = 0; c < cellWidth; ++c) masks[bits][c] = (bits & (0x80u >> c)) ? 0xFF : 0;
    return masks;
}();

void paintCell(Raster& raster, int row, int column, char character, int colour) {
    const int x = (column - 1) * cellWidth;
    const int y = (row - 1) * cellHeight;
    const unsigned code = static_cast<unsigned char>(character);
    // Only 32..126 are ever printed; anything else shows as a blank cell.
    const bool printable = code >= 32 && code <= 126;
    // Eight pixels at a time: the row's mask with every byte cut down to the colour.
    const std::uint64_t colourBytes = 0x0101010101010101u * static_cast<std::uint8_t>(colour);
    std::uint8_t* cell = raster.mutableRect(x, y, cellWidth, cellHeight);
    for (int r = 0; r < cellHeight; ++r, cell += Raster::width) {
        const std::uint8_t bits = printable ? fontGlyphs[code - 32][static_cast<std::size_t>(r)] : 0;
        std::uint64_t pixels = 0;
        std::memcpy(&pixels, rowMasks[bits].data(), cellWidth);
        pixels &= colourBytes;
        std::memcpy(cell, &pixels, cellWidth);
    }
}
}  // namespace

void clearScreen(Screen& screen) {
    screen.raster.fill(0);
    screen.text.row = 1;
    screen.text.column = 1;
    resetGraphicsPosition(screen);
}

void setTextCursor(Screen& screen, int row, int column) {
    if (row < 1 || row > 30 || column < 1 || column > 80) illegalFunctionCall();
    screen.text.row = row;
    screen.text.column = column;
}

void setTextColour(Screen& screen, int colour) {
    if (colour < 0 || colour > 15) illegalFunctionCall();
    screen.text.colour = colour;
}

void lineBreak(Screen& screen) {
    TextState& text = screen.text;
    text.column = 1;
    if (text.row < lastScrollingRow) {
        ++text.row;
        return;
    }
    // Rows 2..29 move up one row, graphics included; row 29 is blanked, row 30 stays.
    screen.raster.moveRows(0, cellHeight, (lastScrollingRow - 1) * cellHeight);
    screen.raster.fillRect(0, (lastScrollingRow - 1) * cellHeight, Raster::width, cellHeight, 0);
    text.row = lastScrollingRow;
    ++text.scrollCount;
}

void printCharacter(Screen& screen, char character) {
    if (screen.text.column > 80) lineBreak(screen);
    paintCell(screen.raster, screen.text.row, screen.text.column, character, screen.text.colour);
    ++screen.text.column;
}

namespace {
void printText(Screen& screen, std::string_view text) {
    for (char c : text) printCharacter(screen, c);
}
}  // namespace

void printLine(Screen& screen, std::string_view text) {
    const int column = screen.text.column;
    if (column > 1 && static_cast<int>(text.size()) > 81 - column) lineBreak(screen);
    printText(screen, text);
    lineBreak(screen);
}

void printWithTemplate(Screen& screen, std::string_view numericTemplate, float value) {
    NumericTemplate parts;
    if (!parseTemplate(numericTemplate, parts)) illegalFunctionCall();
    printText(screen, parts.before);
    printText(screen, formatField(value, parts.integerPlaces, parts.decimalPlaces));
    printText(screen, parts.after);
    lineBreak(screen);
}

void printPrompt(Screen& screen, std::string_view text) { printText(screen, text); }
