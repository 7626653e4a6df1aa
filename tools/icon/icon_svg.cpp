// Writes the program's icon as a scalable SVG, from the same shapes as the
// pixel sizes. Plain C++ with no library, so the browser build can run it too.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "icon/icon_shapes.h"
#include "screen/palette.h"

namespace {
constexpr float side = 256;

// Fixed notation with two decimals, never an exponent. The program sets no locale, so the
// separator is a dot, as SVG requires.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

std::string hexColour(int index) {
    const Rgb rgb = palette[static_cast<std::size_t>(index)];
    // Exactly room for the hash sign, six hex digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

std::string x(float fraction) { return number(fraction * side); }
std::string y(float fraction) { return number((1 - fraction) * side); }

// SVG's y grows downwards, so a counter-clockwise arc on the screen is drawn with sweep flag 0.
std::string element(const IconShape& shape) {
    // Starts with the quote that closes the attribute each element below leaves open.
    const std::string stroke = "' fill='none' stroke='" + hexColour(shape.colour) + "'/>";
    switch (shape.kind) {
        // SVG wants the top left corner, which with y up is the smaller x and the larger y. The
        // box from 0.08, 0.06 to 0.40, 0.38 starts at 20.48, 158.72 and is 81.92 wide.
        case IconShape::Kind::Box:
            return "<rect x='" + x(std::min(shape.x1, shape.x2)) + "' y='" + y(std::max(shape.y1, shape.y2)) +
                   "' width='" + number(std::fabs(shape.x2 - shape.x1) * side) + "' height='" +
                   number(std::fabs(shape.y2 - shape.y1) * side) + stroke;
        // The large-arc flag is 0 as well, so an arc must span less than half a circle; the
        // table's arcs are quarters. The first runs from 225.28, 112.64 to 128.00, 15.36.
        case IconShape::Kind::Arc: {
            const float r = shape.x2;
            return "<path d='M" + x(shape.x1 + r * std::cos(shape.startAngle)) + " " +
                   y(shape.y1 + r * std::sin(shape.startAngle)) + "A" + number(r * side) + " " + number(r * side) +
                   " 0 0 0 " + x(shape.x1 + r * std::cos(shape.endAngle)) + " " +
                   y(shape.y1 + r * std::sin(shape.endAngle)) + stroke;
        }
        case IconShape::Kind::Line:
            return "<path d='M" + x(shape.x1) + " " + y(shape.y1) + "L" + x(shape.x2) + " " + y(shape.y2) + stroke;
    }
    return {};
}
}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << "usage: twin-paradox-icon-svg OUT.svg\nWrites the icon as a scalable SVG.\n";
        return 0;
    }
    if (argc != 2 || first.starts_with("-")) {
        std::cerr << "twin-paradox-icon-svg: expects OUT.svg (see --help)\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    // The shapes inherit the stroke width from this root element: 256 / 44, written as 5.82.
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << side << "' height='" << side << "' viewBox='0 0 "
        << side << " " << side << "' stroke-width='" << number(icon::strokeFraction * side) << "'>\n"
        << "<rect width='" << side << "' height='" << side << "' fill='" << hexColour(0) << "'/>\n";
    // Later shapes are painted over earlier ones, so the table's order puts the hand on top of the
    // dial.
    for (const IconShape& shape : icon::shapes) out << element(shape) << "\n";
    out << "</svg>\n";
    // Closing writes out what is still buffered, so the test after it catches a late write error
    // as well as a file that never opened.
    out.close();
    if (!out) {
        std::cerr << "twin-paradox-icon-svg: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
