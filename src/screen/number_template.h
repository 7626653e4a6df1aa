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

// Splits a template such as "  time:####.## Ys" around its first digit field:
// "#" places, a point and "#" places, at least one "#" in all. Returns false
// when it holds no such field.
bool parseTemplate(std::string_view text, NumericTemplate& result);

// The value formatted for a field of integerPlaces "#" before the point and
// decimalPlaces after it: fixed width when it fits, else "%" and the wider form,
// which turns exponential ("%1.00E+10") when it would need over four more places.
// NaN and infinities give "%NaN", "%Inf" and "%-Inf".
std::string formatField(float value, int integerPlaces, int decimalPlaces);
