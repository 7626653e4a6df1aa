#include "model/trip.h"

#include <cmath>

#include "model/scene_state.h"
#include "screen/numeric_checks.h"

void deriveTrip(SceneState& s) {
    const double beta = s.beta;
    s.gamma = static_cast<float>(1.0 / std::sqrt(1.0 - beta * beta));
    s.halfTrip = 50;
    s.maxDistance = static_cast<float>(double{s.halfTrip} * beta);
    // The floor is of the unrounded product: 1000 * 0.699999988 must give 699.
    s.farDepth = static_cast<float>(std::floor((double{s.lastStep} - s.nearDepth) * beta) + s.nearDepth);
    s.travHalfTrip = static_cast<float>(double{s.halfTrip} / s.gamma);
    s.travNegDistance = static_cast<float>(-double{s.maxDistance} / s.gamma);
    s.turnStartTime = static_cast<float>(double{s.halfTrip} / (double{s.gamma} * s.gamma));
    s.turnEndTime = static_cast<float>(2.0 * s.halfTrip - s.turnStartTime);
}

void resetScene(SceneState& s) {
    s.topRowY = static_cast<float>((double{s.farDepth} - s.nearDepth) * s.perspective * s.depthScale / s.farDepth +
                                   s.baseY);
    s.bottomRowY = s.baseY;
    s.nearSize = static_cast<float>(double{s.perspective} * s.sizeScale);
}
