#include "screen/number_template.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr int significantDigitCount = 16;
// Widest overflow that is still shown with all its integer digits.
constexpr int widestPlainOverflow = 4;

// A non-negative value as 0.digits × 10^pointPosition; no digits for zero.
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;
};

// Adds one unit at the last digit of a digit string; returns true when the
// carry runs out of the front (the string is then all zeros).
bool incrementDigits(std::string& digits) {
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// The exact decimal expansion of a finite non-negative float, rounded half up at
// the 16th significant digit, trailing zeros dropped.
DecimalDigits significantDigits(float magnitude) {
    DecimalDigits result;
    if (magnitude == 0) return result;
    // 120 significant digits hold every float exactly (the longest needs 112).
    char buffer[160];
    const auto converted =
        std::to_chars(buffer, buffer + sizeof buffer, double{magnitude}, std::chars_format::scientific, 119);
    const std::string_view text(buffer, static_cast<std::size_t>(converted.ptr - buffer));
    const auto exponentMark = text.find('e');
    std::string exact;
    exact += text[0];
    exact += text.substr(2, exponentMark - 2);
    int exponent = 0;
    const auto exponentText = text.substr(exponentMark + 1);
    const char* exponentStart = exponentText.data() + (exponentText[0] == '+' ? 1 : 0);
    std::from_chars(exponentStart, exponentText.data() + exponentText.size(), exponent);

    result.pointPosition = exponent + 1;
    result.digits = exact.substr(0, significantDigitCount);
    if (exact[significantDigitCount] >= '5' && incrementDigits(result.digits)) {
        result.digits.insert(0, 1, '1');
        result.digits.pop_back();
        ++result.pointPosition;
    }
    const auto lastNonZero = result.digits.find_last_not_of('0');
    result.digits.erase(lastNonZero + 1);
    return result;
}

// The digit at a place relative to the digit string, zero outside it.
char digitAt(const DecimalDigits& value, long long index) {
    if (index < 0 || index >= static_cast<long long>(value.digits.size())) return '0';
    return value.digits[static_cast<std::size_t>(index)];
}

struct FixedDigits {
    std::string integerDigits;  // no leading zeros: empty below 1
    std::string decimals;       // exactly the requested count
};

// Cuts the digit string after the given decimal place, rounding half up on it.
FixedDigits roundToDecimals(const DecimalDigits& value, int decimalPlaces) {
    const int integerLength = std::max(value.pointPosition, 0);
    const long long firstIndex = value.pointPosition - integerLength;
    const long long keptCount = static_cast<long long>(integerLength) + decimalPlaces;
    std::string kept;
    kept.reserve(static_cast<std::size_t>(keptCount) + 1);
    for (long long place = 0; place < keptCount; ++place) kept += digitAt(value, firstIndex + place);
    if (digitAt(value, firstIndex + keptCount) >= '5' && incrementDigits(kept)) kept.insert(0, 1, '1');

    const auto decimalsStart = kept.size() - static_cast<std::size_t>(decimalPlaces);
    FixedDigits result;
    result.decimals = kept.substr(decimalsStart);
    const auto firstNonZero = kept.find_first_not_of('0');
    if (firstNonZero < decimalsStart) result.integerDigits = kept.substr(firstNonZero, decimalsStart - firstNonZero);
    return result;
}

// One digit, the point, decimalPlaces digits and a signed exponent of at least two digits.
std::string exponentialForm(const DecimalDigits& value, int decimalPlaces) {
    std::string mantissa;
    for (long long place = 0; place <= decimalPlaces; ++place) mantissa += digitAt(value, place);
    int exponent = value.pointPosition - 1;
    if (digitAt(value, static_cast<long long>(decimalPlaces) + 1) >= '5' && incrementDigits(mantissa)) {
        mantissa.insert(0, 1, '1');
        mantissa.pop_back();
        ++exponent;
    }
    std::string text = mantissa.substr(0, 1) + "." + mantissa.substr(1) + "E";
    text += exponent < 0 ? '-' : '+';
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    if (exponentDigits.size() < 2) text += '0';
    return text + exponentDigits;
}
}  // namespace

bool parseTemplate(std::string_view text, NumericTemplate& result) {
    // The field starts at its first "#", or at a point directly followed by "#".
    std::size_t start = 0;
    for (;; ++start) {
        if (start >= text.size()) return false;
        if (text[start] == '#') break;
        if (text[start] == '.' && start + 1 < text.size() && text[start + 1] == '#') break;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] == '#') ++end;
    const std::size_t point = end;
    // Every number is printed with its point, so a field without one is not a field.
    if (point >= text.size() || text[point] != '.') return false;
    end = point + 1;
    while (end < text.size() && text[end] == '#') ++end;

    result.before = text.substr(0, start);
    result.after = text.substr(end);
    result.integerPlaces = static_cast<int>(point - start);
    result.decimalPlaces = static_cast<int>(end - point - 1);
    return true;
}

std::string formatField(float value, int integerPlaces, int decimalPlaces) {
    integerPlaces = std::max(integerPlaces, 0);
    decimalPlaces = std::max(decimalPlaces, 0);
    if (std::isnan(value)) return "%NaN";
    if (std::isinf(value)) return value < 0 ? "%-Inf" : "%Inf";

    // Negative zero compares equal to zero and so takes no sign.
    const bool negative = value < 0;
    const DecimalDigits digits = significantDigits(std::fabs(value));
    const FixedDigits fixed = roundToDecimals(digits, decimalPlaces);
    const int integerLength = static_cast<int>(fixed.integerDigits.size());
    const int placesNeeded = integerLength + (negative ? 1 : 0);
    const std::string sign = negative ? "-" : "";
    const std::string number = fixed.integerDigits + "." + fixed.decimals;

    if (placesNeeded <= integerPlaces) {
        int freePlaces = integerPlaces - placesNeeded;
        const bool leadingZero = integerLength == 0 && freePlaces >= 1;
        if (leadingZero) --freePlaces;
        return std::string(static_cast<std::size_t>(freePlaces), ' ') + sign + (leadingZero ? "0" : "") + number;
    }
    if (placesNeeded - integerPlaces <= widestPlainOverflow) return "%" + sign + number;
    return "%" + sign + exponentialForm(digits, decimalPlaces);
}
