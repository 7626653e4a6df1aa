#pragma once

#include "scene/run_phase.h"

// The diagram's picture, which stands beside the 640 x 480 one.
inline constexpr int diagramWidth = 320;
inline constexpr int diagramHeight = 480;

// Which part of the run a picture belongs to, as the run announced it.
struct DiagramMoment {
    int observation = 1;  // 1 or 2
    RunPhase phase = RunPhase::OutTrip;
};

// The rectangle of the diagram drawn on since the last markShown; empty when nothing changed.
struct DiagramChange {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};
