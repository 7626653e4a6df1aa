#include "scene/observations.h"

#include <cmath>

#include "model/scene_state.h"
#include "scene/clocks.h"
#include "scene/data_panel.h"
#include "scene/squares.h"
#include "screen/keyboard.h"
#include "screen/palette.h"
#include "screen/single_precision.h"
#include "screen/translation.h"

namespace {
void announce(const RunListener& heard, int observation, RunPhase phase) {
    if (heard.phaseBegins) heard.phaseBegins(observation, phase);
}

void announcePartialPicture(const RunListener& heard) {
    if (heard.partialPictureNext) heard.partialPictureNext();
}

void placeMovingSquare(SceneState& s, float heightFactor) {
    const Projection p = projectDepth(s, s.depth, heightFactor);
    s.movingY = p.y;
    s.movingSize = p.side;
}

void stepToDepth(SceneState& s) { s.depth = single(s.nearDepth + (double{s.step} - s.nearDepth) * s.beta); }

void showFrame(SceneState& s, Screen& screen) {
    drawClockHands(s, screen);
    printDataPanel(s, screen);
    frameDelay(s, screen);
}

// Observation 1: HomeTwin at home, TravTwin's square receding and coming back
// at the pace of HomeTwin's clock.

void openHomeObservation(SceneState& s, Screen& screen) {
    // Translators: observation 1's speed above the picture, from column 35: keep "#.##", where the
    // speed is printed; at most 19 characters.
    drawObservationHeader(s, screen, tr("(v = #.##c)"));
    // Translators: the title of observation 1 over the left half, from column 8: at most 26 characters.
    s.leftTitle = tr("1: OBSERVATION HOMETWIN");
    // Translators: the title over the right half in observation 1, from column 55: at most 26 characters.
    s.rightTitle = tr("(corresp. data TravTwin)");
    s.rightTopColour = colour::orange;
    drawDials(s, screen);
}

// The frame up to HomeTwin's distance: TravTwin's square at the step's depth.
void beginHomeFrame(SceneState& s, Screen& screen) {
    stepToDepth(s);
    placeMovingSquare(s, 1);
    drawSquare(screen, s.movingY, s.movingSize, s.rightTopColour);
    s.rightBottomColour = s.rightTopColour;
    s.leftBottomColour = s.leftTopColour;
    s.leftDistance =
        single((double{s.depth} - s.nearDepth) / (double{s.farDepth} - s.nearDepth) * s.maxDistance);
}

// The frame from TravTwin's clock as HomeTwin's system sees it to the erasure.
void endHomeFrame(SceneState& s, Screen& screen, float homeColour) {
    s.rightTopTime = single(double{s.leftBottomTime} / s.gamma);
    showFrame(s, screen);
    drawSquare(screen, s.movingY, s.movingSize, colour::black);
    // TravTwin's erasure blanks the pixels it shares with HomeTwin's square.
    drawSquare(screen, s.bottomRowY, s.nearSize, homeColour);
    eraseClockHands(s, screen);
}

// HomeTwin's moments between the two inertial systems of TravTwin: paired with
// the return event in the momentary system of speed (1 - t/H)/beta.
void homeTurnPhase(SceneState& s, float t) {
    s.turnBeta = single((1.0 - double{t} / s.halfTrip) / s.beta);
    s.turnGamma = single(1.0 / std::sqrt(1.0 - double{s.turnBeta} * s.turnBeta));
    s.rightDistance = single(-double{s.maxDistance} / s.turnGamma);
}

void homeOutFrame(SceneState& s, Screen& screen) {
    beginHomeFrame(s, screen);
    s.leftTopTime = single(double{s.leftDistance} / s.beta);
    s.leftBottomTime = s.leftTopTime;
    const float t = s.leftBottomTime;
    if (t <= s.turnStartTime) {
        s.rightBottomTime = single(double{s.gamma} * t);
        s.rightDistance = single(-double{s.beta} * s.rightBottomTime);
    } else {
        s.rightBottomColour = colour::magenta;
        s.rightBottomTime = single(double{s.halfTrip} / s.gamma);
        homeTurnPhase(s, t);
    }
    endHomeFrame(s, screen, s.leftTopColour);
}

void playHomeOutTrip(SceneState& s, Screen& screen) {
    const float last = s.lastStep;
    for (s.step = s.nearDepth; s.step <= last; s.step = single(double{s.step} + 1)) homeOutFrame(s, screen);
}

// TravTwin in orange at the turn-around point; his hands stay for the first back-trip frame to draw over.
void pauseAtHomeTurnAround(SceneState& s, Screen& screen) {
    drawSquare(screen, s.movingY, s.movingSize, s.rightTopColour);
    drawClockHands(s, screen);
    waitSecondsOrKey(screen, 1);
    drawSquare(screen, s.movingY, s.movingSize, colour::black);
    s.rightTopColour = colour::green;
}

void homeBackFrame(SceneState& s, Screen& screen) {
    beginHomeFrame(s, screen);
    s.leftTopTime = single((double{s.maxDistance} - s.leftDistance) / s.beta + s.halfTrip);
    s.leftBottomTime = s.leftTopTime;
    const float t = s.leftBottomTime;
    if (t < s.turnEndTime) {
        s.rightBottomTime = s.travHalfTrip;
        homeTurnPhase(s, t);
        s.rightBottomColour = colour::magenta;
    } else {
        s.rightBottomTime = single(2.0 * s.travHalfTrip - (2.0 * s.halfTrip - t) * s.gamma);
        s.rightDistance = single((double{s.rightBottomTime} - s.travHalfTrip) * s.beta + s.travNegDistance);
    }
    endHomeFrame(s, screen, s.leftBottomColour);
}

void playHomeBackTrip(SceneState& s, Screen& screen) {
    const float last = s.nearDepth;
    for (s.step = s.lastStep; s.step >= last; s.step = single(double{s.step} - 1)) homeBackFrame(s, screen);
}

// Observation 2: TravTwin at rest in his own system, HomeTwin's square
// shrinking as they separate, at the pace of TravTwin's clock; between the
// trips the turn-around as a run of momentary inertial systems.

// Returns the last step of the out-trip, which is also the first of the back-trip.
float openTravelObservation(SceneState& s, Screen& screen) {
    // Translators: observation 2's speed above the picture, from column 35: keep "#.##", where the
    // speed is printed; at most 19 characters.
    drawObservationHeader(s, screen, tr("(v =-#.##c)"));
    // Translators: the title over the left half in observation 2, from column 8: at most 26 characters.
    s.leftTitle = tr("(corresp. data HomeTwin)");
    // Translators: the title of observation 2 over the right half, from column 55: at most 26 characters.
    s.rightTitle = tr("2: OBSERVATION TRAVTWIN");
    drawDials(s, screen);
    s.rightTopColour = colour::orange;
    s.contractedFarDepth = single(s.nearDepth + (double{s.farDepth} - s.nearDepth) / s.gamma);
    // The floor is of the unrounded quotient, like farDepth's.
    return single(std::floor((double{s.contractedFarDepth} - s.nearDepth) / s.beta) + s.nearDepth);
}

// Both squares at the step's depth: TravTwin's at full size, HomeTwin's shrunk.
void drawTravelSquares(SceneState& s, Screen& screen) {
    stepToDepth(s);
    placeMovingSquare(s, 0.75f);
    drawSquare(screen, s.movingY, s.nearSize, s.rightTopColour);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftTopColour);
}

// TravTwin's distance from HomeTwin in his forth and back systems, on the contracted depth scale.
float travelDistance(const SceneState& s) {
    return single(-double{s.maxDistance} * (double{s.depth} - s.nearDepth) /
                  ((double{s.contractedFarDepth} - s.nearDepth) * s.gamma));
}

void travelOutFrame(SceneState& s, Screen& screen) {
    drawTravelSquares(s, screen);
    s.rightBottomColour = s.rightTopColour;
    s.rightDistance = travelDistance(s);
    s.rightBottomTime = single(-double{s.rightDistance} / s.beta);
    s.rightTopTime = s.rightBottomTime;
    s.leftBottomTime = single(double{s.rightBottomTime} / s.gamma);
    s.leftTopTime = single(double{s.gamma} * s.rightBottomTime);
    s.leftDistance = single(double{s.beta} * s.leftTopTime);
    showFrame(s, screen);
    drawSquare(screen, s.movingY, s.nearSize, colour::black);
    drawSquare(screen, s.bottomRowY, s.movingSize, colour::black);
    eraseClockHands(s, screen);
}

void playTravelOutTrip(SceneState& s, Screen& screen, float lastStep) {
    for (s.step = s.nearDepth; s.step <= lastStep; s.step = single(double{s.step} + 1)) travelOutFrame(s, screen);
}

// TravTwin parks where the out-trip ended: the out-trip's last picture.
// Both squares stay erased until the turn-around's first picture draws them.
void parkTraveller(SceneState& s, Screen& screen, const RunListener& heard) {
    drawClockHands(s, screen);
    s.parkedY = s.movingY;
    announcePartialPicture(heard);
    frameDelay(s, screen);
}

// HomeTwin's clock and square turn magenta, held for a second.
void startTurnAround(SceneState& s, Screen& screen) {
    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawSquare(screen, s.movingY, s.nearSize, s.rightTopColour);
    s.rightBottomColour = colour::magenta;
    s.leftBottomColour = colour::magenta;
    waitSecondsOrKey(screen, 1);
    drawSquare(screen, s.bottomRowY, s.movingSize, colour::black);
}

// One momentary inertial system: the twins' distance is the depth's, TravTwin's clock stands at the return time.
void drawTurnFrame(SceneState& s, Screen& screen) {
    const double d = s.maxDistance;
    s.turnDistance = single((double{s.depth} - s.nearDepth) / (double{s.farDepth} - s.nearDepth) * d);
    s.turnGamma = single(d / s.turnDistance);
    s.turnBeta = single(std::sqrt(1.0 - 1.0 / (double{s.turnGamma} * s.turnGamma)) * s.turnSign);
    s.turnHomeTime = single((1.0 - double{s.turnBeta} * s.beta) * s.halfTrip);
    placeMovingSquare(s, 0.75f);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawSquare(screen, s.parkedY, s.nearSize, s.rightTopColour);
    s.rightDistance = single(-d / s.turnGamma);
    s.leftBottomTime = s.turnHomeTime;
    showFrame(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, colour::black);
    eraseClockHands(s, screen);
}

// The whole depth below the contracted far depth, where each half of the turn-around ends.
float turnNearDepth(const SceneState& s) { return single(std::floor(double{s.contractedFarDepth})); }

// From the forth system's speed to rest: the distance grows to its rest value.
void turnToRest(SceneState& s, Screen& screen) {
    const float last = s.farDepth;
    for (s.depth = turnNearDepth(s); s.depth <= last; s.depth = single(double{s.depth} + 1)) {
        s.turnSign = 1;
        drawTurnFrame(s, screen);
    }
}

// From rest to the back system's speed: the distance shrinks to the contracted value again.
void turnFromRest(SceneState& s, Screen& screen) {
    const float last = turnNearDepth(s);
    for (s.depth = s.farDepth; s.depth >= last; s.depth = single(double{s.depth} - 1)) {
        s.turnSign = -1;
        drawTurnFrame(s, screen);
    }
}

// After each half of the turn-around: HomeTwin's square and the hands held for a second.
void holdTurnHalfEnd(SceneState& s, Screen& screen) {
    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawClockHands(s, screen);
    waitSecondsOrKey(screen, 1);
    eraseClockHands(s, screen);
}

// At rest with HomeTwin the parked TravTwin turns green.
void holdRestPoint(SceneState& s, Screen& screen) {
    holdTurnHalfEnd(s, screen);
    s.rightTopColour = colour::green;
    drawSquare(screen, s.parkedY, s.nearSize, s.rightTopColour);
}

// The way back's first picture: TravTwin leaves the turn-around point. Its
// square and the hands are erased until the first back-trip frame draws them.
void leaveTurnAround(SceneState& s, Screen& screen, const RunListener& heard) {
    drawSquare(screen, s.parkedY, s.nearSize, colour::black);
    announcePartialPicture(heard);
    frameDelay(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, colour::black);
    s.rightTopColour = colour::green;
    s.rightBottomColour = s.rightTopColour;
    s.leftBottomColour = s.leftTopColour;
}

void travelBackFrame(SceneState& s, Screen& screen) {
    drawTravelSquares(s, screen);
    s.leftTopColour = colour::white;
    s.rightTopColour = colour::green;
    s.rightDistance = travelDistance(s);
    s.rightBottomTime = single(2.0 * s.halfTrip / s.gamma + double{s.rightDistance} / s.beta);
    s.rightTopTime = s.rightBottomTime;
    s.leftBottomTime = single(2.0 * s.halfTrip + double{s.rightDistance} / (double{s.gamma} * s.beta));
    s.leftTopTime = single(double{s.gamma} * s.rightBottomTime);
    s.leftDistance = single((2.0 * s.halfTrip - s.leftTopTime) * s.beta);
    showFrame(s, screen);
    // The last frame leaves both squares standing, in TravTwin's colour.
    s.backEraseColour = s.depth == s.nearDepth ? s.rightTopColour : colour::black;
    drawSquare(screen, s.movingY, s.nearSize, s.backEraseColour);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.backEraseColour);
    eraseClockHands(s, screen);
}

void playTravelBackTrip(SceneState& s, Screen& screen, float firstStep) {
    const float last = s.nearDepth;
    for (s.step = firstStep; s.step >= last; s.step = single(double{s.step} - 1)) travelBackFrame(s, screen);
}

// The reunited twins stand as one green square at home.
void closeTravelObservation(SceneState& s, Screen& screen) {
    drawClockHands(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.rightTopColour);
}
}  // namespace

void runHomeObservation(SceneState& s, Screen& screen, const RunListener& heard) {
    announce(heard, 1, RunPhase::OutTrip);
    openHomeObservation(s, screen);
    playHomeOutTrip(s, screen);
    announce(heard, 1, RunPhase::TurnAround);
    pauseAtHomeTurnAround(s, screen);
    announce(heard, 1, RunPhase::WayBack);
    playHomeBackTrip(s, screen);
    drawClockHands(s, screen);
}

void runTravelObservation(SceneState& s, Screen& screen, const RunListener& heard) {
    announce(heard, 2, RunPhase::OutTrip);
    const float lastStep = openTravelObservation(s, screen);
    playTravelOutTrip(s, screen, lastStep);
    parkTraveller(s, screen, heard);
    announce(heard, 2, RunPhase::TurnToRest);
    startTurnAround(s, screen);
    turnToRest(s, screen);
    holdRestPoint(s, screen);
    announce(heard, 2, RunPhase::TurnFromRest);
    turnFromRest(s, screen);
    holdTurnHalfEnd(s, screen);
    announce(heard, 2, RunPhase::WayBack);
    leaveTurnAround(s, screen, heard);
    playTravelBackTrip(s, screen, lastStep);
    closeTravelObservation(s, screen);
}
