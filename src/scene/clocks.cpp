/*
 * Draws the clock dials, their hands and the two distance bars at the screen's sides from the
 * times, distances and colours in the scene state. The dials are drawn once and stay, while hands
 * and bars are redrawn for each frame. Hands are erased by drawing them again in black from the
 * same state, so the erasure must come before the times change.
 */
#include "scene/clocks.h"

#include <cmath>

#include "model/scene_state.h"
#include "screen/graphics.h"
#include "screen/palette.h"
#include "screen/single_precision.h"

namespace {
constexpr float leftX = -200;
constexpr float rightX = 200;
constexpr float dialRadius = 40;
constexpr double handLength = 30;
constexpr float leftBarX = -280;
constexpr float rightBarX = 280;

void drawHand(SceneState& s, Screen& screen, float cx, float cy, float time, int colour) {
    // Half a trip is a quarter turn, so the full trip of two halves sweeps the dial's half circle
    // from 0 to pi.
    s.handAngle = single(double{time} * s.pi * 0.5 / s.halfTrip);
    s.handDx = single(std::cos(double{s.handAngle}) * handLength);
    s.handDy = single(std::sin(double{s.handAngle}) * handLength);
    drawLine(screen, Point::at(cx, cy), Point::at(single(double{cx} + s.handDx), single(double{cy} + s.handDy)),
             colour);
}

// The hands in the order upper-left, lower-left, upper-right, lower-right; colour -1 uses each clock's own.
void drawHands(SceneState& s, Screen& screen, int colourOverride) {
    // Zero counts as an override, because erasing passes black.
    auto colour = [&](float field) { return colourOverride >= 0 ? colourOverride : colourNumber(field); };
    drawHand(s, screen, leftX, s.topRowY, s.leftTopTime, colour(s.leftTopColour));
    drawHand(s, screen, leftX, s.bottomRowY, s.leftBottomTime, colour(s.leftBottomColour));
    drawHand(s, screen, rightX, s.topRowY, s.rightTopTime, colour(s.rightTopColour));
    drawHand(s, screen, rightX, s.bottomRowY, s.rightBottomTime, colour(s.rightBottomColour));
}
}  // namespace

void drawDials(SceneState& s, Screen& screen) {
    const double pi = s.pi;
    drawArc(screen, Point::at(leftX, s.topRowY), dialRadius, 0, s.pi, colourNumber(s.leftTopColour));
    drawArc(screen, Point::at(leftX, s.bottomRowY), dialRadius, 0, s.pi, colourNumber(s.leftBottomColour));
    // Marks the turn-around on the lower left dial, over the arc just drawn. At beta 0.6 it
    // reaches 36% of a quarter turn to each side of the middle.
    const float m = single(0.5 * pi * s.beta * s.beta);
    drawArc(screen, Point::at(leftX, s.bottomRowY), dialRadius, single(0.5 * pi - m), single(0.5 * pi + m),
            colour::magenta);
    // The right clocks run slower by gamma, so their arcs end early: at gamma 1.25 the trip out
    // ends at 72 degrees and the way back at 144.
    const float outEnd = single(0.5 * pi / s.gamma);
    const float backEnd = single(pi / s.gamma);
    drawArc(screen, Point::at(rightX, s.topRowY), dialRadius, 0, outEnd, colour::orange);
    drawArc(screen, Point::at(rightX, s.topRowY), dialRadius, outEnd, backEnd, colour::green);
    drawArc(screen, Point::at(rightX, s.bottomRowY), dialRadius, 0, outEnd, colour::orange);
    drawArc(screen, Point::at(rightX, s.bottomRowY), dialRadius, outEnd, backEnd, colour::green);
}

void drawClockHands(SceneState& s, Screen& screen) {
    drawHands(s, screen, -1);

    const double barHeight = double{s.topRowY} - s.bottomRowY;
    const float leftEnd = single(std::fabs(double{s.leftDistance}) * barHeight / s.maxDistance + s.bottomRowY);
    drawLine(screen, Point::at(leftBarX, s.bottomRowY), Point::at(leftBarX, leftEnd), colourNumber(s.leftBottomColour));
    // Blacks out the rest of the column, which clears what a longer bar left from an earlier
    // frame.
    drawLine(screen, Point::graphicsPosition(), Point::at(leftBarX, s.topRowY), colour::black);

    const float rightEnd = single(std::fabs(double{s.rightDistance}) * barHeight / s.maxDistance + s.bottomRowY);
    drawLine(screen, Point::at(rightBarX, s.topRowY), Point::at(rightBarX, rightEnd), colour::black);
    // During the turn-around the bar has two colours: its upper part, 1/gamma of the full height,
    // keeps the top clock's colour and the remainder takes the bottom one's. At gamma 1.25 a full
    // bar splits 80 to 20.
    if (s.rightTopColour != s.rightBottomColour)
        drawLine(screen, Point::graphicsPosition(), Point::offset(0, single(-barHeight / s.gamma)),
                 colourNumber(s.rightTopColour));
    drawLine(screen, Point::graphicsPosition(), Point::at(rightBarX, s.bottomRowY), colourNumber(s.rightBottomColour));
    setPixel(screen, Point::offset(0, 0), colour::black);
}

// Leaves the bars alone, since drawing them repaints their whole column.
void eraseClockHands(SceneState& s, Screen& screen) { drawHands(s, screen, colour::black); }
