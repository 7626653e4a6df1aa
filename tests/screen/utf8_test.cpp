/*
 * Checks the UTF-8 decoder against fixed byte sequences, and the encoder by decoding its output
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/utf8.h"

TEST(Utf8, DecodesEachCharacterAndMarksMalformedSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> characters;
    };
    // C0 can lead no sequence, so C0 AF gives two marks, while ED A0 80 (the surrogate D800) and
    // F4 90 80 80 (110000, above the limit 10FFFF) give one each.
    const Case cases[] = {
        {"", {}},
        {"a.", {'a', '.'}},
        {"\xc3\xa9\xc3\x9f", {0xE9, 0xDF}},
        {"\xe2\x82\xac", {0x20AC}},
        {"\xe6\x97\xa5", {0x65E5}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xc3", {0xFFFD}},
        {"\xc3" "a", {0xFFFD, 'a'}},
        {"\xff", {0xFFFD}},
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},
        {"\xed\xa0\x80", {0xFFFD}},
        {"\xf4\x90\x80\x80", {0xFFFD}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.characters, decodeUtf8(c.text)) << c.text;
}

TEST(Utf8, EncodingRoundTripsEveryLengthOfSequence) {
    // The values sit on both sides of each change of length, from one byte to four.
    for (char32_t c : {char32_t{'a'}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                       char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}})
        EXPECT_EQ(std::vector<char32_t>{c}, decodeUtf8(encodeUtf8(c))) << static_cast<unsigned>(c);
    EXPECT_EQ("\xef\xbf\xbd", encodeUtf8(0xD800));
}
