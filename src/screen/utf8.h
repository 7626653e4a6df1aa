#pragma once
#include <string>
#include <string_view>
#include <vector>

// The characters of a UTF-8 text; a malformed sequence counts as one U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);
// The UTF-8 text of one character.
std::string encodeUtf8(char32_t character);
