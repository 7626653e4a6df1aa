#pragma once
#include <cstdint>
#include <vector>

#include "diagram/diagram_types.h"

struct SceneState;

// The spacetime diagram of the trip in HomeTwin's inertial system, drawn in the
// screen's 16 colours on a picture of its own that stands beside the 640 x 480 one.
// What stays for the trip is drawn once; each picture redraws only the marks,
// lines and stretch that move, over the trip's layer kept underneath.
class Diagram {
public:
    static constexpr int width = diagramWidth;
    static constexpr int height = diagramHeight;

    Diagram();
    ~Diagram();
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;

    // Draws what stays for the whole trip at this speed: axes, worldlines, light lines.
    void startTrip(const SceneState& state);
    // Draws the events and lines of simultaneity of the picture whose state this
    // is, a picture of the trip last started; the same picture again changes nothing.
    void showPicture(const SceneState& state, DiagramMoment moment);

    std::uint8_t at(int x, int y) const;
    const std::uint8_t* row(int y) const;  // `width` colour indices
    DiagramChange changed() const;
    // The same area as a few rectangles, which may overlap: what a view needs to send again.
    const std::vector<DiagramChange>& changedAreas() const;
    void markShown();

private:
    struct Parts;
    Parts* parts_;
};
