#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "diagram/diagram.h"
#include "diagram/diagram_geometry.h"
#include "screen/graphics.h"
#include "screen/palette.h"
#include "support/diagram_run.h"

namespace {
constexpr float speeds[] = {0.1f, 0.3f, 0.5f, 0.66f, 0.8f, 0.95f, 0.9999f};
constexpr double onePixel = 1.0;

// The row at which the line, extended if need be, crosses the column.
double rowAt(const DiagramLine& line, double column) {
    if (line.to.x == line.from.x) return line.from.y;
    return line.from.y + (line.to.y - line.from.y) * (column - line.from.x) / (line.to.x - line.from.x);
}

// TravTwin's worldline at HomeTwin's time t, in LYs: out to the turn-around, then back.
double travellerAt(const SceneState& s, double t) {
    return t <= s.halfTrip ? s.beta * t : s.beta * (2.0 * s.halfTrip - t);
}

double timeOfRow(double row) { return (diagramLayout::originRow - row) / diagramLayout::pixelsPerYear; }

// Counts the pictures that break a rule and keeps the first, so one fault does
// not print four thousand lines.
struct Faults {
    int count = 0;
    std::string first;
    void check(bool holds, const std::string& rule, const SceneState& s, DiagramMoment m, int picture) {
        if (holds) return;
        if (count++ == 0) {
            std::ostringstream where;
            where << rule << " at picture " << picture << " (observation " << m.observation << ", leftTopTime "
                  << s.leftTopTime << ", leftBottomTime " << s.leftBottomTime << ")";
            first = where.str();
        }
    }
};

bool near(double a, double b) { return std::fabs(a - b) <= onePixel; }
bool near(DiagramPoint a, DiagramPoint b) { return near(a.x, b.x) && near(a.y, b.y); }
bool isMagenta(int c) { return c == colour::magenta; }
}  // namespace

// The lines are drawn from each picture's own values; where they meet the
// worldlines must be what the clocks show, at every picture of both observations.
TEST(DiagramGeometry, LinesOfSimultaneityMeetTheWorldlinesWhereTheClocksSay) {
    for (const float beta : speeds) {
        SCOPED_TRACE(beta);
        Faults faults;
        int picture = 0;
        for (const RecordedPicture& shown : everyPictureAt(beta)) {
            const SceneState& s = shown.state;
            const DiagramMoment m = shown.moment;
            const DiagramPicture p = pictureGeometry(s, m);
            const double home = diagramPoint(s, 0, 0).x;
            faults.check(near(rowAt(p.travelLine, home), diagramPoint(s, 0, s.leftBottomTime).y),
                         "TravTwin's line misses HomeTwin's time of the lower-left read-out", s, m, picture);
            const double row = p.homeLine.from.y;
            faults.check(p.homeLine.to.y == row, "HomeTwin's line is not horizontal", s, m, picture);
            const DiagramPoint onWorldline = diagramPoint(s, travellerAt(s, timeOfRow(row)), timeOfRow(row));
            faults.check(near(onWorldline, p.travellerEvent.at), "HomeTwin's line meets TravTwin's worldline elsewhere",
                         s, m, picture);
            faults.check(p.travellerEvent.at == diagramPoint(s, s.leftDistance, s.leftTopTime),
                         "TravTwin's mark is not at (leftDistance, leftTopTime)", s, m, picture);
            faults.check(p.homeLine.from.x <= home && p.homeLine.to.x >= p.travellerEvent.at.x,
                         "HomeTwin's line does not reach from home to TravTwin", s, m, picture);
            faults.check(p.homeLine.colour == colourNumber(s.leftTopColour) &&
                             p.travelLine.colour == colourNumber(s.rightBottomColour),
                         "a line is not in its read-outs' colour", s, m, picture);
            ++picture;
        }
        EXPECT_EQ(0, faults.count) << faults.first;
        EXPECT_GT(picture, 2000);
    }
}

// Observation 1 pairs HomeTwin's t with the TravTwin event on the lower-right
// clock; observation 2 pairs TravTwin's event with HomeTwin's clock on the lower left.
TEST(DiagramGeometry, EachObservationMarksTheEventsItsClocksPair) {
    for (const float beta : speeds) {
        SCOPED_TRACE(beta);
        Faults faults;
        int picture = 0;
        bool firstSystemShown = false;
        for (const RecordedPicture& shown : everyPictureAt(beta)) {
            const SceneState& s = shown.state;
            const DiagramMoment m = shown.moment;
            const DiagramPicture p = pictureGeometry(s, m);
            if (m.observation == 1) {
                faults.check(p.homeEvent.at == diagramPoint(s, 0, s.leftTopTime), "HomeTwin's mark is not at t", s, m,
                             picture);
                // The paired event lies on TravTwin's worldline, on the lower line, at TravTwin's time rightBottomTime.
                const double t = timeOfRow(p.pairedEvent.at.y);
                faults.check(near(p.pairedEvent.at, diagramPoint(s, travellerAt(s, t), t)),
                             "the lower row's TravTwin event is off the worldline", s, m, picture);
                faults.check(std::fabs(t / s.gamma - s.rightBottomTime) < 0.25,
                             "the lower row's TravTwin event is not at the lower-right time", s, m, picture);
                faults.check(near(rowAt(p.travelLine, p.pairedEvent.at.x), p.pairedEvent.at.y),
                             "the lower line misses the event it pairs", s, m, picture);
            } else {
                faults.check(p.homeEvent.at == diagramPoint(s, 0, s.leftBottomTime),
                             "HomeTwin's mark is not at the lower-left time", s, m, picture);
                faults.check(p.pairedEvent.at == diagramPoint(s, 0, s.leftTopTime),
                             "the upper row's HomeTwin event is not at the upper-left time", s, m, picture);
                // From the first momentary system to the picture that leaves the last one; the
                // second before the first shows the out-trip's last values in magenta.
                if (m.phase != RunPhase::TurnToRest) firstSystemShown = false;
                if (m.phase == RunPhase::TurnToRest && shown.framePause) firstSystemShown = true;
                const bool turning = isMagenta(colourNumber(s.leftBottomColour)) &&
                                     (m.phase != RunPhase::TurnToRest || firstSystemShown);
                const DiagramPoint pivot = turning ? diagramPoint(s, s.maxDistance, s.halfTrip) : p.travellerEvent.at;
                faults.check(near(rowAt(p.travelLine, pivot.x), pivot.y),
                             "the lower line misses TravTwin's event or the turn-around event", s, m, picture);
                faults.check(!turning || isMagenta(p.travelLine.colour), "the turning line is not magenta", s, m,
                             picture);
            }
            ++picture;
        }
        EXPECT_EQ(0, faults.count) << faults.first;
    }
}

// The lower line tilts up on the way out and down on the way back, and in
// observation 2 sweeps down through the turn-around's systems.
TEST(DiagramGeometry, TravTwinsLineTiltsWithHisLegAndTurnsThroughTheMomentarySystems) {
    Faults faults;
    int picture = 0;
    double lastTurnSlope = 0;
    bool turned = false;
    for (const RecordedPicture& shown : everyPictureAt(0.8f)) {
        const SceneState& s = shown.state;
        const DiagramMoment m = shown.moment;
        const DiagramPicture p = pictureGeometry(s, m);
        const double slope = (p.travelLine.from.y - p.travelLine.to.y) / (p.travelLine.to.x - p.travelLine.from.x);
        const bool out = m.phase == RunPhase::OutTrip && !isMagenta(p.travelLine.colour);
        const bool back = m.phase == RunPhase::WayBack && !isMagenta(p.travelLine.colour);
        if (out) faults.check(std::fabs(slope - 0.8) < 1e-6, "the out line's slope is not beta", s, m, picture);
        if (back) faults.check(std::fabs(slope + 0.8) < 1e-6, "the back line's slope is not -beta", s, m, picture);
        if (m.observation == 2 && (m.phase == RunPhase::TurnToRest || m.phase == RunPhase::TurnFromRest)) {
            faults.check(!turned || slope <= lastTurnSlope + 1e-9, "the turning line turns back", s, m, picture);
            lastTurnSlope = slope;
            turned = true;
        }
        ++picture;
    }
    EXPECT_EQ(0, faults.count) << faults.first;
    EXPECT_NEAR(-0.8, lastTurnSlope, 0.01);
}

// The stretch between turnStartTime and turnEndTime is marked as the sweep
// covers it: none before, growing, and all of it once the way back runs.
TEST(DiagramGeometry, SweptStretchGrowsFromTurnStartToTurnEnd) {
    for (const float beta : {0.1f, 0.5f, 0.9999f}) {
        SCOPED_TRACE(beta);
        Faults faults;
        int picture = 0, observation = 0;
        double reached = 0;
        bool wholeAtEnd[2] = {false, false};
        for (const RecordedPicture& shown : everyPictureAt(beta)) {
            const SceneState& s = shown.state;
            const DiagramMoment m = shown.moment;
            const DiagramPicture p = pictureGeometry(s, m);
            if (m.observation != observation) {
                observation = m.observation;
                faults.check(!p.swept, "an observation starts swept", s, m, picture);
                reached = diagramPoint(s, 0, s.turnStartTime).y;
            }
            if (p.swept) {
                faults.check(p.sweptFrom == diagramPoint(s, 0, s.turnStartTime), "the stretch does not start at turnStartTime",
                             s, m, picture);
                // At 0.9999 observation 1's way back starts 0.09 Ys before its out-trip ended.
                faults.check(p.sweptTo.y <= reached + onePixel, "the stretch shrinks", s, m, picture);
                reached = p.sweptTo.y;
            }
            wholeAtEnd[m.observation - 1] = p.swept && p.sweptTo == diagramPoint(s, 0, s.turnEndTime);
            ++picture;
        }
        EXPECT_EQ(0, faults.count) << faults.first;
        EXPECT_TRUE(wholeAtEnd[0]);
        EXPECT_TRUE(wholeAtEnd[1]);
    }
}
