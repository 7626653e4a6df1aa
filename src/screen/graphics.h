#pragma once
#include <cstdint>

class Screen;
struct WorldWindow;

// A point operand: an absolute world point, an offset from a base point, or the graphics position.
struct Point {
    enum class Kind { Absolute, Relative, GraphicsPosition };
    Kind kind = Kind::GraphicsPosition;
    float x = 0, y = 0;

    static Point at(float x, float y) { return {Kind::Absolute, x, y}; }
    static Point offset(float dx, float dy) { return {Kind::Relative, dx, dy}; }
    static Point graphicsPosition() { return {}; }
};

struct Pixel {
    std::int16_t x = 0, y = 0;
    friend bool operator==(Pixel, Pixel) = default;
};

// World to pixel: subtraction and product in 80-bit extended precision, rounded to nearest, ties to even.
Pixel worldToPixel(const WorldWindow& window, float x, float y);

// Sets the world window from two opposite corners (any order), y up, and
// recomputes the graphics position's world pair from its pixel.
void setWorldWindow(Screen& screen, float x1, float y1, float x2, float y2);

// Resets the graphics position to the centre pixel (320, 240), recomputing its world pair.
void resetGraphicsPosition(Screen& screen);

// Solid line from `from` (absolute or graphics position) to `to` (absolute or
// relative to the resolved start); both ends included. Leaves the graphics position at `to`.
void drawLine(Screen& screen, Point from, Point to, int colour);
// Outline of the rectangle with two absolute opposite corners. Leaves the graphics position at corner2.
void drawBox(Screen& screen, Point corner1, Point corner2, int colour);
// Arc of the circle about an absolute centre, counter-clockwise from startAngle
// to endAngle (radians). Leaves the graphics position at the centre.
void drawArc(Screen& screen, Point centre, float radius, float startAngle, float endAngle, int colour);
// One pixel. Leaves the graphics position at the point.
void setPixel(Screen& screen, Point point, int colour);

// Colour fields are floats; where used they are rounded to the nearest integer, halves to even.
int colourNumber(float colourField);
