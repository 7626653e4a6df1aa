#pragma once

struct SceneState;

// Sets gamma, halfTrip, maxDistance, farDepth, travHalfTrip, travNegDistance,
// turnStartTime and turnEndTime from beta and the start-up constants.
void deriveTrip(SceneState& state);
// Sets the rows of the clocks (topRowY, bottomRowY) and nearSize for a repeat.
void resetScene(SceneState& state);
