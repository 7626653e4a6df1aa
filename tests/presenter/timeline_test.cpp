/*
 * Builds a small run of 36 pictures by hand and checks navigation over it with exact picture
 * numbers. One builder lays pictures end to end on a running clock; a second copies that run and
 * marks some pictures as partial and some as momentary systems. The timeline tests ask for landing
 * pictures directly, while the control tests pass a playback state through applyControl and look
 * at the state it returns. Later tests also pin the status line, the picture file names and the
 * display times. Expected numbers follow from the phase counts in the builders, so changing a
 * count shifts them throughout.
 */
#include <gtest/gtest.h>

#include "presenter/controls.h"
#include "presenter/timeline.h"

namespace {
constexpr Ticks frame = std::chrono::milliseconds(100);
constexpr Ticks wait = std::chrono::seconds(1);

// A small run: observation 1 with 12 frames out, a wait, 12 frames back and
// the pause; observation 2 with 3 frames out, 2 + 2 of the sweep and 3 back.
Timeline smallRun() {
    // The clock runs on across both observations, while each entry also stores its time since its
    // own observation began. Picture 30 therefore starts at 6.8 s of the run but at 0.40 s of
    // observation 2.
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
    // Must come after the pause is added and before observation 2's first picture. The lambda
    // captures by reference, so the entries added next count their observation time from here, 6.4
    // s into the run.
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

// Forward lands on the first picture starting at or after the time one second on; back lands on
// the picture being shown one second before. Picture 33 starts at 7.1 s, and 6.1 s falls in the
// pause that runs from 3.4 s to 6.4 s, hence 25. Targets outside the run stop at its first or last
// picture.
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
        // A fresh state counts as playing, so the step must leave picture 5 alone.
        PlaybackState playing;
        playing.picture = 5;
        EXPECT_EQ(5u, applyControl(t, playing, step).picture);
    }
    PlaybackState paused;
    paused.picture = 5;
    paused.paused = true;
    EXPECT_EQ(6u, applyControl(t, paused, Control::NextPicture).picture);
    EXPECT_EQ(4u, applyControl(t, paused, Control::PreviousPicture).picture);
    // Picture 5 starts at 0.5 s. One second on is 1.5 s, inside the wait, so the landing is 13;
    // one second back is before the run and stops at 0.
    EXPECT_EQ(13u, applyControl(t, paused, Control::SecondForward).picture);
    EXPECT_EQ(0u, applyControl(t, paused, Control::SecondBack).picture);
    paused.picture = 35;
    EXPECT_EQ(35u, applyControl(t, paused, Control::NextPicture).picture);
}

TEST(PresenterControls, JumpsSpeedsHelpAndFinish) {
    const Timeline t = smallRun();
    PlaybackState s;
    s.picture = 20;
    // Every call starts from the same s at picture 20, because applyControl hands back a new state
    // and leaves its argument as it was. Unlike the picture steps, these jumps work while playing.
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
    // Finishing also moves to the run's last picture, not just the end of the current observation,
    // which would be 25.
    const PlaybackState finished = applyControl(t, s, Control::Finish);
    EXPECT_TRUE(finished.finished);
    EXPECT_EQ(35u, finished.picture);
}

TEST(PresenterControls, SpeedsChangeOnlyHowLongAPictureStays) {
    const Ticks period = Ticks(16'666'666);
    // Slower speeds multiply the period and double speed halves it, in whole ticks: 4 times
    // 16,666,666 is 66,666,664. The even period makes the halving exact.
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
    // The time is the observation's, not the run's: picture 35 starts at 7.3 s of the run but is
    // named 00.90s. A number of 1 adds no suffix, while 2 adds "-2".
    EXPECT_EQ("twin-paradox-v0.5c-observation1-01.20s.png", pictureFileName(0.5f, t[12], 1));
    EXPECT_EQ("twin-paradox-v0.9999c-observation2-00.90s-2.png", pictureFileName(0.9999f, t[35], 2));
    EXPECT_EQ("twin-paradox-v0.1c-observation1-00.00s.png", pictureFileName(0.1f, t[0], 1));
}

namespace {
// The small run with observation 2's way back opening on a picture that the
// next one completes, its last picture likewise, and the turn-around's
// momentary systems from +0.25c through 0 to -0.25c.
Timeline smallRunWithPartsAndSweep() {
    Timeline t;
    const Timeline whole = smallRun();
    const float speeds[] = {0.25f, 0.18f, 0.0f, -0.1f, -0.25f};  // pictures 28..32
    for (std::size_t i = 0; i < whole.size(); ++i) {
        TimelineEntry e = whole[i];
        // The flag is written for every entry, so only 0, 33 and 35 are partial whatever the
        // copied value was.
        e.whole = i != 33 && i != 35 && i != 0;
        if (i >= 28 && i <= 32) {
            e.momentary = true;
            // The range 28 to 32 must match the five speeds, or the index leaves the array.
            // Picture 28 still belongs to the out trip by phase, so the sweep starts one picture
            // before the turn-around phases do.
            e.momentaryBeta = speeds[i - 28];
        }
        t.add(e);
    }
    return t;
}
}  // namespace

TEST(Timeline, JumpsLandOnTheFirstWholePictureOfTheirTarget) {
    const Timeline t = smallRunWithPartsAndSweep();
    struct Case {
        std::size_t from, next, earlier, start, end;
    } cases[] = {
        {0, 12, 1, 1, 25},     // observation 1 opens on a partial picture
        {1, 12, 1, 1, 25},
        {31, 34, 29, 26, 34},  // the way back's landing is its second picture; the run's last is partial
        {33, 34, 31, 26, 34},  // Page Up on the partial picture before the landing goes a phase further back
        {34, 34, 31, 26, 34},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, t.nextPhaseStart(c.from)) << c.from;
        EXPECT_EQ(c.earlier, t.earlierPhaseStart(c.from)) << c.from;
        EXPECT_EQ(c.start, t.observationStart(c.from)) << c.from;
        EXPECT_EQ(c.end, t.observationEnd(c.from)) << c.from;
    }
}

TEST(Timeline, TheSweepLandsOnTheFirstPictureAtOrPastEachTenthOfC) {
    const Timeline t = smallRunWithPartsAndSweep();
    // +0.25 and -0.25 are the ends; 0.2 is passed at 0.18, 0.1 and 0 at 0, -0.1 at -0.1, -0.2 at -0.25.
    EXPECT_EQ((std::vector<std::size_t>{28, 29, 30, 31, 32}), t.sweepLandings(30));
    struct Case {
        std::size_t from, onward, back;
    } cases[] = {
        {26, 28, 26},  // before the turn-around: onward to +v, nothing back
        {28, 29, 28},
        {30, 31, 29},
        {32, 32, 31},  // -v: nothing onward
        {34, 34, 32},  // after it: back to -v
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.onward, t.sweepOnward(c.from)) << c.from;
        EXPECT_EQ(c.back, t.sweepBack(c.from)) << c.from;
    }
    // Observation 1 has no momentary system: the sweep keys stay.
    EXPECT_TRUE(t.sweepLandings(5).empty());
    EXPECT_EQ(5u, t.sweepOnward(5));
    EXPECT_EQ(5u, t.sweepBack(5));
}

TEST(PresenterControls, SweepKeysWorkPlayingOrPausedAndStatusNamesTheMomentarySystem) {
    const Timeline t = smallRunWithPartsAndSweep();
    PlaybackState s;
    s.picture = 27;
    EXPECT_EQ(28u, applyControl(t, s, Control::SweepOnward).picture);
    s.paused = true;
    EXPECT_EQ(28u, applyControl(t, s, Control::SweepOnward).picture);
    s.picture = 34;
    EXPECT_EQ(32u, applyControl(t, s, Control::SweepBack).picture);
    struct Case {
        std::size_t picture;
        const char* status;
    } cases[] = {
        {28, "PAUSED  speed 1  observation 2, momentary system +0.25c, 0.20 s"},
        {30, "PAUSED  speed 1  observation 2, momentary system 0.00c, 0.40 s"},
        {31, "PAUSED  speed 1  observation 2, momentary system -0.10c, 0.50 s"},
        {34, "PAUSED  speed 1  observation 2, way back, 0.80 s"},
    };
    for (const Case& c : cases) {
        s.picture = c.picture;
        EXPECT_EQ(c.status, statusText(t, s)) << c.picture;
    }
}
