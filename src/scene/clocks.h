#pragma once

class Screen;
struct SceneState;

// The seven dial arcs, drawn once per observation after the header.
void drawDials(SceneState& state, Screen& screen);
// Draws the four hands and both bars; leaves the graphics position at the foot
// of the right bar, whose pixel is set to 0.
void drawClockHands(SceneState& state, Screen& screen);
// Draws the four hands again in colour 0.
void eraseClockHands(SceneState& state, Screen& screen);
