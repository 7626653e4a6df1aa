#include "screen/number_template.h"

#include <cstdio>

// Placeholder until the template formatting lands.
bool parseTemplate(std::string_view text, NumericTemplate& result) {
    const auto first = text.find('#');
    if (first == std::string_view::npos) return false;
    auto last = text.find_last_of('#');
    const auto point = text.find('.', first);
    result.before = text.substr(0, first);
    result.after = text.substr(last + 1);
    result.integerPlaces = static_cast<int>((point == std::string_view::npos ? last + 1 : point) - first);
    result.decimalPlaces = point == std::string_view::npos ? 0 : static_cast<int>(last - point);
    return true;
}

std::string formatField(float value, int integerPlaces, int decimalPlaces) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", integerPlaces + 1 + decimalPlaces, decimalPlaces, double{value});
    return buffer;
}
