#pragma once
// Emscripten 3.1.6 ships libc++ 13, which lacks the floating-point conversions
// of <charconv> and std::bit_cast. The web build includes this header in every
// source so the shared code compiles unchanged; the stand-ins keep the standard
// functions' results, with musl's correctly rounded strtof and exact printf.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    const char* pattern = format == chars_format::scientific ? "%.*e" : format == chars_format::fixed ? "%.*f" : "%.*g";
    const int length = std::snprintf(first, static_cast<size_t>(last - first), pattern, precision, value);
    if (length < 0 || length >= last - first) return {last, errc::value_too_large};
    return {first + length, errc{}};
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
namespace std {
// Decimal only (what chars_format::general reads); on a range error the value is
// left alone, as overflow and underflow to zero are reported by std::from_chars.
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    const auto isNumberCharacter = [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    };
    if (first == last || !((*first >= '0' && *first <= '9') || *first == '.' || *first == '-'))
        return {first, errc::invalid_argument};
    const char* end = first;
    while (end != last && isNumberCharacter(*end)) ++end;
    const string text(first, end);
    char* parsedEnd = nullptr;
    const float parsed = std::strtof(text.c_str(), &parsedEnd);
    const auto used = parsedEnd - text.c_str();
    if (used == 0) return {first, errc::invalid_argument};
    bool nonZeroDigit = false;
    for (const char* c = first; c != first + used && *c != 'e' && *c != 'E'; ++c)
        nonZeroDigit = nonZeroDigit || (*c >= '1' && *c <= '9');
    if (std::isinf(parsed) || (parsed == 0 && nonZeroDigit)) return {first + used, errc::result_out_of_range};
    value = parsed;
    return {first + used, errc{}};
}
}  // namespace std
#endif
