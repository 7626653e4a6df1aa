#pragma once
#include <string>
#include <string_view>

// A template split around its one digit field.
struct NumericTemplate {
    std::string_view before;
    std::string_view after;
    int integerPlaces = 0;
    int decimalPlaces = 0;
};

// Splits a template such as "  time:####.## Ys". Returns false when it holds no digit field.
bool parseTemplate(std::string_view text, NumericTemplate& result);

// The value formatted for a field of integerPlaces "#" before the point and
// decimalPlaces after it: fixed width when it fits, else "%" and the wider form.
std::string formatField(float value, int integerPlaces, int decimalPlaces);
