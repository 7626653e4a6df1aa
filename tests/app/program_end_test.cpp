/*
 * Plays whole program runs in virtual time on a scripted platform and checks how they end: the
 * exit status, the text written to the error stream, and a display restored exactly once. The
 * frame times of an undisturbed run supply the moments at which the window is closed and the frame
 * counts expected there. Keys and the close time must be scripted before EndedRun::run() is
 * called, because it plays the run to its end. Other tests call endAfterMessage or runProgramToEnd
 * directly, to see a stop with a message and exceptions thrown from the platform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "screen/key_table.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "support/cells.h"
#include "support/reference_run.h"

namespace {
constexpr Ticks closeLimit = std::chrono::milliseconds(20);

// The entries are filled by position, so the order of the fields matters. Leaving out the last
// four gives an empty text, which turns the screen check off.
struct Stage {
    std::string name;
    Ticks closeAt;
    int framesBefore;  // frames presented before the close
    // A text the screen shows at that stage, when the stage has one of its own.
    int row = 0, column = 0, colour = 0;
    std::string text = {};
};

// Every stage of a run at 0.5, from the frame times of a run without a close:
// the five long gaps between frames are observation 1's wait at the turn-around,
// the pause between the observations and observation 2's three waits. Then
// some fixed moments of the run.
std::vector<Stage> stagesOfARun() {
    const std::vector<Ticks> times = frameTimesOfOneRepeat("0.5\r");
    const std::vector<std::size_t> gapStarts = longWaitsAfter(times);
    // Without exactly five gaps the indices below would name the wrong stages or run past the end;
    // the empty list makes the caller's check for 22 stages fail instead.
    if (gapStarts.size() != 5) return {};
    const int last = static_cast<int>(times.size()) - 1;

    // gapStarts holds the index of the last frame before a gap. With i = 9 the close falls midway
    // between times[9] and times[10], when 10 frames have been presented, since indices start at
    // 0.
    const auto inGap = [&](const std::string& name, int gap) {
        const std::size_t i = gapStarts[static_cast<std::size_t>(gap)];
        return Stage{name, (times[i] + times[i + 1]) / 2, static_cast<int>(i) + 1};
    };
    // Halfway between two frames, the given number of frames after a frame index.
    const auto amongFrames = [&](const std::string& name, std::size_t from, std::size_t after) {
        const std::size_t i = from + after;
        return Stage{name, (times[i] + times[i + 1]) / 2, static_cast<int>(i) + 1};
    };
    const auto showing = [](Stage stage, int row, int column, int colour, std::string text) {
        stage.row = row;
        stage.column = column;
        stage.colour = colour;
        stage.text = std::move(text);
        return stage;
    };
    const auto atSecond = [&](double second) {
        const Ticks at = seconds(second);
        // The comparison is strict, so a frame at exactly the chosen second is not counted.
        const auto before = std::count_if(times.begin(), times.end(), [&](Ticks t) { return t < at; });
        return Stage{"at " + std::to_string(second) + " s", at, static_cast<int>(before)};
    };
    const std::string prompt = "           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : ";
    // The two pages and the speed prompt come before the first frame, hence 0; the final prompt
    // comes after the last, hence last + 1. The test below expects exactly 22 entries.
    return {
        {"first introduction page", seconds(0.5), 0, 6, 65, 2, "1/2"},
        {"second introduction page", seconds(1.5), 0, 6, 65, 2, "2/2"},
        {"speed prompt", seconds(2.5), 0, 8, 1, 11, prompt},
        amongFrames("observation 1, out-trip", 0, 500),
        inGap("observation 1, wait at the turn-around", 0),
        amongFrames("observation 1, back-trip", gapStarts[0] + 1, 500),
        showing(inGap("pause between the observations", 1), 1, 1, 11, "(Wait a sec...)"),
        amongFrames("observation 2, out-trip", gapStarts[1] + 1, 400),
        inGap("observation 2, wait before the turn-around", 2),
        amongFrames("observation 2, turn-around from v to 0", gapStarts[2] + 1, 30),
        inGap("observation 2, wait at rest", 3),
        amongFrames("observation 2, turn-around from 0 to -v", gapStarts[3] + 1, 30),
        inGap("observation 2, wait after the turn-around", 4),
        amongFrames("observation 2, back-trip", gapStarts[4] + 1, 400),
        {"final prompt", times.back() + seconds(10), last + 1, 1, 1, 11,
         "-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)"},
        atSecond(0.5), atSecond(2.5), atSecond(10), atSecond(36), atSecond(38), atSecond(60), atSecond(200),
    };
}

struct EndedRun : ScriptedRun {
    using ScriptedRun::ScriptedRun;
    std::ostringstream errors;
    int frames = 0;
    std::optional<int> exitStatus;  // empty: the script ran out while the program waited

    void run() {
        screen.onFramePause = [this] { ++frames; };
        // The status is stored inside the lambda, so an exception leaving runProgramToEnd skips
        // the assignment and exitStatus stays empty.
        play([this](Screen& s) { exitStatus = runProgramToEnd(s, errors); });
    }
};
}  // namespace

TEST(ProgramEnd, ClosingTheWindowAtEveryStageEndsAtOnceWithStatusZeroAndTheDisplayRestored) {
    const std::vector<Stage> stages = stagesOfARun();
    ASSERT_EQ(22u, stages.size()) << "a run at 0.5 should have five long waits between frames";
    for (const Stage& stage : stages) {
        EndedRun r("0.5\r");
        r.platform.quitAt(stage.closeAt);
        r.run();
        ASSERT_TRUE(r.exitStatus.has_value()) << stage.name;
        EXPECT_EQ(0, *r.exitStatus) << stage.name;
        // A run that ended by itself before the close fails here; one that noticed the close too
        // late fails on the next line.
        EXPECT_GE(r.platform.now(), stage.closeAt) << stage.name;
        EXPECT_LT(r.platform.now() - stage.closeAt, closeLimit) << stage.name;
        EXPECT_EQ(stage.framesBefore, r.frames) << stage.name;
        EXPECT_EQ(1, r.platform.restoreCount) << stage.name;
        EXPECT_EQ("", r.errors.str()) << stage.name;
        if (!stage.text.empty()) {
            EXPECT_TRUE(textShows(r.platform.lastPresented, stage.row, stage.column, stage.text, stage.colour))
                << stage.name;
        }
    }
}

// No key follows the typed text, so the close is what ends the wait. The clock must then read
// exactly 3.5 s, without the allowance of closeLimit.
TEST(ProgramEnd, ClosingTheWindowWhileAMessageWaitsForAKeyEndsWithStatusZero) {
    struct Case {
        std::string name;
        std::string typed;
        std::string shown;
        int row;
    };
    // 1E39 lies beyond the largest single-precision number, about 3.4E38, and \x03 is the
    // character of Ctrl+C.
    const Case cases[] = {
        {"redo dialogue", "abc\r", "Redo from start", 10},
        {"overflow dialogue", "1E39\r", "Overflow", 10},
        {"break message", "12\x03", "*Break*", 9},
    };
    for (const Case& c : cases) {
        EndedRun r(c.typed);
        r.platform.quitAt(seconds(3.5));
        r.run();
        ASSERT_TRUE(r.exitStatus.has_value()) << c.name;
        EXPECT_EQ(0, *r.exitStatus) << c.name;
        EXPECT_EQ(seconds(3.5), r.platform.now()) << c.name;
        EXPECT_EQ(1, r.platform.restoreCount) << c.name;
        EXPECT_TRUE(textShows(r.platform.lastPresented, c.row, 1, c.shown, 11)) << c.name;
    }
}

TEST(ProgramEnd, AStopShowsItsMessageBelowTheTextWaitsForAKeyAndEndsWithItsStatus) {
    struct Case {
        std::string name;
        StopWithMessage stop;
        int row, column;  // the text cursor when the program stopped
        int messageRow;
    };
    // From row 8, column 20, the message moves down to row 9, clear of the text already on the
    // line; from row 9, column 1, it starts on that same row.
    const Case cases[] = {
        {"refused operation in the middle of a row", {"Illegal function call", 1}, 8, 20, 9},
        {"break at the start of a row", {"*Break*", 0}, 9, 1, 9},
    };
    for (const Case& c : cases) {
        ScriptedPlatform platform;
        Screen screen(platform);
        setGraphicsMode(screen);
        setTextCursor(screen, c.row, c.column);
        platform.keyAt(seconds(2), "k");
        // Stays empty if endAfterMessage returns normally instead of throwing ProgramEnd, and the
        // comparison with the expected status then fails.
        std::optional<int> status;
        try {
            endAfterMessage(screen, c.stop);
        } catch (const ProgramEnd& end) {
            status = end.exitStatus;
        }
        EXPECT_EQ(c.stop.exitStatus, status) << c.name;
        EXPECT_EQ(seconds(2), platform.now()) << c.name;
        EXPECT_TRUE(textShows(screen.raster, c.messageRow, 1, c.stop.message, 15)) << c.name;
        EXPECT_TRUE(textShows(screen.raster, c.messageRow + 1, 1, "Hit any key to return to system", 15)) << c.name;
    }
}

TEST(ProgramEnd, EveryWayOutRestoresTheDisplayExactlyOnce) {
    struct Case {
        std::string name;
        std::string typed;
        std::optional<Ticks> spaceAt;
        int exitStatus;
    };
    // The space at 10 s arrives while observation 1 is still playing and is taken at the pause;
    // the one at 150 s comes long after the final prompt appeared. In the break case the space
    // merely serves as the key that dismisses the message.
    const Case cases[] = {
        {"speed 0", "0\r", {}, 0},
        {"SPACE at the pause", "0.5\r", seconds(10), 0},
        {"SPACE at the final prompt", "0.5\r", seconds(150), 0},
        {"any key after the break message", "\x03", seconds(10), 0},
    };
    for (const Case& c : cases) {
        EndedRun r(c.typed);
        if (c.spaceAt) r.platform.keyAt(*c.spaceAt, " ");
        r.run();
        ASSERT_TRUE(r.exitStatus.has_value()) << c.name;
        EXPECT_EQ(c.exitStatus, *r.exitStatus) << c.name;
        EXPECT_EQ(1, r.platform.restoreCount) << c.name;
        EXPECT_EQ("", r.errors.str()) << c.name;
    }
}

namespace {
// Fails the way a broken display would, after some pictures.
class FailingPlatform : public ScriptedPlatform {
public:
    explicit FailingPlatform(int presentsBeforeFailure) : presentsLeft_(presentsBeforeFailure) {}
    void present(const Raster& raster) override {
        // With 3, the first three calls find 3, 2 and 1 and draw; the fourth finds 0 and throws.
        // The decrement comes before the throw, so the counter is then -1 and later calls draw
        // again.
        if (presentsLeft_-- == 0) throw std::runtime_error("the display went away");
        ScriptedPlatform::present(raster);
    }

private:
    int presentsLeft_;
};
}  // namespace

TEST(ProgramEnd, UnexpectedFailureIsToldOnOneLineWithStatusOneAndTheDisplayRestored) {
    FailingPlatform platform(3);
    Screen screen(platform);
    platform.pageThroughIntroduction("0.5\r");
    std::ostringstream errors;
    EXPECT_EQ(1, runProgramToEnd(screen, errors));
    EXPECT_EQ("twin-paradox: the display went away\n", errors.str());
    EXPECT_EQ(1, platform.restoreCount);
}

// The page's entry tells it through a C stream, as the page links no iostreams.
TEST(ProgramEnd, UnexpectedFailureIsToldTheSameThroughACStream) {
    FailingPlatform platform(3);
    Screen screen(platform);
    platform.pageThroughIntroduction("0.5\r");
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(nullptr, errors);
    EXPECT_EQ(1, runProgramToEnd(screen, errors));
    // A C stream must be repositioned between writing and reading; this also goes back to the
    // first byte.
    std::rewind(errors);
    // The buffer is longer than the 36 expected characters, so extra output would be read too and
    // fail the comparison. The resize then cuts it to what fread delivered.
    std::string told(100, '\0');
    told.resize(std::fread(told.data(), 1, told.size(), errors));
    std::fclose(errors);
    EXPECT_EQ("twin-paradox: the display went away\n", told);
    EXPECT_EQ(1, platform.restoreCount);
}

// With no key scripted, the program waits until the script runs out. Unlike the runtime_error
// above, ScriptExhausted must reach the caller with nothing written, and so EndedRun can tell an
// unanswered wait from an end.
TEST(ProgramEnd, FailureOfAnotherKindIsPassedOnAfterTheDisplayIsRestored) {
    ScriptedPlatform platform;
    Screen screen(platform);
    std::ostringstream errors;
    EXPECT_THROW(runProgramToEnd(screen, errors), ScriptedPlatform::ScriptExhausted);
    EXPECT_EQ(1, platform.restoreCount);
    EXPECT_EQ("", errors.str());
}
