/*
 * Finds a glyph by direct index for codes 32 to 126 and otherwise by binary search, which needs
 * wideGlyphs sorted by code.
 */
#include "screen/font.h"

#include <algorithm>

const GlyphRows* glyphFor(char32_t character) {
    if (character >= 32 && character <= 126) return &fontGlyphs[character - 32];
    const auto found = std::lower_bound(wideGlyphs.begin(), wideGlyphs.end(), character,
                                        [](const WideGlyph& g, char32_t c) { return g.code < c; });
    return found != wideGlyphs.end() && found->code == character ? &found->rows : nullptr;
}
