#pragma once
#include <string_view>

struct Conversion {
    enum class Result { Number, Redo, Overflow };
    Result result = Result::Number;
    float value = 0;
};

// Converts a typed line to a single-precision number: blanks, an optional
// sign, digits with an optional point, an optional E or D exponent, blanks.
// A blank line gives 0. Anything else on the line asks for a redo; a magnitude
// beyond single precision is an overflow, one below it gives zero with its sign.
Conversion convertLine(std::string_view line);
