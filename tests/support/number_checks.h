#pragma once
// Independent checks of the number input and the number fields, shared by the
// unit tests and the fuzz target. Each returns what is wrong, or empty text.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen/line_editor.h"
#include "screen/number_conversion.h"

namespace number_checks {

inline std::string describe(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g (bits 0x%08x)", static_cast<double>(value),
                  std::bit_cast<std::uint32_t>(value));
    return text;
}

inline std::string printable(std::string_view text) {
    std::string out = "\"";
    for (const char character : text) {
        const auto c = static_cast<unsigned char>(character);
        if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out + "\"";
}

inline bool allDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The magnitude rounded to `decimals` places, half up, as printf writes it:
// integer digits (none below 1), then the decimals. printf rounds the exact
// binary value, halves to even, so a value exactly halfway is nudged up first.
// A float lies exactly halfway only when 2 * 10^decimals times it is an odd
// integer. With at most 6 decimals any other float is more than 10^-14 of
// itself from a halfway point, so the field's rounding at the 16th significant
// digit cannot move it across one, and printf of the exact value agrees.
struct RoundedMagnitude {
    std::string integerDigits;
    std::string decimals;
};
inline RoundedMagnitude roundedMagnitude(double magnitude, int decimals) {
    const double scaled = magnitude * 2 * std::pow(10.0, decimals);  // exact: at most 24 + 15 significant bits
    const bool halfway = scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
    const double printed = halfway ? std::nextafter(magnitude, INFINITY) : magnitude;
    char text[64];
    std::snprintf(text, sizeof text, "%#.*f", decimals, printed);
    const std::string_view all(text);
    const auto point = all.find('.');
    RoundedMagnitude result;
    result.integerDigits = std::string(all.substr(0, point));
    if (result.integerDigits == "0") result.integerDigits.clear();
    result.decimals = std::string(all.substr(point + 1));
    return result;
}

// What is wrong with `field` as formatField(value, integerPlaces, decimalPlaces).
// Judges fields of up to 6 decimals whose widest plain overflow, integerPlaces
// + 4 digits and the decimals, stays within 15 digits.
inline std::string fieldProblem(float value, int integerPlaces, int decimalPlaces, std::string_view field) {
    const int n = integerPlaces;
    const int d = decimalPlaces;
    const auto wrong = [&](std::string_view why) {
        return std::string(why) + ": " + describe(value) + " in " + std::to_string(n) + "." + std::to_string(d) +
               " gave " + printable(field);
    };
    if (n < 0 || d < 0 || d > 6 || n + 4 + d > 15) return wrong("field too wide to judge");
    if (std::isnan(value)) return field == "%NaN" ? "" : wrong("NaN should give %NaN");
    if (std::isinf(value))
        return field == (value < 0 ? "%-Inf" : "%Inf") ? "" : wrong("infinity should give %Inf or %-Inf");

    const bool negative = value < 0;  // negative zero takes no sign
    const std::string sign = negative ? "-" : "";
    const double magnitude = std::fabs(static_cast<double>(value));
    const int signPlaces = negative ? 1 : 0;

    bool exponential = magnitude >= 1e15;
    std::string expected;
    if (!exponential) {
        const RoundedMagnitude rounded = roundedMagnitude(magnitude, d);
        const int k = static_cast<int>(rounded.integerDigits.size());
        const int w = k + signPlaces;
        const std::string number = rounded.integerDigits + "." + rounded.decimals;
        if (w <= n) {
            const bool leadingZero = k == 0 && n - w >= 1;
            const int spaces = n - w - (leadingZero ? 1 : 0);
            expected = std::string(static_cast<std::size_t>(spaces), ' ') + sign + (leadingZero ? "0" : "") + number;
            if (expected.size() != static_cast<std::size_t>(n + 1 + d)) return wrong("checker: fixed width broken");
        } else if (w <= n + 4) {
            expected = "%" + sign + number;
        } else {
            exponential = true;
        }
    }
    if (!exponential) return field == expected ? "" : wrong("expected " + printable(expected));

    // "%", the sign, one digit 1..9, the point, d decimals, "E", a sign and two or more digits.
    const std::string_view prefix = negative ? "%-" : "%";
    if (field.substr(0, prefix.size()) != prefix)
        return wrong("exponential form should start with " + printable(prefix));
    const std::string_view rest = field.substr(prefix.size());
    const auto mark = rest.find('E');
    if (mark == std::string_view::npos || mark != static_cast<std::size_t>(2 + d))
        return wrong("exponential form should have one digit, the point and the decimals before E");
    const std::string_view mantissa = rest.substr(0, mark);
    if (mantissa[0] < '1' || mantissa[0] > '9' || mantissa[1] != '.' || !allDigits(mantissa.substr(2)))
        return wrong("exponential mantissa malformed");
    const std::string_view exponent = rest.substr(mark + 1);
    if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-') || !allDigits(exponent.substr(1)))
        return wrong("exponent should be a sign and at least two digits");
    const double shownMantissa = std::strtod(std::string(mantissa).c_str(), nullptr);
    const int shownExponent = std::atoi(std::string(exponent).c_str());
    const double shown = shownMantissa * std::pow(10.0, shownExponent);
    const double halfUnit = 0.5 * std::pow(10.0, shownExponent - d);
    if (std::fabs(shown - magnitude) > halfUnit * (1 + 1e-12) + 1e-15 * magnitude)
        return wrong("exponential form is not the value rounded");
    return "";
}

// What is wrong with the conversion of a typed line. Where the line holds only
// characters the conversion may accept, strtof (with E for D) is the reference.
inline std::string conversionProblem(std::string_view line, const Conversion& conversion) {
    using Result = Conversion::Result;
    const auto wrong = [&](std::string_view why) { return std::string(why) + ": line " + printable(line); };
    if (conversion.result != Result::Number && conversion.result != Result::Redo &&
        conversion.result != Result::Overflow)
        return wrong("the conversion gave no known result");
    if (conversion.result == Result::Number && !std::isfinite(conversion.value))
        return wrong("a number must be finite, not " + describe(conversion.value));

    constexpr std::string_view accepted = "0123456789+-.eEdD \t\n";
    for (char c : line)
        if (accepted.find(c) == std::string_view::npos)
            return conversion.result == Result::Redo ? "" : wrong("a character outside numbers must ask for a redo");

    constexpr std::string_view blanks = " \t\n";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        const bool positiveZero = conversion.result == Result::Number && conversion.value == 0 &&
                                  !std::signbit(conversion.value);
        return positiveZero ? "" : wrong("a blank line must give 0");
    }
    std::string trimmed(line.substr(first, line.find_last_not_of(blanks) - first + 1));
    for (char& c : trimmed)
        if (c == 'd' || c == 'D') c = 'e';
    char* end = nullptr;
    errno = 0;
    const float reference = std::strtof(trimmed.c_str(), &end);
    const bool outOfRange = errno == ERANGE;
    if (end != trimmed.c_str() + trimmed.size())
        return conversion.result == Result::Redo ? "" : wrong("strtof does not read it all, so it must ask for a redo");
    if (outOfRange && std::isinf(reference))
        return conversion.result == Result::Overflow ? "" : wrong("beyond single precision must be an overflow");
    if (conversion.result != Result::Number) return wrong("strtof reads a number here");
    const bool same = std::bit_cast<std::uint32_t>(conversion.value) == std::bit_cast<std::uint32_t>(reference);
    // An underflow may give the nearest subnormal or zero, with the line's sign either way.
    const bool underflowToZero =
        outOfRange && conversion.value == 0 && std::signbit(conversion.value) == std::signbit(reference);
    if (!same && !underflowToZero)
        return wrong("gave " + describe(conversion.value) + ", strtof " + describe(reference));
    return "";
}

struct EditorState {
    std::string text;
    std::size_t position = 0;
    bool insert = false;
    static EditorState of(const LineEditor& editor) {
        return {editor.text(), editor.editPosition(), editor.insertMode()};
    }
    friend bool operator==(const EditorState&, const EditorState&) = default;
};

// What is wrong with one key applied to the line editor, from `before` to `after`.
inline std::string editorProblem(const EditorState& before, std::string_view key, LineEditor::Outcome outcome,
                                 const EditorState& after) {
    using Outcome = LineEditor::Outcome;
    const auto wrong = [&](std::string_view why) {
        return std::string(why) + ": key " + printable(key) + " on " + printable(before.text) + " at " +
               std::to_string(before.position) + (before.insert ? " inserting" : " overwriting") + " gave " +
               printable(after.text) + " at " + std::to_string(after.position);
    };
    if (after.text.size() > LineEditor::maxLength) return wrong("the line grew beyond 255 characters");
    if (after.position > after.text.size()) return wrong("the edit position left the line");
    for (char c : after.text)
        if (c < 32 || c > 126) return wrong("the line holds a character that is not printable");

    const bool enter = key == "\r";
    const bool stop = key == "\x03" || key == std::string_view("\0\0", 2);
    if ((outcome == Outcome::Finished) != enter) return wrong("only ENTER finishes the line");
    if ((outcome == Outcome::Break) != stop) return wrong("only Ctrl+C and Ctrl+Break stop the program");
    if (outcome != Outcome::Edited && outcome != Outcome::Refused && outcome != Outcome::Finished &&
        outcome != Outcome::Break)
        return wrong("unknown outcome");
    if (outcome != Outcome::Edited && !(after == before)) return wrong("a key that edits nothing changed the line");

    const bool printable = key.size() == 1 && key[0] >= 32 && key[0] <= 126;
    if (!printable) return "";
    const bool replaces = !before.insert && before.position < before.text.size();
    if (!replaces && before.text.size() == LineEditor::maxLength)
        return outcome == Outcome::Refused ? "" : wrong("a full line must refuse another character");
    if (outcome != Outcome::Edited) return wrong("a printable character must be written");
    std::string expected = before.text;
    if (replaces)
        expected[before.position] = key[0];
    else
        expected.insert(before.position, 1, key[0]);
    if (after.text != expected || after.position != before.position + 1 || after.insert != before.insert)
        return wrong("the character was not written at the edit position");
    return "";
}

}  // namespace number_checks
