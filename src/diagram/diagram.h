#pragma once
#include <cstdint>

#include "scene/run_phase.h"

struct SceneState;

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

// The spacetime diagram of the trip in HomeTwin's inertial system, drawn in the
// screen's 16 colours on a picture of its own that stands beside the 640 x 480 one.
class Diagram {
public:
    static constexpr int width = 320;
    static constexpr int height = 480;

    Diagram();
    ~Diagram();
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;

    // Draws what stays for the whole trip at this speed: axes, worldlines, light lines.
    void startTrip(const SceneState& state);
    // Draws the events and lines of simultaneity of the picture whose state this is.
    void showPicture(const SceneState& state, DiagramMoment moment);

    std::uint8_t at(int x, int y) const;
    const std::uint8_t* row(int y) const;  // `width` colour indices
    DiagramChange changed() const;
    void markShown();

private:
    struct Parts;
    Parts* parts_;
};
