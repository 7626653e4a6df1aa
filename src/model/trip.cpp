/*
 * Fills the SceneState in stages that build on each other: fixed constants first, then the values
 * that follow from beta, then the layout of a repeat. The caller sets beta before deriveTrip, and
 * resetScene needs the farDepth found there.
 */
#include "model/trip.h"

#include <cmath>

#include "model/scene_state.h"
#include "screen/palette.h"
#include "screen/single_precision.h"

void setStartUpConstants(SceneState& s) {
    s.leftTopColour = colour::white;
    s.rightTopColour = colour::green;
    s.rightBottomColour = s.rightTopColour;
    s.leftBottomColour = s.leftTopColour;
    s.pi = single(4.0 * std::atan(1.0));
    s.depthScale = 300;
    s.sizeScale = 160;
    s.lastStep = 1100;
    s.nearDepth = 100;
    s.horizonY = 100;
    s.baseY = -180;
    // (100 + 180) / 300, about 0.933.
    s.perspective = single((double{s.horizonY} - s.baseY) / s.depthScale);
}

void deriveTrip(SceneState& s) {
    const double beta = s.beta;
    // Needs beta below 1, or the root is 0 or not a number; at 0.9999 gamma is about 70.7.
    s.gamma = single(1.0 / std::sqrt(1.0 - beta * beta));
    s.halfTrip = 50;
    s.maxDistance = single(double{s.halfTrip} * beta);
    // The floor is of the unrounded product: 1000 * 0.699999988 must give 699.
    s.farDepth = single(std::floor((double{s.lastStep} - s.nearDepth) * beta) + s.nearDepth);
    s.travHalfTrip = single(double{s.halfTrip} / s.gamma);
    s.travNegDistance = single(-double{s.maxDistance} / s.gamma);
    // For beta 0.6 gamma is 1.25, so the turn lasts from 32 to 68, evenly around halfTrip.
    s.turnStartTime = single(double{s.halfTrip} / (double{s.gamma} * s.gamma));
    s.turnEndTime = single(2.0 * s.halfTrip - s.turnStartTime);
}

void resetScene(SceneState& s) {
    // For beta 0.6 farDepth is 700, which gives 240 - 180 = 60.
    s.topRowY = single((double{s.farDepth} - s.nearDepth) * s.perspective * s.depthScale / s.farDepth +
                                   s.baseY);
    s.bottomRowY = s.baseY;
    s.nearSize = single(double{s.perspective} * s.sizeScale);
}
