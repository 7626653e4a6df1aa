#include <gtest/gtest.h>

#include "presenter/controls.h"
#include "presenter/timeline.h"

namespace {
constexpr Ticks frame = std::chrono::milliseconds(100);
constexpr Ticks wait = std::chrono::seconds(1);

// A small run: observation 1 with 12 frames out, a wait, 12 frames back and
// the pause; observation 2 with 3 frames out, 2 + 2 of the sweep and 3 back.
Timeline smallRun() {
    Timeline t;
    Ticks at{0};
    Ticks observationStart{0};
    auto add = [&](int observation, RunPhase phase, Ticks duration, int count) {
        for (int i = 0; i < count; ++i) {
            t.add({at, duration, observation, phase, at - observationStart});
            at += duration;
        }
    };
    add(1, RunPhase::OutTrip, frame, 12);       // 0..11
    add(1, RunPhase::TurnAround, wait, 1);      // 12
    add(1, RunPhase::WayBack, frame, 12);       // 13..24
    add(1, RunPhase::Pause, wait * 3, 1);       // 25
    observationStart = at;
    add(2, RunPhase::OutTrip, frame, 3);        // 26..28
    add(2, RunPhase::TurnToRest, frame, 2);     // 29, 30
    add(2, RunPhase::TurnFromRest, frame, 2);   // 31, 32
    add(2, RunPhase::WayBack, frame, 3);        // 33..35
    return t;
}
}  // namespace

TEST(Timeline, PhaseJumpsGoToPhaseStarts) {
    const Timeline t = smallRun();
    struct Case {
        std::size_t from, next, earlier;
    } cases[] = {
        {0, 12, 0},    {5, 12, 0},    {12, 13, 0},   {13, 25, 12},  {20, 25, 13}, {25, 26, 13},
        {26, 29, 25},  {29, 31, 26},  {30, 31, 29},  {31, 33, 29},  {33, 35, 31}, {35, 35, 33},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, t.nextPhaseStart(c.from)) << c.from;
        EXPECT_EQ(c.earlier, t.earlierPhaseStart(c.from)) << c.from;
    }
}

TEST(Timeline, HomeAndEndStayInTheObservation) {
    const Timeline t = smallRun();
    for (std::size_t i : {0u, 12u, 25u}) {
        EXPECT_EQ(0u, t.observationStart(i));
        EXPECT_EQ(25u, t.observationEnd(i));
    }
    for (std::size_t i : {26u, 31u, 35u}) {
        EXPECT_EQ(26u, t.observationStart(i));
        EXPECT_EQ(35u, t.observationEnd(i));
    }
}

TEST(Timeline, OneSecondStepsCountRunTimeAndAWaitIsOnePicture) {
    const Timeline t = smallRun();
    struct Case {
        std::size_t from, later, earlier;
    } cases[] = {
        {0, 10, 0},    // 10 frames of 0.1 s
        {2, 12, 0},    // the wait starts at 1.2 s
        {3, 13, 0},    // past the wait's start: the first picture from 1.3 s on, after the wait
        {12, 13, 2},   // the wait lasts a second
        {13, 23, 12},  // from 2.2 s: 3.2 s, and back to the wait at 1.2 s
        {33, 35, 25},  // the end caps
        {35, 35, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.later, t.secondLater(c.from)) << c.from;
        EXPECT_EQ(c.earlier, t.secondEarlier(c.from)) << c.from;
    }
}

TEST(PresenterControls, PictureStepsWorkOnlyWhilePaused) {
    const Timeline t = smallRun();
    for (Control step : {Control::NextPicture, Control::PreviousPicture, Control::SecondForward, Control::SecondBack}) {
        PlaybackState playing;
        playing.picture = 5;
        EXPECT_EQ(5u, applyControl(t, playing, step).picture);
    }
    PlaybackState paused;
    paused.picture = 5;
    paused.paused = true;
    EXPECT_EQ(6u, applyControl(t, paused, Control::NextPicture).picture);
    EXPECT_EQ(4u, applyControl(t, paused, Control::PreviousPicture).picture);
    EXPECT_EQ(13u, applyControl(t, paused, Control::SecondForward).picture);
    EXPECT_EQ(0u, applyControl(t, paused, Control::SecondBack).picture);
    paused.picture = 35;
    EXPECT_EQ(35u, applyControl(t, paused, Control::NextPicture).picture);
}

TEST(PresenterControls, JumpsSpeedsHelpAndFinish) {
    const Timeline t = smallRun();
    PlaybackState s;
    s.picture = 20;
    EXPECT_EQ(25u, applyControl(t, s, Control::NextPhase).picture);
    EXPECT_EQ(13u, applyControl(t, s, Control::EarlierPhase).picture);
    EXPECT_EQ(0u, applyControl(t, s, Control::ObservationStart).picture);
    EXPECT_EQ(25u, applyControl(t, s, Control::ObservationEnd).picture);
    EXPECT_FALSE(applyControl(t, s, Control::NextPhase).paused);
    EXPECT_TRUE(applyControl(t, s, Control::PlayOrPause).paused);
    EXPECT_FALSE(applyControl(t, applyControl(t, s, Control::PlayOrPause), Control::PlayOrPause).paused);
    EXPECT_EQ(PlaybackSpeed::Quarter, applyControl(t, s, Control::QuarterSpeed).speed);
    EXPECT_EQ(PlaybackSpeed::Double, applyControl(t, s, Control::DoubleSpeed).speed);
    EXPECT_TRUE(applyControl(t, s, Control::ToggleHelp).helpShown);
    const PlaybackState finished = applyControl(t, s, Control::Finish);
    EXPECT_TRUE(finished.finished);
    EXPECT_EQ(35u, finished.picture);
}

TEST(PresenterControls, SpeedsChangeOnlyHowLongAPictureStays) {
    const Ticks period = Ticks(16'666'666);
    EXPECT_EQ(Ticks(66'666'664), shownFor(period, PlaybackSpeed::Quarter));
    EXPECT_EQ(Ticks(33'333'332), shownFor(period, PlaybackSpeed::Half));
    EXPECT_EQ(period, shownFor(period, PlaybackSpeed::Normal));
    EXPECT_EQ(Ticks(8'333'333), shownFor(period, PlaybackSpeed::Double));
}

TEST(PresenterControls, StatusLineTellsStateSpeedObservationPhaseAndTime) {
    const Timeline t = smallRun();
    PlaybackState s;
    s.picture = 30;
    EXPECT_EQ("PLAYING  speed 1  observation 2, turn-around v to 0, 0.40 s", statusText(t, s));
    s.paused = true;
    s.speed = PlaybackSpeed::Quarter;
    s.picture = 12;
    EXPECT_EQ("PAUSED  speed 1/4  observation 1, turn-around, 1.20 s", statusText(t, s));
}

TEST(PresenterControls, PictureNamesCarrySpeedObservationAndTimeAndANumberWhenTaken) {
    const Timeline t = smallRun();
    EXPECT_EQ("twin-paradox-v0.5c-observation1-01.20s.png", pictureFileName(0.5f, t[12], 1));
    EXPECT_EQ("twin-paradox-v0.9999c-observation2-00.90s-2.png", pictureFileName(0.9999f, t[35], 2));
    EXPECT_EQ("twin-paradox-v0.1c-observation1-00.00s.png", pictureFileName(0.1f, t[0], 1));
}
