#pragma once

struct SceneState;

// Whether the speed prompt accepts a speed: 0.1 to 0.9999 as single-precision values, both included.
constexpr bool speedAccepted(float beta) { return !(beta < 0.1f || beta > 0.9999f); }

// Sets the start-up constants: the four data colours, pi, the perspective
// scales and the depth constants.
void setStartUpConstants(SceneState& state);

// Sets gamma, halfTrip, maxDistance, farDepth, travHalfTrip, travNegDistance,
// turnStartTime and turnEndTime from beta and the start-up constants.
void deriveTrip(SceneState& state);
// Sets the rows of the clocks (topRowY, bottomRowY) and nearSize for a repeat.
void resetScene(SceneState& state);
