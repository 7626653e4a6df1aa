#include "screen/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "screen/font.h"
#include "screen/graphics.h"
#include "screen/number_template.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/translation.h"
#include "screen/utf8.h"

namespace {
constexpr int cellWidth = Raster::cellWidth;
constexpr int cellHeight = Raster::cellHeight;
constexpr int lastScrollingRow = 29;

// For each glyph row, its eight pixels as bytes of 0xFF (glyph) or 0 (background), leftmost first.
constexpr std::array<std::array<std::uint8_t, cellWidth>, 256> rowMasks = [] {
    std::array<std::array<std::uint8_t, cellWidth>, 256> masks{};
    for (std::size_t bits = 0; bits < masks.size(); ++bits)
        for (std::size_t c = 0; c < cellWidth; ++c) masks[bits][c] = (bits & (0x80u >> c)) ? 0xFF : 0;
    return masks;
}();

// What a cell shows once painted: the character in the colour; none for a
// code point too large to share the key with the colour.
std::optional<std::uint32_t> cellKey(char32_t character, int colour) {
    if (character > 0xFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(character) | static_cast<std::uint32_t>(colour) << 24;
}

// A character the font lacks shows as a blank cell. A cell that still shows
// the same character in the same colour is left as it is.
void paintCell(Raster& raster, int row, int column, char32_t character, int colour) {
    const std::optional<std::uint32_t> key = cellKey(character, colour);
    if (key && raster.cellStillShows(row - 1, column - 1, *key)) return;
    const int x = (column - 1) * cellWidth;
    const int y = (row - 1) * cellHeight;
    const GlyphRows* glyph = glyphFor(character);
    // Eight pixels at a time: the row's mask with every byte cut down to the colour.
    const std::uint64_t colourBytes = 0x0101010101010101u * static_cast<std::uint8_t>(colour);
    for (int r = 0; r < cellHeight; ++r) {
        const std::uint8_t bits = glyph ? (*glyph)[static_cast<std::size_t>(r)] : 0;
        std::uint64_t pixels = 0;
        std::memcpy(&pixels, rowMasks[bits].data(), cellWidth);
        pixels &= colourBytes;
        std::uint8_t eight[cellWidth];
        std::memcpy(eight, &pixels, cellWidth);
        raster.writeRun(x, y + r, eight, cellWidth);
    }
    if (key) raster.cellNowShows(row - 1, column - 1, *key);
}
}  // namespace

void clearScreen(Screen& screen) {
    screen.raster.fill(0);
    ++screen.text.clearCount;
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

namespace {
void printCodePoint(Screen& screen, char32_t character) {
    if (screen.text.column > 80) lineBreak(screen);
    paintCell(screen.raster, screen.text.row, screen.text.column, character, screen.text.colour);
    ++screen.text.column;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void printText(Screen& screen, std::string_view text) {
    // Every frame prints its read-outs: English ones need no decoding.
    if (isAscii(text)) {
        for (const char c : text) printCodePoint(screen, static_cast<unsigned char>(c));
        return;
    }
    for (const char32_t c : decodeUtf8(text)) printCodePoint(screen, c);
}

// Tells a watcher of the screen's texts (the layout check) where one begins.
void announceText(Screen& screen, std::string_view text) {
    if (screen.onTextPrinted) screen.onTextPrinted(PrintedText{screen.text.row, screen.text.column, text});
}
}  // namespace

void printCharacter(Screen& screen, char character) {
    // A byte on its own is a character only in ASCII.
    const auto byte = static_cast<unsigned char>(character);
    printCodePoint(screen, byte < 0x80 ? char32_t{byte} : char32_t{0});
}

int textCells(std::string_view text) {
    return static_cast<int>(isAscii(text) ? text.size() : decodeUtf8(text).size());
}

void printLine(Screen& screen, std::string_view text) {
    announceText(screen, text);
    const int column = screen.text.column;
    if (column > 1 && textCells(text) > 81 - column) lineBreak(screen);
    printText(screen, text);
    lineBreak(screen);
}

void printWithTemplate(Screen& screen, std::string_view numericTemplate, float value) {
    NumericTemplate parts;
    if (!parseTemplate(numericTemplate, parts)) illegalFunctionCall();
    std::string field = formatField(value, parts.integerPlaces, parts.decimalPlaces);
    if (decimalSeparator() != '.') std::replace(field.begin(), field.end(), '.', decimalSeparator());
    const std::string shown = std::string(parts.before) + field + std::string(parts.after);
    announceText(screen, shown);
    printText(screen, shown);
    lineBreak(screen);
}

void printPrompt(Screen& screen, std::string_view text) {
    announceText(screen, text);
    printText(screen, text);
}
