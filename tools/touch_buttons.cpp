// Writes the touch page's presenter buttons, from presenter mode's table of
// controls, as the JavaScript array the page's touch script is built with:
// [[label, spoken, key, code, look], ...] in the page's order.
//   twin-paradox-touch-buttons OUT.js
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "presenter/control_table.h"
#include "screen/utf8.h"

namespace {
// A JavaScript string literal; characters outside ASCII as \u escapes, so the script's encoding never matters.
std::string quoted(std::string_view text) {
    std::string literal = "\"";
    for (const char32_t c : decodeUtf8(text)) {
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            literal += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            literal += escaped;
        }
    }
    return literal + "\"";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "twin-paradox-touch-buttons: expects the output file\n";
        return 2;
    }
    std::string array = "[";
    for (const TouchButton& b : touchButtons()) {
        if (array.size() > 1) array += ", ";
        array += "[" + quoted(b.label) + ", " + quoted(b.spoken) + ", " + quoted(b.webKey) + ", " + quoted(b.webCode) +
                 ", " + quoted(b.look) + "]";
    }
    array += "]";
    std::ofstream out(argv[1]);
    out << array << "\n";
    if (!out.flush()) {
        std::cerr << "twin-paradox-touch-buttons: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
