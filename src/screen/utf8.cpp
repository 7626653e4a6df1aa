/*
 * Converts between UTF-8 bytes and code points. Decoding takes a length from the lead byte,
 * gathers continuation bytes while they last, then checks the result, so malformed input yields
 * U+FFFD instead of an error. Encoding puts the same replacement in for surrogates and values past
 * 0x10FFFF.
 */
#include "screen/utf8.h"

namespace {
constexpr char32_t replacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts, and the payload bits it carries; 0 for a byte that starts none.
int sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms, so they count as no lead byte.
    if (lead >= 0xC2 && lead < 0xE0) {
        bits = lead & 0x1Fu;
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        bits = lead & 0x0Fu;
        return 3;
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        bits = lead & 0x07u;
        return 4;
    }
    return 0;
}

bool isScalarValue(char32_t c, int length) {
    // Indexed by sequence length. A value below its entry is overlong: E0 80 80 gives 0, under
    // 0x800.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= smallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}
}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> characters;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t c = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[at]), c);
        int taken = 1;
        // Stops at the first byte that does not continue the sequence and leaves it for the next
        // round: E2 82 41 gives one U+FFFD for two bytes, then 41 as "A".
        while (length > 0 && taken < length && at + static_cast<std::size_t>(taken) < text.size() &&
               isContinuation(static_cast<unsigned char>(text[at + static_cast<std::size_t>(taken)]))) {
            // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
            c = (c << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(taken)]) & 0x3Fu);
            ++taken;
        }
        characters.push_back(length > 0 && taken == length && isScalarValue(c, length) ? c : replacement);
        at += static_cast<std::size_t>(taken);
    }
    return characters;
}

std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
