// Draws the program's icon with the program's own drawing primitives at each
// pixel size and writes it as ICON_DIR/SIZExSIZE/apps/NAME.png.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "icon/icon_shapes.h"
#include "platform/scripted/scripted_platform.h"
#include "display/png_image.h"
#include "screen/graphics.h"
#include "screen/screen.h"

namespace {
constexpr int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Before a world window is set, world coordinates are pixels, y down.
float pixelX(float fraction, int size) { return std::round(fraction * static_cast<float>(size - 1)); }
// Fractions count up from the bottom and rows count down, hence 1 - fraction. Scaling by size - 1
// keeps both ends inside the icon: at size 16, 0.06 gives 0.94 * 15 = 14.1, so row 14.
float pixelY(float fraction, int size) { return std::round((1 - fraction) * static_cast<float>(size - 1)); }

// Builds a thick stroke from repeated thin drawings. Boxes and arcs grow inwards, so their outer
// edge stays in place, while lines thicken around their middle.
void drawShape(Screen& screen, const IconShape& shape, int size, int stroke) {
    for (int i = 0; i < stroke; ++i) {
        const auto inset = static_cast<float>(i);
        switch (shape.kind) {
            case IconShape::Kind::Box:
                // The inset moves the first corner right and up and the second left and down, so
                // x1, y1 must be the lower left corner, as in the shapes table.
                drawBox(screen, Point::at(pixelX(shape.x1, size) + inset, pixelY(shape.y1, size) - inset),
                        Point::at(pixelX(shape.x2, size) - inset, pixelY(shape.y2, size) + inset), shape.colour);
                break;
            case IconShape::Kind::Arc:
                // Circles of neighbouring whole radii leave gaps between them; a second
                // centre one pixel over fills them.
                for (const float shift : {0.0f, stroke > 1 ? 1.0f : 0.0f})
                    drawArc(screen, Point::at(pixelX(shape.x1, size) + shift, pixelY(shape.y1, size)),
                            std::round(shape.x2 * static_cast<float>(size - 1)) - inset, shape.startAngle,
                            shape.endAngle, shape.colour);
                break;
            case IconShape::Kind::Line: {
                // Together with `across` this moves the line over a square of stroke x stroke
                // offsets, so it is thick in whichever direction it runs. A stroke of 3 gives
                // offsets -1, 0 and 1; a stroke of 6 gives -3 to 2.
                const float shift = inset - static_cast<float>(stroke / 2);
                for (int j = 0; j < stroke; ++j) {
                    const float across = static_cast<float>(j) - static_cast<float>(stroke / 2);
                    drawLine(screen, Point::at(pixelX(shape.x1, size) + shift, pixelY(shape.y1, size) + across),
                             Point::at(pixelX(shape.x2, size) + shift, pixelY(shape.y2, size) + across), shape.colour);
                }
                break;
            }
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << "usage: twin-paradox-icon ICON_DIR NAME\n"
                     "Draws the icon at 16 to 256 pixels into ICON_DIR/SIZExSIZE/apps/NAME.png.\n";
        return 0;
    }
    // The dash test turns a mistyped option into a usage error instead of a folder of that name.
    if (argc != 3 || first.starts_with("-")) {
        std::cerr << "twin-paradox-icon: expects ICON_DIR and NAME (see --help)\n";
        return 2;
    }
    const std::filesystem::path iconDir = argv[1];
    const std::string name = argv[2];
    try {
        for (const int size : sizes) {
            // A new screen for each size, so nothing drawn for the previous icon shows up in this
            // one.
            ScriptedPlatform platform;
            Screen screen(platform);
            // Size 128 gives 2.9, so 3 pixels, and 256 gives 5.8, so 6. At 16 the result rounds to
            // 0, and the lower bound of 1 keeps the shapes visible.
            const int stroke = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * icon::strokeFraction)));
            for (const IconShape& shape : icon::shapes) drawShape(screen, shape, size, stroke);
            const std::string side = std::to_string(size);
            const std::filesystem::path folder = iconDir / (side + "x" + side) / "apps";
            std::filesystem::create_directories(folder);
            writePng(screen.raster, (folder / (name + ".png")).string(), size, size);
        }
    } catch (const std::exception& failure) {
        // Icons finished before the failure stay on disk.
        std::cerr << "twin-paradox-icon: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
