#pragma once

class Screen;
struct SceneState;

struct Projection {
    float y = 0;     // world y of the square's base
    float side = 0;  // side of the square in world units
};

// Base line and side of a square at depth d (> 0); the base rises with
// heightFactor as the depth grows, the side shrinks as 1/d.
Projection projectDepth(const SceneState& state, float depth, float heightFactor);
// Outline of the square from (-side/2, baseY) to (side/2, baseY + side); colour 0 erases it.
void drawSquare(Screen& screen, float baseY, float side, float colour);
// Holds the frame on the screen for one frame period before it is erased.
void frameDelay(const SceneState& state, Screen& screen);
