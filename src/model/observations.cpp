/*
 * Animates a round trip of two twins under special relativity, once as HomeTwin observes it and
 * once as TravTwin does. Each run steps out and back, and each frame derives depth, distances and
 * clock times into the shared SceneState, draws squares, hands and data panel, waits, then erases
 * by repainting in colour 0. TravTwin's run adds a turn phase between the two ways. The start-up
 * constants and the results of deriveTrip and resetScene must be in the state before either run.
 */
#include "model/observations.h"

#include <cmath>

#include "model/scene_state.h"
#include "scene/clocks.h"
#include "scene/data_panel.h"
#include "scene/squares.h"
#include "screen/keyboard.h"

namespace {
constexpr float white = 7;
constexpr float orange = 6;
constexpr float green = 2;
constexpr float magenta = 13;

float single(double value) { return static_cast<float>(value); }

// Overwrites movingY and movingSize, which the erasing drawSquare calls use again, so the old
// square must be erased before the next placement.
void placeMovingSquare(SceneState& s, float heightFactor) {
    const Projection p = projectDepth(s, s.depth, heightFactor);
    s.movingY = p.y;
    s.movingSize = p.side;
}

// Depth advances by beta per step: with nearDepth 100 and beta 0.6, step 500 lies at depth 340.
void stepToDepth(SceneState& s) { s.depth = single(s.nearDepth + (double{s.step} - s.nearDepth) * s.beta); }

// HomeTwin's moments between the two inertial systems of TravTwin: paired with
// the return event in the momentary system of speed (1 - t/H)/beta.
void homeTurnPhase(SceneState& s, float t) {
    // For beta 0.6 and halfTrip 50 this falls from 0.6 at t = 32 through 0 at t = 50 to -0.6 at t
    // = 68. Within the turn times its size stays at beta or below, which keeps the square root
    // below real and non-zero.
    s.turnBeta = single((1.0 - double{t} / s.halfTrip) / s.beta);
    s.turnGamma = single(1.0 / std::sqrt(1.0 - double{s.turnBeta} * s.turnBeta));
    s.rightDistance = single(-double{s.maxDistance} / s.turnGamma);
}

// Observation 1's frame up to HomeTwin's distance: TravTwin's square at the step's depth.
void beginHomeFrame(SceneState& s, Screen& screen) {
    stepToDepth(s);
    placeMovingSquare(s, 1);
    drawSquare(screen, s.movingY, s.movingSize, s.rightTopColour);
    // Set anew in each frame because the turn phase changes rightBottomColour to magenta after
    // this call.
    s.rightBottomColour = s.rightTopColour;
    s.leftBottomColour = s.leftTopColour;
    s.leftDistance =
        single((double{s.depth} - s.nearDepth) / (double{s.farDepth} - s.nearDepth) * s.maxDistance);
}

void showFrame(SceneState& s, Screen& screen) {
    drawClockHands(s, screen);
    printDataPanel(s, screen);
    frameDelay(s, screen);
}

// Works back from the depth the caller set: the distance gives gamma, gamma the speed, and the
// speed HomeTwin's time. For beta 0.6, depth 580 of 700 gives distance 24 of 30, gamma 1.25, speed
// 0.6 and time 32; at depth 700 the speed is 0 and the time 50. The depth must lie above
// nearDepth, or turnDistance is 0 and the division fails.
void drawTurnFrame(SceneState& s, Screen& screen) {
    const double d = s.maxDistance;
    s.turnDistance = single((double{s.depth} - s.nearDepth) / (double{s.farDepth} - s.nearDepth) * d);
    s.turnGamma = single(d / s.turnDistance);
    // The root yields only the size of the speed, so turnSign supplies the direction: with -1, the
    // time for depth 580 becomes 68 instead of 32.
    s.turnBeta = single(std::sqrt(1.0 - 1.0 / (double{s.turnGamma} * s.turnGamma)) * s.turnSign);
    s.turnHomeTime = single((1.0 - double{s.turnBeta} * s.beta) * s.halfTrip);
    placeMovingSquare(s, 0.75f);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawSquare(screen, s.parkedY, s.nearSize, s.rightTopColour);
    s.rightDistance = single(-d / s.turnGamma);
    s.leftBottomTime = s.turnHomeTime;
    showFrame(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, 0);
    eraseClockHands(s, screen);
}

// TravTwin's distance from HomeTwin in his forth and back systems, on the contracted depth scale.
float travelDistance(const SceneState& s) {
    // At contractedFarDepth the fraction is 1 / gamma and the result -maxDistance / gamma: -24 for
    // beta 0.6.
    return single(-double{s.maxDistance} * (double{s.depth} - s.nearDepth) /
                  ((double{s.contractedFarDepth} - s.nearDepth) * s.gamma));
}
}  // namespace

void runHomeObservation(SceneState& s, Screen& screen) {
    drawObservationHeader(s, screen, "(v = #.##c)");
    s.leftTitle = "1: OBSERVATION HOMETWIN";
    s.rightTitle = "(corresp. data TravTwin)";
    s.rightTopColour = orange;
    drawDials(s, screen);

    const double H = s.halfTrip;
    const double D = s.maxDistance;

    const float outLast = s.lastStep;
    for (s.step = s.nearDepth; s.step <= outLast; s.step = single(double{s.step} + 1)) {
        beginHomeFrame(s, screen);
        s.leftTopTime = single(double{s.leftDistance} / s.beta);
        s.leftBottomTime = s.leftTopTime;
        const float t = s.leftBottomTime;
        // The branches meet without a jump: for beta 0.6, t = 32 gives a time of 40 and a distance
        // of -24 either way. After that the time stays at 40 while the distance grows to -30 at t
        // = 50.
        if (t <= s.turnStartTime) {
            s.rightBottomTime = single(double{s.gamma} * t);
            s.rightDistance = single(-double{s.beta} * s.rightBottomTime);
        } else {
            s.rightBottomColour = magenta;
            s.rightBottomTime = single(H / s.gamma);
            homeTurnPhase(s, t);
        }
        s.rightTopTime = single(double{t} / s.gamma);
        showFrame(s, screen);
        drawSquare(screen, s.movingY, s.movingSize, 0);
        // TravTwin's erasure blanks the pixels it shares with HomeTwin's square.
        drawSquare(screen, s.bottomRowY, s.nearSize, s.leftTopColour);
        eraseClockHands(s, screen);
    }

    // The loop erased its last square, so it is drawn again at the same place to stand during the
    // pause.
    drawSquare(screen, s.movingY, s.movingSize, s.rightTopColour);
    drawClockHands(s, screen);
    waitSecondsOrKey(screen, 1);
    drawSquare(screen, s.movingY, s.movingSize, 0);
    s.rightTopColour = green;

    const float backLast = s.nearDepth;
    for (s.step = s.lastStep; s.step >= backLast; s.step = single(double{s.step} - 1)) {
        beginHomeFrame(s, screen);
        // Time runs on from halfTrip as the distance shrinks: for beta 0.6, distance 15 on the way
        // back is time 75.
        s.leftTopTime = single((D - s.leftDistance) / s.beta + H);
        s.leftBottomTime = s.leftTopTime;
        const float t = s.leftBottomTime;
        if (t < s.turnEndTime) {
            s.rightBottomTime = s.travHalfTrip;
            homeTurnPhase(s, t);
            s.rightBottomColour = magenta;
        } else {
            // Counts back from the end of the trip: for beta 0.6, t = 68 gives 80 - 32 * 1.25 =
            // 40, where the turn phase stopped, and t = 100 gives 80 and distance 0.
            s.rightBottomTime = single(2.0 * s.travHalfTrip - (2.0 * H - t) * s.gamma);
            s.rightDistance = single((double{s.rightBottomTime} - s.travHalfTrip) * s.beta + s.travNegDistance);
        }
        s.rightTopTime = single(double{t} / s.gamma);
        showFrame(s, screen);
        drawSquare(screen, s.movingY, s.movingSize, 0);
        drawSquare(screen, s.bottomRowY, s.nearSize, s.leftBottomColour);
        eraseClockHands(s, screen);
    }

    drawClockHands(s, screen);
}

void runTravelObservation(SceneState& s, Screen& screen) {
    drawObservationHeader(s, screen, "(v =-#.##c)");
    s.leftTitle = "(corresp. data HomeTwin)";
    s.rightTitle = "2: OBSERVATION TRAVTWIN";
    drawDials(s, screen);
    s.rightTopColour = orange;
    // For beta 0.6 the far depth of 700 shrinks to 100 + 600 / 1.25 = 580.
    s.contractedFarDepth = single(s.nearDepth + (double{s.farDepth} - s.nearDepth) / s.gamma);
    // The floor is of the unrounded quotient, like farDepth's.
    const float travLastStep =
        single(std::floor((double{s.contractedFarDepth} - s.nearDepth) / s.beta) + s.nearDepth);

    const double H = s.halfTrip;

    // For beta 0.6 the last step is 899, not 900: the stored speed is slightly above 0.6, so the
    // quotient falls just short of 800.
    for (s.step = s.nearDepth; s.step <= travLastStep; s.step = single(double{s.step} + 1)) {
        stepToDepth(s);
        placeMovingSquare(s, 0.75f);
        // Here TravTwin's square keeps nearSize and HomeTwin's takes the projected size, the
        // reverse of observation 1.
        drawSquare(screen, s.movingY, s.nearSize, s.rightTopColour);
        drawSquare(screen, s.bottomRowY, s.movingSize, s.leftTopColour);
        s.rightBottomColour = s.rightTopColour;
        s.rightDistance = travelDistance(s);
        // For beta 0.6 at depth 340 the distance is -12, so TravTwin's time is 20, HomeTwin's
        // times are 16 and 25, and HomeTwin's distance is 15.
        s.rightBottomTime = single(-double{s.rightDistance} / s.beta);
        s.rightTopTime = s.rightBottomTime;
        s.leftBottomTime = single(double{s.rightBottomTime} / s.gamma);
        s.leftTopTime = single(double{s.gamma} * s.rightBottomTime);
        s.leftDistance = single(double{s.beta} * s.leftTopTime);
        showFrame(s, screen);
        drawSquare(screen, s.movingY, s.nearSize, 0);
        drawSquare(screen, s.bottomRowY, s.movingSize, 0);
        eraseClockHands(s, screen);
    }

    drawClockHands(s, screen);
    // Kept apart because each turn frame overwrites movingY, while TravTwin's square must stay on
    // this row until the turn is over.
    s.parkedY = s.movingY;
    frameDelay(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawSquare(screen, s.movingY, s.nearSize, s.rightTopColour);
    s.rightBottomColour = magenta;
    s.leftBottomColour = magenta;
    waitSecondsOrKey(screen, 1);
    drawSquare(screen, s.bottomRowY, s.movingSize, 0);

    const float turnFirstDepth = single(std::floor(double{s.contractedFarDepth}));
    const float turnLastDepth = s.farDepth;
    // The turn counts whole depths instead of steps, from the contracted far depth, rounded down,
    // to the full one.
    for (s.depth = turnFirstDepth; s.depth <= turnLastDepth; s.depth = single(double{s.depth} + 1)) {
        s.turnSign = 1;
        drawTurnFrame(s, screen);
    }

    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawClockHands(s, screen);
    waitSecondsOrKey(screen, 1);
    eraseClockHands(s, screen);
    s.rightTopColour = green;
    drawSquare(screen, s.parkedY, s.nearSize, s.rightTopColour);

    for (s.depth = s.farDepth; s.depth >= turnFirstDepth; s.depth = single(double{s.depth} - 1)) {
        s.turnSign = -1;
        drawTurnFrame(s, screen);
    }

    drawSquare(screen, s.bottomRowY, s.movingSize, s.leftBottomColour);
    drawClockHands(s, screen);
    waitSecondsOrKey(screen, 1);
    eraseClockHands(s, screen);
    drawSquare(screen, s.parkedY, s.nearSize, 0);
    frameDelay(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, 0);
    // Ends the magenta of the turn before the way back starts.
    s.rightTopColour = green;
    s.rightBottomColour = s.rightTopColour;
    s.leftBottomColour = s.leftTopColour;

    const float backLast = s.nearDepth;
    for (s.step = travLastStep; s.step >= backLast; s.step = single(double{s.step} - 1)) {
        stepToDepth(s);
        placeMovingSquare(s, 0.75f);
        drawSquare(screen, s.movingY, s.nearSize, s.rightTopColour);
        drawSquare(screen, s.bottomRowY, s.movingSize, s.leftTopColour);
        s.leftTopColour = white;
        s.rightTopColour = green;
        s.rightDistance = travelDistance(s);
        // Mirrors the way out from the trip's end: for beta 0.6, distance -24 gives time 40 and
        // distance 0 gives 80, while leftBottomTime goes from 68 to 100.
        s.rightBottomTime = single(2.0 * H / s.gamma + double{s.rightDistance} / s.beta);
        s.rightTopTime = s.rightBottomTime;
        s.leftBottomTime = single(2.0 * H + double{s.rightDistance} / (double{s.gamma} * s.beta));
        s.leftTopTime = single(double{s.gamma} * s.rightBottomTime);
        s.leftDistance = single((2.0 * H - s.leftTopTime) * s.beta);
        showFrame(s, screen);
        // The last frame leaves both squares standing, in TravTwin's colour.
        s.backEraseColour = s.depth == s.nearDepth ? s.rightTopColour : 0;
        // The comparison is exact: step counts down in whole numbers to nearDepth, where
        // stepToDepth adds 0 * beta.
        drawSquare(screen, s.movingY, s.nearSize, s.backEraseColour);
        drawSquare(screen, s.bottomRowY, s.movingSize, s.backEraseColour);
        eraseClockHands(s, screen);
    }

    // The last frame erased its hands, so they are drawn again to stay with the final picture.
    drawClockHands(s, screen);
    drawSquare(screen, s.bottomRowY, s.movingSize, s.rightTopColour);
}
