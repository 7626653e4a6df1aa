#pragma once
#include <array>
#include <cstdint>

// 8x16 glyphs of the printable characters 32..126, index character - 32.
// Row 0 is the top; bit 7 of a row is the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 16>, 95> fontGlyphs;
