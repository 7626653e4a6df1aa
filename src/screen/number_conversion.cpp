#include "screen/number_conversion.h"

#include <cstdlib>
#include <string>

// Placeholder until the full conversion lands.
Conversion convertLine(std::string_view line) {
    std::string text(line);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (*end != '\0') return {Conversion::Result::Redo, 0};
    return {Conversion::Result::Number, value};
}
