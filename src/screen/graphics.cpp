#include "screen/graphics.h"

#include <cmath>

#include "screen/screen.h"

// Placeholder until the drawing primitives land.
Pixel worldToPixel(const WorldWindow&, float x, float y) {
    return {static_cast<std::int16_t>(std::lrint(x)), static_cast<std::int16_t>(std::lrint(y))};
}
void setWorldWindow(Screen&, float, float, float, float) {}
void resetGraphicsPosition(Screen& screen) { screen.position = GraphicsPosition{}; }
void drawLine(Screen&, Point, Point, int) {}
void drawBox(Screen&, Point, Point, int) {}
void drawArc(Screen&, Point, float, float, float, int) {}
void setPixel(Screen&, Point, int) {}
int colourNumber(float colourField) { return static_cast<int>(std::nearbyint(colourField)); }
