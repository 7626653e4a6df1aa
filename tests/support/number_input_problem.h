#pragma once
// One input of the number-input fuzz target, also replayed by the unit tests.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "screen/line_editor.h"
#include "screen/number_conversion.h"
#include "screen/number_template.h"
#include "support/number_checks.h"

namespace number_checks {

inline std::string formattedProblem(float value, int integerPlaces, int decimalPlaces) {
    return fieldProblem(value, integerPlaces, decimalPlaces, formatField(value, integerPlaces, decimalPlaces));
}

// A typed line converted, and a number it gives formatted for both of the program's fields.
inline std::string lineProblem(std::string_view line) {
    const Conversion conversion = convertLine(line);
    std::string problem = conversionProblem(line, conversion);
    if (problem.empty() && conversion.result == Conversion::Result::Number) {
        problem = formattedProblem(conversion.value, 4, 2);
        if (problem.empty()) problem = formattedProblem(conversion.value, 1, 2);
    }
    return problem;
}

// Reads the bytes three ways: as key texts for the line editor (a byte 0 and
// the byte after it are one key without a character), each finished line then
// converted; as one raw typed line; and four at a time as float bit patterns
// for the number fields, "####.##", "#.##" and one chosen by the first byte.
// Also splits the bytes as a template. Returns the first broken invariant.
inline std::string numberInputProblem(std::string_view bytes) {
    std::string problem;
    const auto failed = [&](std::string found) {
        problem = std::move(found);
        return !problem.empty();
    };

    LineEditor editor;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = bytes[at] == '\0' && at + 1 < bytes.size() ? 2 : 1;
        const std::string_view key = bytes.substr(at, length);
        at += length;
        const EditorState before = EditorState::of(editor);
        const LineEditor::Outcome outcome = editor.apply(key);
        if (failed(editorProblem(before, key, outcome, EditorState::of(editor)))) return problem;
        if (outcome == LineEditor::Outcome::Finished && failed(lineProblem(editor.text()))) return problem;
        if (outcome == LineEditor::Outcome::Finished || outcome == LineEditor::Outcome::Break) editor = LineEditor{};
    }
    if (failed(lineProblem(bytes))) return problem;

    const auto chosen = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    const int integerPlaces = chosen % 9;
    const int decimalPlaces = chosen / 9 % 4;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, bytes.data() + at, sizeof bits);
        const float value = std::bit_cast<float>(bits);
        if (failed(formattedProblem(value, 4, 2)) || failed(formattedProblem(value, 1, 2)) ||
            failed(formattedProblem(value, integerPlaces, decimalPlaces)))
            return problem;
    }

    NumericTemplate parts;
    if (parseTemplate(bytes, parts)) {
        const std::string field = std::string(static_cast<std::size_t>(parts.integerPlaces), '#') + "." +
                                  std::string(static_cast<std::size_t>(parts.decimalPlaces), '#');
        if (std::string(parts.before) + field + std::string(parts.after) != bytes ||
            parts.before.find('#') != std::string_view::npos || parts.integerPlaces + parts.decimalPlaces < 1)
            return "the template " + printable(bytes) + " was split wrongly";
    }
    return "";
}

}  // namespace number_checks
