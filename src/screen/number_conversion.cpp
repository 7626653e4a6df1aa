/*
 * Checks a typed line in a single pass from left to right and rebuilds its number as text for
 * std::from_chars, which does the actual conversion. Along the way it tracks the decimal order of
 * the value, because an out-of-range error from std::from_chars does not say whether the number
 * was too large or too small. Any character that does not fit the expected sequence ends in a
 * redo.
 */
#include "screen/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "screen/numeric_checks.h"

namespace {
// Far beyond any exponent a float can use, small enough to add to a line's digit count.
constexpr long long exponentLimit = 1'000'000;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
}  // namespace

Conversion convertLine(std::string_view line) {
    constexpr Conversion redo{Conversion::Result::Redo, 0};
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < line.size() && isBlank(line[at])) ++at;
    };
    // Tests the bound first, so it may be called at the end of the line.
    const auto nextIs = [&](auto test) { return at < line.size() && test(line[at]); };

    skipBlanks();
    if (at == line.size()) return {Conversion::Result::Number, 0};

    // The number is rebuilt in the form std::from_chars reads: no plus sign, "e" for the exponent.
    std::string number;
    const bool negative = line[at] == '-';
    if (negative || line[at] == '+') ++at;
    if (negative) number += '-';

    // The decimal order of the leading digit, to tell overflow from underflow.
    long long order = 0;
    bool nonZeroSeen = false;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone is a redo.
    std::size_t mantissaDigits = 0;
    while (nextIs(isDigit)) {
        if (line[at] != '0') nonZeroSeen = true;
        // Leading zeros do not count: "0123" has order 3.
        if (nonZeroSeen) ++order;
        number += line[at++];
        ++mantissaDigits;
    }
    if (nextIs([](char c) { return c == '.'; })) {
        number += line[at++];
        while (nextIs(isDigit)) {
            if (line[at] != '0') nonZeroSeen = true;
            // Each zero between the point and the first non-zero digit lowers the order: ".005"
            // has order -2.
            if (!nonZeroSeen) --order;
            number += line[at++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return redo;

    if (nextIs(isExponentMark)) {
        ++at;
        number += 'e';
        const bool exponentNegative = nextIs([](char c) { return c == '-'; });
        if (exponentNegative || nextIs([](char c) { return c == '+'; })) number += line[at++];
        long long exponent = 0;
        std::size_t exponentDigits = 0;
        while (nextIs(isDigit)) {
            // The cap keeps a long run of exponent digits from overflowing the sum; the text
            // passed on keeps them all.
            exponent = std::min(exponent * 10 + (line[at] - '0'), exponentLimit);
            number += line[at++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return redo;
        order += exponentNegative ? -exponent : exponent;
    }

    skipBlanks();
    if (at != line.size()) return redo;

    float value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // "1E39" has order 1 + 39 = 40 and overflows; "-1E-50" has order 1 - 50 = -49 and becomes
        // negative zero.
        if (order > 0) return {Conversion::Result::Overflow, 0};
        return {Conversion::Result::Number, negative ? -0.0f : 0.0f};
    }
    if (error != std::errc{} || end != number.data() + number.size()) return redo;
    return {Conversion::Result::Number, value};
}
