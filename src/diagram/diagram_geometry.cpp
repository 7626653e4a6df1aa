#include "diagram/diagram_geometry.h"

#include <algorithm>

#include "model/scene_state.h"
#include "screen/graphics.h"
#include "screen/palette.h"

namespace {
struct Event {
    double x = 0, t = 0;
};

bool magenta(float colourField) { return colourNumber(colourField) == colour::magenta; }
// TravTwin's colour tells the leg: orange out, green back.
bool outward(const SceneState& s) { return colourNumber(s.rightTopColour) == colour::orange; }

// The line of simultaneity through an event, t - slope x constant, cut to the
// plot: distances 0 to lineReach, times 0 to the whole trip.
DiagramLine lineThrough(const SceneState& s, Event e, double slope, float colourField) {
    const double lastTime = 2.0 * s.halfTrip;
    double from = 0, to = lineReach(s);
    if (slope != 0) {
        const double atStart = e.x - e.t / slope, atEnd = e.x + (lastTime - e.t) / slope;
        from = std::max(from, std::min(atStart, atEnd));
        to = std::min(to, std::max(atStart, atEnd));
    }
    const auto timeAt = [&](double x) { return e.t + slope * (x - e.x); };
    return {diagramPoint(s, from, timeAt(from)), diagramPoint(s, to, timeAt(to)), colourNumber(colourField)};
}

DiagramMark mark(const SceneState& s, Event e, float colourField, bool large) {
    return {diagramPoint(s, e.x, e.t), colourNumber(colourField), large};
}

// The swept stretch reaches HomeTwin's time that the current momentary system
// pairs; the whole stretch once the way back runs in the back system.
void sweepTo(DiagramPicture& picture, const SceneState& s, bool turning) {
    if (!turning && outward(s)) return;
    const double reached = turning ? std::clamp(double{s.leftBottomTime}, double{s.turnStartTime}, double{s.turnEndTime})
                                   : double{s.turnEndTime};
    picture.swept = true;
    picture.sweptFrom = diagramPoint(s, 0, s.turnStartTime);
    picture.sweptTo = diagramPoint(s, 0, reached);
}

double travelSlope(const SceneState& s, bool turning) {
    if (turning) return s.turnBeta;
    return outward(s) ? double{s.beta} : -double{s.beta};
}

// Observation 1: both rows start from HomeTwin's time t; the lower row pairs
// it with the TravTwin event whose own time the lower-right clock shows.
DiagramPicture homeObservation(const SceneState& s) {
    const Event home{0, s.leftTopTime};
    const Event traveller{s.leftDistance, s.leftTopTime};
    const double homeTime = double{s.gamma} * s.rightBottomTime;  // of the TravTwin event the lower row pairs
    const double distance = outward(s) ? s.beta * homeTime : s.beta * (2.0 * s.halfTrip - homeTime);
    const Event paired{distance, homeTime};
    const bool turning = magenta(s.rightBottomColour);
    DiagramPicture picture;
    picture.homeLine = lineThrough(s, home, 0, s.leftTopColour);
    picture.travelLine = lineThrough(s, paired, travelSlope(s, turning), s.rightBottomColour);
    picture.travellerEvent = mark(s, traveller, s.rightTopColour, true);
    picture.homeEvent = mark(s, home, s.leftTopColour, true);
    picture.pairedEvent = mark(s, paired, s.rightBottomColour, false);
    sweepTo(picture, s, turning);
    return picture;
}

// Observation 2: both rows start from TravTwin's event; during the turn-around
// the lower row's system is the momentary one, through the turn-around event.
DiagramPicture travelObservation(const SceneState& s) {
    const Event traveller{s.leftDistance, s.leftTopTime};
    // A momentary system's frame shows its turnHomeTime on the lower-left clock; the
    // magenta starts a second before the first such frame, on the out-trip's last values.
    const bool turning = magenta(s.rightBottomColour) && s.leftBottomTime == s.turnHomeTime;
    const Event pivot = turning ? Event{s.maxDistance, s.halfTrip} : traveller;
    DiagramPicture picture;
    picture.homeLine = lineThrough(s, traveller, 0, s.leftTopColour);
    picture.travelLine = lineThrough(s, pivot, travelSlope(s, turning), s.rightBottomColour);
    picture.travellerEvent = mark(s, traveller, s.rightTopColour, true);
    picture.homeEvent = mark(s, {0, s.leftBottomTime}, s.leftBottomColour, true);
    picture.pairedEvent = mark(s, {0, s.leftTopTime}, s.leftTopColour, false);
    sweepTo(picture, s, turning);
    return picture;
}
}  // namespace

double lineReach(const SceneState& state) {
    return double{state.maxDistance} + double{diagramLayout::overhang} / diagramLayout::pixelsPerYear;
}

int originColumn(const SceneState& state) {
    using namespace diagramLayout;
    const double plotWidth = labelWidth + pixelsPerYear * lineReach(state);
    const int left = static_cast<int>((diagramWidth - plotWidth) / 2);
    return left / cellWidth * cellWidth + labelWidth;
}

DiagramPoint diagramPoint(const SceneState& state, double distance, double time) {
    using namespace diagramLayout;
    return {originColumn(state) + pixelsPerYear * distance, originRow - pixelsPerYear * time};
}

DiagramPicture pictureGeometry(const SceneState& state, DiagramMoment moment) {
    return moment.observation == 2 ? travelObservation(state) : homeObservation(state);
}
