/*
 * Plays both observations on a harness, records the scene state at every frame and compares chosen
 * frames with exact single-precision values. The first observation counts steps from 100 to 1100
 * and back, while the second moves through an out-trip, a turn-around in two halves and a
 * back-trip whose lengths depend on the speed. Frame indexes are therefore computed from the step
 * or from a layout of phase lengths. The last two tests record times instead of states, to show
 * how a key press shortens a pause without being consumed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/observations.h"
#include "support/harness.h"

namespace {
// Recording has to be switched on before the run. The frames belong to the harness, and returning
// through the reference copies them before the harness is destroyed.
std::vector<SceneState> homeFrames(float beta) {
    Harness h(beta);
    auto& frames = h.recordFrames();
    runHomeObservation(h.state, h.screen);
    return frames;
}

struct TravelRun {
    std::vector<SceneState> frames;
    SceneState end;
};

// Runs the first observation unrecorded, so that the second starts from the state the first leaves
// behind and the frames hold the second alone. Both the frames and the final state are copied out
// before the harness goes.
TravelRun travelFrames(float beta) {
    Harness h(beta);
    runHomeObservation(h.state, h.screen);
    auto& frames = h.recordFrames();
    runTravelObservation(h.state, h.screen);
    return {frames, h.state};
}

// The frames of observation 2 in order: out-trip, one pause before the turn-around,
// both halves of it, one pause after, back-trip.
struct TravelLayout {
    int out, turnHalf;
    // Index `out` itself is the single pause frame, hence the extra 1. For half light speed, out =
    // 867 and turnHalf = 68 put the first turn frame at 868, the second half at 936, the first
    // back frame at 1005 and the total at 1872.
    int firstTurn() const { return out + 1; }
    int secondHalf() const { return firstTurn() + turnHalf; }
    int firstBack() const { return secondHalf() + turnHalf + 1; }
    int total() const { return firstBack() + out; }
};
}  // namespace

TEST(HomeObservation, PlaysTwoTimes1001FramesForEverySpeed) {
    for (float beta : {0.5f, 0.1f, 0.8f, 0.9999f}) {
        const auto frames = homeFrames(beta);
        // Step 1100 is played twice, once at the end of each trip, which gives 2 * 1001 frames.
        // The assertion stops the test before the fixed indexes below could run past the end.
        ASSERT_EQ(2002u, frames.size()) << beta;
        EXPECT_EQ(100, frames.front().step);
        EXPECT_EQ(1100, frames[1000].step);
        EXPECT_EQ(1100, frames[1001].step);
        EXPECT_EQ(100, frames.back().step);
        const SceneState& first = frames.front();
        for (float v : {first.leftTopTime, first.leftBottomTime, first.rightTopTime, first.rightBottomTime,
                        first.leftDistance, first.rightDistance})
            EXPECT_EQ(0, v) << beta;
        const SceneState& last = frames.back();
        EXPECT_EQ(100, last.leftTopTime);
        EXPECT_EQ(100, last.leftBottomTime);
        // The division is done in double and rounded once to single; exact equality depends on
        // that. At half light speed it gives 100 / 1.1547 = 86.60254.
        EXPECT_EQ(static_cast<float>(2 * 50 / double{last.gamma}), last.rightTopTime) << beta;
        EXPECT_EQ(last.rightTopTime, last.rightBottomTime) << beta;
        EXPECT_EQ(0, last.leftDistance);
        // Unlike the left distance, the right one is only near zero, because the subtraction at
        // the end of the trip may leave a rounding remainder.
        EXPECT_NEAR(0, last.rightDistance, 1e-5) << beta;
        EXPECT_EQ(13, frames[1000].rightBottomColour) << "the out-trip ends in the turn phase, beta " << beta;
        EXPECT_EQ(2, last.rightBottomColour) << "the back-trip ends in the back phase, beta " << beta;
    }
}

TEST(HomeObservation, HalfLightSpeedValuesAtTheListedSteps) {
    enum class Trip { Out, Back };
    struct Case {
        Trip trip;
        int step;
        float SceneState::*field;
        const char* name;
        float expected;
    };
// Expands to two initialisers, the member pointer and its name as text, so a failure message
// cannot name a different field from the one compared.
#define FIELD(field) &SceneState::field, #field
    // HomeTwin's time advances 0.05 per step, so out-trip step 600 gives 500 * 0.05 = 25. The turn
    // phase follows step 850, where that time is 50 / gamma^2 = 37.5. From then on TravTwin's
    // lower clock stands at 43.30127 and the speed falls as (50 - time) / 25: step 1000 has time
    // 45 and speed 0.2, and the distance is 25 * sqrt(1 - 0.04) = 24.494898.
    const Case cases[] = {
        {Trip::Out, 600, FIELD(leftBottomTime), 25},
        {Trip::Out, 600, FIELD(rightTopTime), 21.650635f},
        {Trip::Out, 600, FIELD(rightBottomTime), 28.867514f},
        {Trip::Out, 600, FIELD(rightDistance), -14.433757f},
        {Trip::Out, 850, FIELD(leftBottomTime), 37.5f},
        {Trip::Out, 850, FIELD(rightBottomColour), 6},
        {Trip::Out, 850, FIELD(rightBottomTime), 43.30127f},
        {Trip::Out, 850, FIELD(rightDistance), -21.650635f},
        {Trip::Out, 851, FIELD(leftBottomTime), 37.55f},
        {Trip::Out, 851, FIELD(rightBottomColour), 13},
        {Trip::Out, 851, FIELD(rightTopColour), 6},
        {Trip::Out, 851, FIELD(rightBottomTime), 43.30127f},
        {Trip::Out, 851, FIELD(rightDistance), -21.679424f},
        {Trip::Out, 1000, FIELD(leftBottomTime), 45},
        {Trip::Out, 1000, FIELD(turnBeta), 0.2f},
        {Trip::Out, 1000, FIELD(rightDistance), -24.494898f},
        {Trip::Out, 1100, FIELD(leftBottomTime), 50},
        {Trip::Out, 1100, FIELD(rightDistance), -25},
        {Trip::Back, 851, FIELD(leftBottomTime), 62.45f},
        {Trip::Back, 851, FIELD(rightBottomColour), 13},
        {Trip::Back, 851, FIELD(rightTopColour), 2},
        {Trip::Back, 851, FIELD(rightDistance), -21.679424f},
        {Trip::Back, 850, FIELD(leftBottomTime), 62.5f},
        {Trip::Back, 850, FIELD(rightBottomColour), 2},
        {Trip::Back, 850, FIELD(rightBottomTime), 43.30127f},
        {Trip::Back, 850, FIELD(rightDistance), -21.650635f},
        {Trip::Back, 400, FIELD(leftBottomTime), 85},
        {Trip::Back, 400, FIELD(rightBottomTime), 69.28203f},
        {Trip::Back, 400, FIELD(rightDistance), -8.660255f},
        {Trip::Back, 400, FIELD(rightTopTime), 73.61216f},
        {Trip::Back, 100, FIELD(rightTopTime), 86.60254f},
    };
#undef FIELD
    const auto f = homeFrames(0.5f);
    const auto at = [&](Trip trip, int step) -> const SceneState& {
        // Out-trip step 100 is index 0. The back-trip starts at index 1001 with step 1100 and
        // counts down, so back step 850 is index 1251.
        return f[static_cast<std::size_t>(trip == Trip::Out ? step - 100 : 1001 + 1100 - step)];
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, at(c.trip, c.step).*c.field)
            << c.name << " at " << (c.trip == Trip::Out ? "out" : "back") << "-trip step " << c.step;
    EXPECT_NEAR(0, at(Trip::Out, 1100).turnBeta, 1e-7);
}

TEST(HomeObservation, TurnPhaseBoundariesAtExtremeAndHighSpeeds) {
    const auto fast = homeFrames(0.9999f);
    EXPECT_EQ(6, fast[0].rightBottomColour);
    // The turn begins at time 50 / gamma^2, here about 0.01, so the very first step of 0.05 is
    // already past it. Only step 100 at either end lies outside the turn phase.
    EXPECT_EQ(13, fast[1].rightBottomColour);
    EXPECT_NEAR(0.050045, fast[1].leftBottomTime, 5e-7);
    EXPECT_EQ(50.045044f, fast[1000].leftBottomTime);
    // The two frames at step 1100 mirror each other about 50: 50.045044 + 49.954956 = 100.
    EXPECT_EQ(49.954956f, fast[1001].leftBottomTime);
    EXPECT_EQ(13, fast[2000].rightBottomColour);
    EXPECT_EQ(2, fast[2001].rightBottomColour);

    const auto f8 = homeFrames(0.8f);
    EXPECT_EQ(18.0f, f8[360].leftBottomTime);
    // The boundary is 50 * 0.36 = 18, and the frame that shows exactly 18 already counts as
    // turning. At half light speed the frame at exactly 37.5 still belongs to the out-trip, so a
    // changed comparison or rounding shows up in one of the two tests.
    EXPECT_EQ(13, f8[360].rightBottomColour);
    EXPECT_EQ(6, f8[359].rightBottomColour);
}

TEST(TravelObservation, FrameCountsForEachSpeed) {
    struct Case {
        float beta;
        TravelLayout layout;
        // The turn starts on a whole depth, the contracted far depth with its fraction dropped:
        // 533.0127 gives 533 and 199.49875 gives 199.
        float turnFirstDepth;
    };
    const Case cases[] = {
        {0.5f, {867, 68}, 533},
        {0.8f, {600, 321}, 580},
        {0.1f, {995, 2}, 199},
        {0.9999f, {15, 986}, 114},
    };
    for (const Case& c : cases) {
        const TravelRun run = travelFrames(c.beta);
        const auto& f = run.frames;
        const TravelLayout& l = c.layout;
        // An assertion rather than an expectation, since every index below is taken from the
        // layout.
        ASSERT_EQ(static_cast<std::size_t>(l.total()), f.size()) << c.beta;
        EXPECT_EQ(100 + l.out - 1, f[static_cast<std::size_t>(l.out - 1)].step) << c.beta;
        EXPECT_EQ(c.turnFirstDepth, f[static_cast<std::size_t>(l.firstTurn())].depth) << c.beta;
        EXPECT_EQ(1, f[static_cast<std::size_t>(l.firstTurn())].turnSign);
        // The farthest depth is shown twice, as the last frame of the first half and the first of
        // the second; only the sign of the turn changes between them.
        EXPECT_EQ(run.end.farDepth, f[static_cast<std::size_t>(l.secondHalf() - 1)].depth);
        EXPECT_EQ(run.end.farDepth, f[static_cast<std::size_t>(l.secondHalf())].depth);
        EXPECT_EQ(-1, f[static_cast<std::size_t>(l.secondHalf())].turnSign);
        EXPECT_EQ(c.turnFirstDepth, f[static_cast<std::size_t>(l.firstBack() - 2)].depth);
        EXPECT_EQ(100 + l.out - 1, f[static_cast<std::size_t>(l.firstBack())].step);
        EXPECT_EQ(100, f.back().step);
        EXPECT_EQ(7, run.end.leftTopColour);
        EXPECT_EQ(2, run.end.rightTopColour);
        EXPECT_EQ(2, run.end.rightBottomColour);
        EXPECT_EQ(7, run.end.leftBottomColour);
    }
}

TEST(TravelObservation, HalfLightSpeedValues) {
    const TravelRun run = travelFrames(0.5f);
    const auto& f = run.frames;
    const TravelLayout l{867, 68};
    EXPECT_EQ(533.0127f, run.end.contractedFarDepth);

    const SceneState& s300 = f[200];
    EXPECT_EQ(200, s300.depth);
    // Depth grows by 20 per light year from 100, so a distance of 5 stands at depth 200.
    // TravTwin's 10 years appear as 10 / gamma = 8.66 on one home clock and 10 * gamma = 11.547 on
    // the other, and the left distance is half of the latter.
    EXPECT_EQ(-5, s300.rightDistance);
    EXPECT_EQ(10, s300.rightTopTime);
    EXPECT_EQ(10, s300.rightBottomTime);
    EXPECT_EQ(8.6602545f, s300.leftBottomTime);
    EXPECT_EQ(11.547005f, s300.leftTopTime);
    EXPECT_EQ(5.7735023f, s300.leftDistance);

    const SceneState& lastOut = f[866];
    EXPECT_EQ(533, lastOut.depth);
    EXPECT_EQ(43.300003f, lastOut.rightBottomTime);
    EXPECT_EQ(37.498905f, lastOut.leftBottomTime);
    EXPECT_EQ(49.998535f, lastOut.leftTopTime);
    EXPECT_EQ(-21.650002f, lastOut.rightDistance);

    const SceneState& firstTurn = f[static_cast<std::size_t>(l.firstTurn())];
    // During the turn gamma comes from the depth: (600 - 100) / (533 - 100) = 1.1547344. The speed
    // follows as sqrt(1 - 1 / gamma^2) = 0.500044 and HomeTwin's time as 50 - 25 * 0.500044 =
    // 37.4989.
    EXPECT_EQ(1.1547344f, firstTurn.turnGamma);
    EXPECT_EQ(0.50004393f, firstTurn.turnBeta);
    EXPECT_EQ(37.498901f, firstTurn.leftBottomTime);
    EXPECT_EQ(-21.650002f, firstTurn.rightDistance);
    EXPECT_EQ(13, firstTurn.leftBottomColour);
    EXPECT_EQ(13, firstTurn.rightBottomColour);
    EXPECT_EQ(43.300003f, firstTurn.rightBottomTime) << "TravTwin's clock stands during the turn-around";

    for (int index : {l.secondHalf() - 1, l.secondHalf()}) {
        const SceneState& rest = f[static_cast<std::size_t>(index)];
        EXPECT_EQ(600, rest.depth);
        EXPECT_EQ(1, rest.turnGamma);
        EXPECT_EQ(0, rest.turnBeta);
        EXPECT_EQ(50, rest.leftBottomTime);
        EXPECT_EQ(-25, rest.rightDistance);
    }
    EXPECT_EQ(6, f[static_cast<std::size_t>(l.secondHalf() - 1)].rightTopColour);
    EXPECT_EQ(2, f[static_cast<std::size_t>(l.secondHalf())].rightTopColour);

    const SceneState& lastTurn = f[static_cast<std::size_t>(l.firstBack() - 2)];
    EXPECT_EQ(-0.50004393f, lastTurn.turnBeta);
    // The same depth as in the first turn frame with the speed negated, so the time lies as far
    // beyond 50 as it lay before it.
    EXPECT_EQ(62.501099f, lastTurn.leftBottomTime);

    const SceneState& firstBack = f[static_cast<std::size_t>(l.firstBack())];
    // Back-trip times mirror the last out-trip frame within the whole trip: 86.60254 - 43.3 =
    // 43.30254 here, and 100 - 37.498905 = 62.501095 for HomeTwin.
    EXPECT_EQ(43.30254f, firstBack.rightBottomTime);
    EXPECT_EQ(62.501095f, firstBack.leftBottomTime);
    EXPECT_EQ(50.001465f, firstBack.leftTopTime);
    EXPECT_EQ(7, firstBack.leftBottomColour);
    EXPECT_EQ(2, firstBack.rightBottomColour);

    const SceneState& last = f.back();
    EXPECT_EQ(100, last.leftTopTime);
    EXPECT_EQ(100, last.leftBottomTime);
    EXPECT_EQ(86.60254f, last.rightTopTime);
    EXPECT_EQ(86.60254f, last.rightBottomTime);
    EXPECT_NEAR(0, last.leftDistance, 1e-5);
    EXPECT_NEAR(0, last.rightDistance, 1e-5);
}

TEST(TravelObservation, FirstTurnFramesAtOtherSpeeds) {
    const TravelRun fast = travelFrames(0.8f);
    EXPECT_EQ(580, fast.end.contractedFarDepth);
    EXPECT_EQ(579.2f, fast.frames[599].depth);
    const SceneState& turn8 = fast.frames[601];
    EXPECT_EQ(1.6666666f, turn8.turnGamma);
    EXPECT_EQ(0.8f, turn8.turnBeta);
    EXPECT_EQ(17.999998f, turn8.leftBottomTime);
    EXPECT_EQ(-24, turn8.rightDistance);

    const TravelRun slow = travelFrames(0.1f);
    EXPECT_EQ(199.49875f, slow.end.contractedFarDepth);
    EXPECT_EQ(49.450874f, slow.frames[994].leftBottomTime);
    const SceneState& turn1 = slow.frames[996];
    // Starting at depth 199 instead of 199.49875 makes gamma 100 / 99, so the turn begins at speed
    // 0.141 rather than 0.1, and HomeTwin's time of 49.29 is lower than the 49.45 of the last
    // out-trip frame.
    EXPECT_EQ(0.14106785f, turn1.turnBeta);
    EXPECT_EQ(49.294662f, turn1.leftBottomTime);

    EXPECT_EQ(114.128815f, travelFrames(0.9999f).end.contractedFarDepth);
}

TEST(HomeObservation, KeyCutsTheTurnAroundPauseShortAndStaysQueued) {
    Harness h(0.5f);
    const Ticks start = h.platform.now();
    std::vector<Ticks> times;
    h.screen.onFramePause = [&] { times.push_back(h.platform.now()); };
    const Ticks pressed = start + 1001 * framePeriod + seconds(0.25);
    h.platform.keyAt(pressed, "k");
    runHomeObservation(h.state, h.screen);
    ASSERT_EQ(2002u, times.size());
    // The 1001 out-trip frames take one period each and then the pause begins, so a key 0.25
    // seconds into it must bring the next frame at that very instant. Exact equality leaves no
    // room for drawing to take time on the harness clock.
    EXPECT_EQ(pressed, times[1001]);
    EXPECT_EQ("k", h.screen.keys.poll());
}

TEST(TravelObservation, KeyCutsThePauseBeforeTheTurnAroundShortAndStaysQueued) {
    const TravelLayout l{867, 68};
    auto frameTimes = [&](bool pressKey) {
        Harness h(0.5f);
        std::vector<Ticks> times;
        h.screen.onFramePause = [&] { times.push_back(h.platform.now()); };
        // The pause begins one period after the frame that starts the turn-around.
        const Ticks pauseStart = h.platform.now() + (l.firstTurn() - 0) * framePeriod;
        if (pressKey) h.platform.keyAt(pauseStart + seconds(0.1), "1");
        runTravelObservation(h.state, h.screen);
        EXPECT_EQ(pressKey ? "1" : "", h.screen.keys.poll());
        return times;
    };
    const auto unhurried = frameTimes(false);
    const auto hurried = frameTimes(true);
    ASSERT_EQ(static_cast<std::size_t>(l.total()), unhurried.size());
    ASSERT_EQ(unhurried.size(), hurried.size());
    const auto gap = [](const std::vector<Ticks>& t, int i) {
        // Time between frame i and the one before it, so a pause shows up in the gap of the frame
        // that follows it. Index 0 is not allowed.
        return t[static_cast<std::size_t>(i)] - t[static_cast<std::size_t>(i - 1)];
    };
    EXPECT_GT(gap(unhurried, l.firstTurn()), seconds(0.98));
    EXPECT_LT(gap(hurried, l.firstTurn()), seconds(0.12));
    // The key is still queued when the two later pauses begin. If a pause looked for a waiting key
    // instead of a newly arriving one, both gaps would shrink to a single frame period.
    EXPECT_GT(gap(hurried, l.secondHalf()), seconds(0.98)) << "a queued key does not end the next pause";
    EXPECT_GT(gap(hurried, l.firstBack() - 1), seconds(0.98));
}
