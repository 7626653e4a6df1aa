#include "screen/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

#include "screen/extended_precision.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/single_precision.h"

namespace {

constexpr int lastColumn = Raster::width - 1;
constexpr int lastRow = Raster::height - 1;
constexpr float largestAngle = 6.2831855f;  // 2 pi as a single-precision value

// round((value - origin) x scale), negated when `flipped`, with the subtraction
// and the product rounded to 64 significant bits as the x87 does in 80-bit
// extended precision; done in integers, since long double is another type on
// other machines. The scale is positive. Out-of-range values saturate; NaN
// becomes the most negative value, as the x87 store gives its "integer
// indefinite". Either way the point lies off-screen.
std::int16_t pixelCoordinate(float value, double origin, double scale, bool flipped) {
    constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    if (std::isnan(value)) return std::numeric_limits<std::int16_t>::min();
    std::int64_t whole = value > 0 ? huge : -huge;
    if (std::isfinite(value))
        whole = roundedToWhole(extendedProduct(extendedDifference(extendedFrom(value), extendedFrom(origin)),
                                               extendedFrom(scale)));
    if (flipped) whole = -whole;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(whole, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

bool insideClip(std::int64_t x, std::int64_t y) { return x >= 0 && x <= lastColumn && y >= 0 && y <= lastRow; }

std::int64_t floorDiv(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

// Nearest integer, halves upwards: shifting the operands by a whole number
// shifts the result by the same amount, so the clip does not depend on which
// end serves as the base.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return floorDiv(2 * numerator + denominator, 2 * denominator);
}

struct Segment {
    std::int64_t x0, y0, x1, y1;
};

enum Outcode : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8 };

unsigned outcode(std::int64_t x, std::int64_t y) {
    unsigned code = 0;
    if (x < 0) code |= Left;
    if (x > lastColumn) code |= Right;
    if (y < 0) code |= Top;
    if (y > lastRow) code |= Bottom;
    return code;
}

// Cuts the segment to the clip rectangle; false when nothing of it is visible.
bool clipToScreen(Segment& s) {
    // Each end needs at most two moves; the bound only guards against rounding
    // bouncing an end between two edges at a corner the line barely misses.
    for (int move = 0; move <= 8; ++move) {
        const unsigned code0 = outcode(s.x0, s.y0);
        const unsigned code1 = outcode(s.x1, s.y1);
        if ((code0 | code1) == 0) return true;
        if ((code0 & code1) != 0) return false;
        const bool moveFirst = code0 != 0;
        const unsigned code = moveFirst ? code0 : code1;
        std::int64_t x = 0, y = 0;
        if (code & (Left | Right)) {
            x = (code & Left) ? 0 : lastColumn;
            y = s.y0 + roundedQuotient((x - s.x0) * (s.y1 - s.y0), s.x1 - s.x0);
        } else {
            y = (code & Top) ? 0 : lastRow;
            x = s.x0 + roundedQuotient((y - s.y0) * (s.x1 - s.x0), s.y1 - s.y0);
        }
        if (moveFirst) {
            s.x0 = x;
            s.y0 = y;
        } else {
            s.x1 = x;
            s.y1 = y;
        }
    }
    return false;
}

// Steps along the major axis; the minor coordinate advances once the ideal
// line has passed a quarter of a pixel. Calls plot(x, y) for each of the M + 1 pixels.
template <typename Plot>
void stepLine(int x0, int y0, int x1, int y1, Plot plot) {
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int dx = x1 - x0;
    const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int yStep = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx > dy;
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    if (major == 0) {
        plot(x0, y0);
        return;
    }
    // across = (4 minor k + 3 major) / (4 major), kept as quotient and
    // remainder from one k to the next instead of divided for every pixel:
    // the numerator grows by 4 minor <= 4 major, so the quotient by at most one.
    const std::int64_t divisor = 4 * major, growth = 4 * minor;
    int across = 0;
    std::int64_t remainder = 3 * major;
    for (std::int64_t k = 0; k <= major; ++k) {
        const int along = static_cast<int>(k);
        if (xMajor)
            plot(x0 + along, y0 + yStep * across);
        else
            plot(x0 + across, y0 + yStep * along);
        remainder += growth;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++across;
        }
    }
}

// Draws the visible part of the line between two pixels. Ends are put in one
// fixed order first, so A to B and B to A clip and step identically.
void drawPixelLine(Raster& raster, Pixel a, Pixel b, std::uint8_t colour) {
    if (std::pair(b.x, b.y) < std::pair(a.x, a.y)) std::swap(a, b);
    Segment s{a.x, a.y, b.x, b.y};
    if (!clipToScreen(s)) return;
    const int x0 = static_cast<int>(s.x0), y0 = static_cast<int>(s.y0);
    const int x1 = static_cast<int>(s.x1), y1 = static_cast<int>(s.y1);
    // Only pixels whose colour changes count as changed: a square drawn again
    // where it stands changes nothing. A square's top and bottom are runs of one row.
    if (y0 == y1)
        raster.fillRect(std::min(x0, x1), y0, std::abs(x1 - x0) + 1, 1, colour);
    else
        stepLine(x0, y0, x1, y1, [&](int x, int y) { raster.set(x, y, colour); });
}

// Angle of a pixel offset as seen on the screen (y grows downwards), in [0, 2 pi).
double screenAngle(int dx, int dy) {
    const double angle = std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// A negative angle is taken as the same direction one turn later.
double arcAngle(float angle) { return angle < 0 ? static_cast<double>(angle) + 2 * std::numbers::pi : angle; }

// On the way counter-clockwise from start to end; start > end passes through 0.
// An end at 2 pi reaches the direction 0, which the angle in [0, 2 pi) only meets one turn on.
bool onArc(double angle, double start, double end) {
    if (start > end) return angle >= start || angle <= end;
    const double turnOn = angle + 2 * std::numbers::pi;
    return (angle >= start && angle <= end) || (turnOn >= start && turnOn <= end);
}

// Whether some pixel of the clip rectangle lies within one pixel of the circle.
bool circleMeetsScreen(std::int64_t cx, std::int64_t cy, std::int64_t r) {
    const std::int64_t nearX = cx < 0 ? -cx : (cx > lastColumn ? cx - lastColumn : 0);
    const std::int64_t nearY = cy < 0 ? -cy : (cy > lastRow ? cy - lastRow : 0);
    const std::int64_t farX = std::max(cx, lastColumn - cx);
    const std::int64_t farY = std::max(cy, lastRow - cy);
    const std::int64_t inner = r - 1, outer = r + 1;
    const bool tooSmall = nearX * nearX + nearY * nearY > outer * outer;
    const bool tooLarge = inner > 0 && farX * farX + farY * farY < inner * inner;
    return !tooSmall && !tooLarge;
}

// Midpoint circle walk; calls candidate(dx, dy) with the eight offsets of each step.
template <typename Candidate>
void walkCircle(std::int64_t r, Candidate candidate) {
    std::int64_t x = 0, y = r, d = 1 - r;
    for (;;) {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        candidate(ix, iy);
        candidate(-ix, iy);
        candidate(ix, -iy);
        candidate(-ix, -iy);
        candidate(iy, ix);
        candidate(-iy, ix);
        candidate(iy, -ix);
        candidate(-iy, -ix);
        if (x >= y) return;
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

std::uint8_t drawingColour(int colour) {
    if (colour < 0) illegalFunctionCall();
    return static_cast<std::uint8_t>(colour > 15 ? 15 : colour);
}

void moveGraphicsPosition(Screen& screen, float x, float y) {
    if (screen.onWorldPoint) screen.onWorldPoint(x, y);
    const Pixel pixel = worldToPixel(screen.window, x, y);
    screen.position = GraphicsPosition{pixel.x, pixel.y, x, y};
}

// Resolves one point operand and makes it the graphics position. A relative
// point is an offset from the graphics position, which after an operation's
// first point is that point.
Pixel resolve(Screen& screen, Point point) {
    GraphicsPosition& position = screen.position;
    switch (point.kind) {
        case Point::Kind::GraphicsPosition:
            break;
        case Point::Kind::Absolute:
            moveGraphicsPosition(screen, point.x, point.y);
            break;
        case Point::Kind::Relative:
            moveGraphicsPosition(screen, single(static_cast<double>(position.x) + point.x),
                                 single(static_cast<double>(position.y) + point.y));
            break;
    }
    return {position.px, position.py};
}

void pixelToWorld(Screen& screen) {
    const WorldWindow& w = screen.window;
    GraphicsPosition& p = screen.position;
    if (!w.active) {
        p.x = p.px;
        p.y = p.py;
        return;
    }
    const double xPerPixel = 1 / w.sx;
    const double yPerPixel = 1 / w.sy;
    p.x = single(p.px * xPerPixel + w.xmin);
    p.y = single(w.ymax - p.py * yPerPixel);
}

}  // namespace

Pixel worldToPixel(const WorldWindow& window, float x, float y) {
    if (!window.active) return {pixelCoordinate(x, 0, 1, false), pixelCoordinate(y, 0, 1, false)};
    // 80-bit: 320 * (639/640) must land just below 319.5
    return {pixelCoordinate(x, window.xmin, window.sx, false), pixelCoordinate(y, window.ymax, window.sy, true)};
}

void setWorldWindow(Screen& screen, float x1, float y1, float x2, float y2) {
    const bool finite = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
    if (!finite || x1 == x2 || y1 == y2) illegalFunctionCall();
    WorldWindow& w = screen.window;
    w.active = true;
    w.xmin = std::min(x1, x2);
    w.xmax = std::max(x1, x2);
    w.ymin = std::min(y1, y2);
    w.ymax = std::max(y1, y2);
    w.sx = 639 / (w.xmax - w.xmin);
    w.sy = 479 / (w.ymax - w.ymin);
    pixelToWorld(screen);
}

void resetGraphicsPosition(Screen& screen) {
    screen.position.px = 320;
    screen.position.py = 240;
    pixelToWorld(screen);
}

void drawLine(Screen& screen, Point from, Point to, int colour) {
    const std::uint8_t c = drawingColour(colour);
    const Pixel start = resolve(screen, from);
    const Pixel end = resolve(screen, to);
    drawPixelLine(screen.raster, start, end, c);
}

void drawBox(Screen& screen, Point corner1, Point corner2, int colour) {
    const std::uint8_t c = drawingColour(colour);
    const Pixel p1 = resolve(screen, corner1);
    const Pixel p2 = resolve(screen, corner2);
    Raster& raster = screen.raster;
    drawPixelLine(raster, {p1.x, p2.y}, {p2.x, p2.y}, c);
    drawPixelLine(raster, {p1.x, p1.y}, {p2.x, p1.y}, c);
    drawPixelLine(raster, {p2.x, p1.y}, {p2.x, p2.y}, c);
    drawPixelLine(raster, {p1.x, p1.y}, {p1.x, p2.y}, c);
}

void drawArc(Screen& screen, Point centre, float radius, float startAngle, float endAngle, int colour) {
    const std::uint8_t c = drawingColour(colour);
    // Written as negated comparisons so that NaN is refused too.
    if (!(radius >= 0) || !(std::fabs(startAngle) <= largestAngle) || !(std::fabs(endAngle) <= largestAngle))
        illegalFunctionCall();
    const Pixel middle = resolve(screen, centre);
    const double pixelRadius = std::nearbyint(static_cast<double>(radius) * screen.window.sx);
    // No circle wider than this can reach the screen from a 16-bit centre.
    if (!(pixelRadius <= 1e6)) return;
    const auto r = static_cast<std::int64_t>(pixelRadius);
    if (!circleMeetsScreen(middle.x, middle.y, r)) return;
    const double start = arcAngle(startAngle);
    const double end = arcAngle(endAngle);
    Raster& raster = screen.raster;
    walkCircle(r, [&](int dx, int dy) {
        const std::int64_t x = middle.x + dx, y = middle.y + dy;
        if (!insideClip(x, y)) return;
        // A circle of radius 0 is its centre, which lies in every direction.
        if (r != 0 && !onArc(screenAngle(dx, dy), start, end)) return;
        raster.set(static_cast<int>(x), static_cast<int>(y), c);
    });
}

void setPixel(Screen& screen, Point point, int colour) {
    const std::uint8_t c = drawingColour(colour);
    const Pixel pixel = resolve(screen, point);
    if (insideClip(pixel.x, pixel.y)) screen.raster.set(pixel.x, pixel.y, c);
}

int colourNumber(float colourField) {
    const double rounded = std::nearbyint(static_cast<double>(colourField));
    // Saturated so that no value is undefined to convert; NaN counts as negative and is refused where used.
    if (std::isnan(rounded) || rounded < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}
