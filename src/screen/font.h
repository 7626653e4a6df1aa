#pragma once
#include <array>
#include <cstdint>
#include <span>

// The 16 rows of 8 pixels of one glyph. Row 0 is the top; bit 7 of a row is the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, 16>;

// 8x16 glyphs of the printable characters 32..126, index character - 32.
extern const std::array<GlyphRows, 95> fontGlyphs;

// A glyph beyond ASCII that a catalogue's translation uses.
struct WideGlyph {
    char32_t code;
    GlyphRows rows;
};
// Those glyphs, sorted by code.
extern const std::span<const WideGlyph> wideGlyphs;

// The glyph of a character, or nullptr where the compiled font has none (control characters included).
const GlyphRows* glyphFor(char32_t character);
