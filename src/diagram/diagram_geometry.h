#pragma once

#include "diagram/diagram_types.h"

struct SceneState;

// Where the trip lies on the diagram: one light-year as long as one year, so
// that light runs at 45 degrees; rows grow downwards, text in cells of the font.
namespace diagramLayout {
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 16;
inline constexpr int labelWidth = 40;    // left of x = 0: the time labels and their ticks
inline constexpr int originRow = 440;    // t = 0, the middle of text row 28
inline constexpr int pixelsPerYear = 4;  // 100 Ys are 400 rows; 20 Ys are five text rows
inline constexpr int overhang = 8;       // pixels the lines reach past the turn-around distance
}  // namespace diagramLayout

// A point of the diagram in pixels, not yet rounded: column and row.
struct DiagramPoint {
    double x = 0, y = 0;
    friend bool operator==(const DiagramPoint&, const DiagramPoint&) = default;
};

// The distance at which the diagram's lines end: a little past the turn-around's.
double lineReach(const SceneState& state);
// The column of x = 0: the plot and its time labels centred, x = 0 on the edge of a text cell.
int originColumn(const SceneState& state);
// The pixel of the event at distance x (LYs) and HomeTwin's time t (Ys).
DiagramPoint diagramPoint(const SceneState& state, double distance, double time);

struct DiagramLine {
    DiagramPoint from, to;  // `from` at the smaller distance
    int colour = 0;
    friend bool operator==(const DiagramLine&, const DiagramLine&) = default;
};

struct DiagramMark {
    DiagramPoint at;
    int colour = 0;
    bool large = true;  // a twin's current event; small for an event only one row pairs
    friend bool operator==(const DiagramMark&, const DiagramMark&) = default;
};

// What one picture adds to the trip's diagram, all taken from that picture's state.
struct DiagramPicture {
    // The upper row's pairing: HomeTwin's system, a horizontal line of simultaneity.
    DiagramLine homeLine;
    // The lower row's pairing: TravTwin's momentary system, slope beta out, -beta
    // back, turnBeta through the turn-around event while it turns.
    DiagramLine travelLine;
    DiagramMark travellerEvent;  // TravTwin at (leftDistance, leftTopTime)
    DiagramMark homeEvent;       // HomeTwin now: as HomeTwin's system has it in observation 1, TravTwin's in 2
    DiagramMark pairedEvent;     // the one event only one row pairs: TravTwin's in 1, HomeTwin's in 2
    // The stretch of HomeTwin's worldline that the turn-around's systems have
    // swept so far, from turnStartTime upwards; none before they start.
    bool swept = false;
    DiagramPoint sweptFrom, sweptTo;
    friend bool operator==(const DiagramPicture&, const DiagramPicture&) = default;
};

// Of the moment only the observation counts: which leg and which system the
// picture shows, its values and colours tell.
DiagramPicture pictureGeometry(const SceneState& state, DiagramMoment moment);
