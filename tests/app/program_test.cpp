/*
 * Runs the program on scripted keys and checks what the user gets at the speed prompt, the pause
 * and the final prompt, and when the speed is given in advance. ProgramRun and GivenSpeedRun count
 * or time frames through the screen's frame hook, and play() tells whether the program ended or
 * the script ran out. Since time is virtual, the tests place keys at fixed seconds relative to
 * known frame counts and compare times exactly where they can.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/program.h"
#include "app/title_block.h"
#include "platform/scripted/scripted_run.h"
#include "screen/key_table.h"
#include "screen/program_title.h"
#include "support/cells.h"

namespace {
// Frames of one repeat at beta 0.5: 2002 in observation 1, 1872 in observation 2.
constexpr int framesPerRepeatAtHalf = 2002 + 1872;
// The end of one repeat at beta 0.5, typed at 3 s, lies near 75 s of virtual time.
const Ticks afterFirstRepeat = seconds(150);

struct Outcome {
    bool ended = false;  // false: the script ran out while the program waited
    int exitStatus = -1;
    int frames = 0;
    Ticks at{0};
};

struct ProgramRun : ScriptedRun {
    using ScriptedRun::ScriptedRun;
    Outcome outcome;
    std::vector<Ticks> frameTimes;

    // Meant for one call per object: frames and frameTimes are not reset, so a second run would
    // add to the first. The result refers to the member and lives as long as the run.
    Outcome& run() {
        screen.onFramePause = [this] {
            ++outcome.frames;
            frameTimes.push_back(platform.now());
        };
        const std::optional<int> exitStatus = play([](Screen& s) { runProgram(s); });
        outcome.ended = exitStatus.has_value();
        outcome.exitStatus = exitStatus.value_or(-1);
        outcome.at = platform.now();
        return outcome;
    }
};
}  // namespace

TEST(SpeedPrompt, SpeedsOutsideTheRangeEndTheProgramAtOnce) {
    // These lie below 0.1 or above 0.9999, and a bare ENTER ends the program just as 0 does. The
    // clock must still read 3 s, the moment the answer was typed.
    for (const char* typed : {"0\r", "\r", "-0.5\r", "0.09\r", "1\r", "1.5\r", "0.99995\r"}) {
        ProgramRun r(typed);
        const Outcome& o = r.run();
        EXPECT_TRUE(o.ended) << typed;
        EXPECT_EQ(0, o.exitStatus) << typed;
        EXPECT_EQ(0, o.frames) << typed;
        EXPECT_EQ(seconds(3), o.at) << typed;
    }
}

TEST(SpeedPrompt, SpeedsInsideTheRangeStartTheObservations) {
    // Both limits belong to the range. The runs do not end because no key answers the final
    // prompt, so the script runs out.
    for (const char* typed : {"0.1\r", ".1\r", "0.5\r", "0.9999\r"}) {
        ProgramRun r(typed);
        EXPECT_FALSE(r.run().ended) << typed;
        EXPECT_GT(r.outcome.frames, 2002) << typed;
    }
}

TEST(SpeedPrompt, TitleScreenShowsTitleCreditsAndPrompt) {
    // With no speed typed the run stops at the prompt, which leaves the title screen as the last
    // picture presented.
    ProgramRun r("");
    r.run();
    const Raster& shown = r.platform.lastPresented;
    EXPECT_TRUE(textShows(shown, 3, 15, programTitle, 11));
    EXPECT_TRUE(textShows(shown, 5, 15, creditsLine, 14));
    EXPECT_TRUE(textShows(shown, 8, 1, "           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : ", 11));
}

TEST(Pause, WithoutAKeyObservationTwoBeginsAfterThreeSeconds) {
    ProgramRun r("0.5\r");
    r.run();
    ASSERT_GT(r.frameTimes.size(), 2003u);
    // Indices start at 0, so 2001 is the last of observation 1's 2002 frames and 2002 the first of
    // observation 2.
    const Ticks gap = r.frameTimes[2002] - r.frameTimes[2001];
    EXPECT_GT(gap, seconds(3.02));
    EXPECT_LT(gap, seconds(3.06));
}

TEST(Pause, AnyKeyButSpaceCutsItShort) {
    ProgramRun r("0.5\r");
    r.platform.keyAt(seconds(38), "x");  // observation 1 ends near 37.4 s
    r.run();
    ASSERT_GT(r.frameTimes.size(), 2003u);
    // Makes sure that the key really fell into the pause and was not already waiting when it
    // began.
    EXPECT_LT(r.frameTimes[2001], seconds(38));
    EXPECT_LT(r.frameTimes[2002] - seconds(38), seconds(0.02));
}

TEST(Pause, SpacePressedDuringObservationOneEndsTheProgramThere) {
    ProgramRun r("0.5\r");
    r.platform.keyAt(seconds(10), " ");
    const Outcome& o = r.run();
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(0, o.exitStatus);
    // The space does not interrupt the frames: it waits in the queue until observation 1 has
    // finished and is then read at the pause.
    EXPECT_EQ(2002, o.frames);
    EXPECT_TRUE(textShows(r.platform.lastPresented, 1, 1, "(Wait a sec...)", 11));
}

TEST(FinalPrompt, SpaceEndsTheProgram) {
    ProgramRun r("0.5\r");
    r.platform.keyAt(afterFirstRepeat, " ");
    const Outcome& o = r.run();
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(0, o.exitStatus);
    EXPECT_EQ(framesPerRepeatAtHalf, o.frames);
    EXPECT_EQ(afterFirstRepeat, o.at);
    EXPECT_TRUE(textShows(r.platform.lastPresented, 1, 1,
                          "-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)", 11));
}

TEST(FinalPrompt, EnterAsksForANewSpeed) {
    ProgramRun r("0.5\r");
    r.platform.keyAt(afterFirstRepeat, "\r");
    r.platform.typeAt(afterFirstRepeat + seconds(1), "0\r");
    const Outcome& o = r.run();
    EXPECT_TRUE(o.ended) << "the second speed prompt did not take 0";
    EXPECT_EQ(framesPerRepeatAtHalf, o.frames);
}

TEST(FinalPrompt, AnyOtherKeyRepeatsBothObservations) {
    // The empty entry stands for a modifier pressed alone, which has no key text and is scripted
    // through modifierAt.
    const std::string others[] = {"x", keys::up, keys::function(1), ""};
    for (const std::string& key : others) {
        ProgramRun r("0.5\r");
        if (key.empty())
            r.platform.modifierAt(afterFirstRepeat);
        else
            r.platform.keyAt(afterFirstRepeat, key);
        // The repeat starts at 150 s and takes about 72 s, so it is over near 222 s, well before
        // this space at 300 s.
        r.platform.keyAt(afterFirstRepeat * 2, " ");
        const Outcome& o = r.run();
        EXPECT_TRUE(o.ended);
        EXPECT_EQ(2 * framesPerRepeatAtHalf, o.frames) << "key of length " << key.size();
    }
}

// ENTER waits in the queue from 50 s and is taken when the final prompt appears near 75 s, so the
// speed prompt is already open when the modifier comes at 150 s. Were the queued key dropped, the
// modifier would be the answer, and the repeat would double the frame count.
TEST(FinalPrompt, OldestQueuedKeyIsTheAnswer) {
    ProgramRun r("0.5\r");
    r.platform.keyAt(seconds(50), "\r");  // during observation 2
    r.platform.modifierAt(afterFirstRepeat);
    r.platform.typeAt(afterFirstRepeat + seconds(1), "0\r");
    const Outcome& o = r.run();
    EXPECT_TRUE(o.ended) << "ENTER typed during observation 2 was not taken as the answer";
    EXPECT_EQ(framesPerRepeatAtHalf, o.frames);
}

TEST(FinalPrompt, RepeatShowsTheSameFramesAsTheFirstRun) {
    ProgramRun r("0.5\r");
    std::vector<std::uint64_t> firstRun, repeat;
    r.platform.keyAt(afterFirstRepeat, "x");
    r.platform.keyAt(afterFirstRepeat * 2, " ");
    // Set directly and followed by play(), because run() would replace this hook with its own. The
    // repeat begins with the key at 150 s, so the time of a frame tells which of the two lists it
    // belongs to.
    r.screen.onFramePause = [&] {
        (r.platform.now() < afterFirstRepeat ? firstRun : repeat).push_back(rasterHash(r.screen.raster));
    };
    EXPECT_TRUE(r.play([](Screen& s) { runProgram(s); })) << "SPACE did not end the program";
    EXPECT_EQ(static_cast<std::size_t>(framesPerRepeatAtHalf), firstRun.size());
    // Comparing the vectors covers their lengths as well as the order of the pictures.
    EXPECT_TRUE(firstRun == repeat);
}

namespace {
// A run started with --speed: no introduction, no speed prompt.
struct GivenSpeedRun : ScriptedRun {
    std::vector<Ticks> frameTimes;
    bool ended = false;

    void run(float beta) {
        screen.onFramePause = [this] { frameTimes.push_back(platform.now()); };
        // play() returns an empty value when the script runs out, so ended is true just for a run
        // that the program finished itself.
        ended = play([beta](Screen& s) { runProgram(s, {.speed = beta}); }).has_value();
    }
};
}  // namespace

TEST(GivenSpeed, StartsObservationOneAtOnceAndPlaysAsTheTypedSpeed) {
    ProgramRun typed("0.5\r");
    typed.run();
    GivenSpeedRun given;
    given.run(0.5f);
    EXPECT_FALSE(given.ended);
    ASSERT_EQ(static_cast<std::size_t>(framesPerRepeatAtHalf), given.frameTimes.size());
    // The loop below uses one index for both lists, so their lengths must agree first. Spacings
    // are compared because the typed run starts its frames about 3 s later.
    ASSERT_EQ(typed.frameTimes.size(), given.frameTimes.size());
    // The first frame follows at once; every later frame keeps the typed run's spacing.
    EXPECT_LT(given.frameTimes.front(), seconds(0.02));
    for (std::size_t i = 1; i < given.frameTimes.size(); ++i)
        ASSERT_EQ(typed.frameTimes[i] - typed.frameTimes[i - 1], given.frameTimes[i] - given.frameTimes[i - 1]) << i;
    EXPECT_EQ(rasterHash(typed.platform.lastPresented), rasterHash(given.platform.lastPresented));
}

TEST(GivenSpeed, EnterAtTheFinalPromptAsksForANewSpeed) {
    GivenSpeedRun given;
    // Without the introduction and the typing, the repeat ends near 72 s, so a key at 75 s finds
    // the prompt open; the check on the last frame time confirms it.
    const Ticks finalPrompt = seconds(75);
    given.platform.keyAt(finalPrompt, "\r");
    given.run(0.5f);
    EXPECT_FALSE(given.ended);
    EXPECT_EQ(static_cast<std::size_t>(framesPerRepeatAtHalf), given.frameTimes.size());
    EXPECT_LT(given.frameTimes.back(), finalPrompt);
    const Raster& shown = given.platform.lastPresented;
    EXPECT_TRUE(textShows(shown, 3, 15, programTitle, 11));
    EXPECT_TRUE(textShows(shown, 8, 1, "           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : ", 11));
}

TEST(GivenSpeed, AnyOtherKeyRepeatsAtTheGivenSpeed) {
    GivenSpeedRun given;
    given.platform.keyAt(seconds(75), "x");
    // The repeat runs from 75 s to about 147 s, so this space answers the second final prompt and
    // not the pause.
    given.platform.keyAt(seconds(160), " ");
    given.run(0.5f);
    EXPECT_TRUE(given.ended);
    EXPECT_EQ(static_cast<std::size_t>(2 * framesPerRepeatAtHalf), given.frameTimes.size());
}
