/*
 * Draws the spacetime diagram in two layers and works out which rectangles the moving layer
 * touches. drawTripLayer lays down what stays for a trip, and drawPictureParts adds the moving
 * lines and marks over it. pictureAreas and differingAreas draw nothing: they derive the
 * rectangles from the same rounding and sizes as the drawing, so that the caller can restore the
 * trip's layer there before drawing the parts again. A change to how a part is drawn therefore
 * needs the same change in its area function, or stray pixels stay behind.
 */
#include "diagram/diagram_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "diagram/diagram_texts.h"
#include "model/scene_state.h"
#include "screen/graphics.h"
#include "screen/number_template.h"
#include "screen/palette.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "screen/utf8.h"

namespace {
using diagramLayout::cellHeight;
using diagramLayout::cellWidth;
constexpr int timeTickYears = 10;
// Twenty years are 80 rows, five whole text rows, so each label can stand level with its tick; ten
// would be two and a half.
constexpr int timeLabelYears = 20;
constexpr int distanceTickLys = 5;
constexpr int distanceLabelLys = 10;  // on a trip shorter than this, every tick is labelled
constexpr int majorTick = 4;
constexpr int minorTick = 2;
constexpr int largeMark = 3;  // half the side of a current event's square
constexpr int smallMark = 1;
constexpr int turnEventRadius = 3;
constexpr int bandRows = 16;  // a sloping line's areas are cut into bands this high
constexpr float fullTurn = 6.2831855f;
constexpr int lightColour = colour::grey;
constexpr int axisColour = colour::white;
constexpr int numberColour = colour::lightCyan;

// A diagram pixel, rounded.
struct Spot {
    int x = 0, y = 0;
};

// Drawing and area functions share this rounding, which puts a part's ends on the same pixels in
// both.
Spot rounded(DiagramPoint p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

Point at(Spot p) { return Point::at(static_cast<float>(p.x), static_cast<float>(p.y)); }

void line(Screen& screen, DiagramPoint from, DiagramPoint to, int colourNumber) {
    drawLine(screen, at(rounded(from)), at(rounded(to)), colourNumber);
}

void eventLine(Screen& screen, const SceneState& s, double distance, double time, double toDistance, double toTime, int colourNumber) {
    line(screen, diagramPoint(s, distance, time), diagramPoint(s, toDistance, toTime), colourNumber);
}

// Text at a cell of the diagram's grid: row 1..30, column 1..40.
void print(Screen& screen, int row, int column, std::string_view text, int colourNumber) {
    setTextCursor(screen, row, column);
    setTextColour(screen, colourNumber);
    printPrompt(screen, text);
}


// The cell column where the text starts when centred on the pixel column.
int centredColumn(double centre, std::string_view text) {
    // Counts characters, not bytes, as a translated letter may take several bytes but one cell.
    // Twelve characters centred on 160 start at pixel 112, which is column 15.
    const std::size_t length = decodeUtf8(text).size();
    return static_cast<int>(centre - static_cast<double>(length) * cellWidth / 2) / cellWidth + 1;
}

void drawHeading(Screen& screen, const SceneState& s) {
    const std::string heading = filledTemplate(tr(diagramText::speed), s.beta) + "  " + filledTemplate(tr(diagramText::lorentzFactor), s.gamma);
    print(screen, 1, centredColumn(diagramWidth / 2.0, heading), heading, numberColour);
    const DiagramPoint top = diagramPoint(s, 0, 0);
    const std::string_view timeAxis = tr(diagramText::timeAxis);
    print(screen, 2, centredColumn(top.x, timeAxis), timeAxis, axisColour);
    const double middle = diagramPoint(s, lineReach(s) / 2, 0).x;
    const std::string_view distanceAxis = tr(diagramText::distanceAxis);
    print(screen, 30, centredColumn(middle, distanceAxis), distanceAxis, axisColour);
}

// Ticks left of the time axis; every label's row is centred on its tick.
void drawTimeAxis(Screen& screen, const SceneState& s) {
    for (int years = 0; years <= 2.0 * s.halfTrip; years += timeTickYears) {
        const Spot tick = rounded(diagramPoint(s, 0, years));
        const bool labelled = years % timeLabelYears == 0;
        const int length = labelled ? majorTick : minorTick;
        drawLine(screen, at({tick.x - length, tick.y}), at({tick.x - 1, tick.y}), axisColour);
        if (!labelled) continue;
        const std::string label = std::to_string(years);
        // The last whole cell left of a major tick; the label is right-aligned to it. For a tick
        // at pixel 80, 75 / 8 gives 9, so the label 100 takes columns 7 to 9.
        const int lastColumn = (tick.x - majorTick - 1) / cellWidth;
        print(screen, (tick.y + cellHeight / 2) / cellHeight, lastColumn - static_cast<int>(label.size()) + 1, label,
              axisColour);
    }
}

// Ticks below the distance axis, up to the turn-around's distance.
void drawDistanceAxis(Screen& screen, const SceneState& s) {
    eventLine(screen, s, 0, 0, lineReach(s), 0, axisColour);
    const int labelStep = s.maxDistance >= distanceLabelLys ? distanceLabelLys : distanceTickLys;
    // The trip at 0.1 reaches 5 LYs, as a float.
    const double lastTick = s.maxDistance + 1e-3;
    for (int distance = 0; distance <= lastTick; distance += distanceTickLys) {
        const Spot tick = rounded(diagramPoint(s, distance, 0));
        const bool labelled = distance % labelStep == 0;
        const int length = labelled ? majorTick : minorTick;
        drawLine(screen, at({tick.x, tick.y + 1}), at({tick.x, tick.y + length}), axisColour);
        if (!labelled) continue;
        const std::string label = std::to_string(distance);
        // The label's row is rounded up to the first cell wholly below the ticks: from pixel row
        // 445, (445 + 15) / 16 + 1 gives text row 29, which starts at pixel 448.
        const int firstFreeRow = tick.y + majorTick + 1;
        print(screen, (firstFreeRow + cellHeight - 1) / cellHeight + 1, centredColumn(tick.x, label), label,
              axisColour);
    }
}

// Light sent out at the start, and light that reaches home at the reunion.
void drawLightLines(Screen& screen, const SceneState& s) {
    // With a reach of 42 and a trip of 100 years, the first line ends at distance 42, year 42; the
    // second joins home at year 100 to distance 42, year 58.
    const double reach = lineReach(s), end = 2.0 * s.halfTrip;
    eventLine(screen, s, 0, 0, reach, reach, lightColour);
    eventLine(screen, s, 0, end, reach, end - reach, lightColour);
}

void drawWorldlines(Screen& screen, const SceneState& s) {
    const double d = s.maxDistance, h = s.halfTrip;
    eventLine(screen, s, 0, 0, d, h, colour::orange);
    eventLine(screen, s, d, h, 0, 2 * h, colour::green);
    // Drawn after TravTwin's two legs, so that HomeTwin's colour wins on the pixels they share.
    eventLine(screen, s, 0, 0, 0, 2 * h, colourNumber(s.leftTopColour));
    const Spot turn = rounded(diagramPoint(s, d, h));
    drawArc(screen, at(turn), turnEventRadius, 0, fullTurn, colour::magenta);
}

void drawMark(Screen& screen, const DiagramMark& mark) {
    const Spot c = rounded(mark.at);
    const int half = mark.large ? largeMark : smallMark;
    drawBox(screen, at({c.x - half, c.y - half}), at({c.x + half, c.y + half}), mark.colour);
    // A small mark's box is 3 x 3 with one pixel inside; filling that makes the mark solid.
    if (!mark.large) setPixel(screen, at(c), mark.colour);
}

// Three columns wide, to stand out on HomeTwin's worldline.
void drawSweep(Screen& screen, const DiagramPicture& picture) {
    // Both ends lie at distance 0, so the lines are vertical and addSweepArea needs only one
    // column either side of from.x.
    const Spot from = rounded(picture.sweptFrom), to = rounded(picture.sweptTo);
    for (int dx = -1; dx <= 1; ++dx)
        drawLine(screen, at({from.x + dx, from.y}), at({to.x + dx, to.y}), colour::magenta);
}

// Takes inclusive corners, hence the + 1 in both sizes, and clips them to the diagram: columns 318
// to 324 become 318 and 319, width 2. A box wholly outside gets a size of zero or less, which
// DiagramChange counts as empty.
DiagramChange box(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, diagramWidth - 1);
    bottom = std::min(bottom, diagramHeight - 1);
    return {left, top, right - left + 1, bottom - top + 1};
}

void addMarkArea(std::vector<DiagramChange>& areas, const DiagramMark& mark) {
    const Spot c = rounded(mark.at);
    // Must match drawMark's choice: a large mark covers 7 x 7 pixels, a small one 3 x 3.
    const int half = mark.large ? largeMark : smallMark;
    areas.push_back(box(c.x - half, c.y - half, c.x + half, c.y + half));
}

void addSweepArea(std::vector<DiagramChange>& areas, const DiagramPicture& picture) {
    if (!picture.swept) return;
    const Spot from = rounded(picture.sweptFrom), to = rounded(picture.sweptTo);
    areas.push_back(box(from.x - 1, std::min(from.y, to.y), from.x + 1, std::max(from.y, to.y)));
}

// A line's pixels lie within one pixel of the ideal line between its rounded
// ends; a row of a shallow line holds as many pixels as it runs columns a row.
void addLineAreas(std::vector<DiagramChange>& areas, const DiagramLine& line) {
    Spot a = rounded(line.from), b = rounded(line.to);
    if (a.y > b.y) std::swap(a, b);
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    // Short and horizontal lines take one box; returning here also keeps a row count of zero out
    // of the division below.
    if (b.y - a.y <= bandRows) {
        areas.push_back(box(left, a.y, right, b.y));
        return;
    }
    const double columnsPerRow = static_cast<double>(b.x - a.x) / (b.y - a.y);
    // Allows for the run of pixels in one row, plus one for their distance from the ideal line. A
    // line falling 80 rows over 40 columns moves 0.5 a row, so the margin is 2, and its first band
    // covers columns 0 to 10 instead of all 41.
    const int margin = static_cast<int>(std::ceil(std::fabs(columnsPerRow))) + 1;
    for (int top = a.y; top <= b.y; top += bandRows) {
        const int bottom = std::min(top + bandRows - 1, b.y);
        const double x1 = a.x + columnsPerRow * (top - a.y), x2 = a.x + columnsPerRow * (bottom - a.y);
        const int bandLeft = std::max(left, static_cast<int>(std::floor(std::min(x1, x2))) - margin);
        const int bandRight = std::min(right, static_cast<int>(std::ceil(std::max(x1, x2))) + margin);
        areas.push_back(box(bandLeft, top, bandRight, bottom));
    }
}
}  // namespace

void drawTripLayer(Screen& screen, const SceneState& state) {
    drawHeading(screen, state);
    drawTimeAxis(screen, state);
    drawDistanceAxis(screen, state);
    drawLightLines(screen, state);
    drawWorldlines(screen, state);
}

void drawPictureParts(Screen& screen, const DiagramPicture& picture) {
    if (picture.swept) drawSweep(screen, picture);
    line(screen, picture.homeLine.from, picture.homeLine.to, picture.homeLine.colour);
    line(screen, picture.travelLine.from, picture.travelLine.to, picture.travelLine.colour);
    // The twins' current events follow the paired one, so that they stay on top where marks meet.
    drawMark(screen, picture.pairedEvent);
    drawMark(screen, picture.homeEvent);
    drawMark(screen, picture.travellerEvent);
}

std::vector<DiagramChange> pictureAreas(const DiagramPicture& picture) {
    std::vector<DiagramChange> areas;
    addSweepArea(areas, picture);
    addLineAreas(areas, picture.homeLine);
    addLineAreas(areas, picture.travelLine);
    for (const DiagramMark* m : {&picture.pairedEvent, &picture.homeEvent, &picture.travellerEvent})
        addMarkArea(areas, *m);
    return areas;
}

// A changed part adds the area it leaves and the one it takes up. Points are compared unrounded,
// so even a move of less than a pixel adds areas; equal pictures give an empty list.
std::vector<DiagramChange> differingAreas(const DiagramPicture& was, const DiagramPicture& now) {
    std::vector<DiagramChange> areas;
    if (was.swept != now.swept || was.sweptFrom != now.sweptFrom || was.sweptTo != now.sweptTo) {
        addSweepArea(areas, was);
        addSweepArea(areas, now);
    }
    for (const auto line : {&DiagramPicture::homeLine, &DiagramPicture::travelLine})
        if (was.*line != now.*line) {
            addLineAreas(areas, was.*line);
            addLineAreas(areas, now.*line);
        }
    for (const auto mark : {&DiagramPicture::pairedEvent, &DiagramPicture::homeEvent, &DiagramPicture::travellerEvent})
        if (was.*mark != now.*mark) {
            addMarkArea(areas, was.*mark);
            addMarkArea(areas, now.*mark);
        }
    return areas;
}

std::string filledTemplate(std::string_view numericTemplate, float value) {
    NumericTemplate parts;
    parseTemplate(numericTemplate, parts);
    std::string field = formatField(value, parts.integerPlaces, parts.decimalPlaces);
    // The language's decimal separator, as the read-outs beside the diagram print it.
    std::replace(field.begin(), field.end(), '.', decimalSeparator());
    // Drops the padding: 1.667 in ##.### fills five of six places, and the result reads gamma
    // 1.667 with a single space. The separator was replaced in the field alone, so a full stop in
    // the words around it stays.
    return std::string(parts.before) + field.substr(field.find_first_not_of(' ')) + std::string(parts.after);
}
