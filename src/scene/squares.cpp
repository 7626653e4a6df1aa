/*
 * Works out where a square at a given depth stands and how large it is, and draws such a square as
 * a box outline centred on x = 0.
 */
#include "scene/squares.h"

#include "model/scene_state.h"
#include "screen/graphics.h"
#include "screen/screen.h"
#include "screen/single_precision.h"

Projection projectDepth(const SceneState& s, float depth, float heightFactor) {
    const double d = depth;
    Projection p;
    // At d equal to nearDepth the first term is 0, so the base sits at baseY.
    p.y = single((d - s.nearDepth) * s.perspective * s.depthScale * heightFactor / d + s.baseY);
    p.side = single(double{s.perspective} * s.sizeScale * s.nearDepth / d);
    return p;
}

void drawSquare(Screen& screen, float baseY, float side, float colour) {
    const float x1 = single(-double{side} / 2);
    const float y1 = baseY;
    const float x2 = single(double{side} / 2);
    const float y2 = single(double{baseY} + side);
    drawBox(screen, Point::at(x1, y1), Point::at(x2, y2), colourNumber(colour));
}

// The pause is real time, not a count of machine steps.
void frameDelay(const SceneState&, Screen& screen) { holdFrame(screen); }
