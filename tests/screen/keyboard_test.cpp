/*
 * Runs key polling, timed waits, frame pacing and number entry against a scripted platform. A test
 * first schedules keys at given times, then makes the blocking call that consumes them, and
 * afterwards reads the clock, the queue, the bell count and the drawn cells. The fixtures switch
 * the screen to graphics mode before the test body, and the number entry tests share one prompt
 * whose length fixes the columns they look at.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "screen/keyboard.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "screen/translation.h"
#include "support/cells.h"

namespace {
// 18 ticks and 55 ticks of the 18.2065 Hz clock.
const Ticks oneSecondWait = Ticks(static_cast<long long>(18 * 1e9 / 18.2065));
// Waits last a whole number of clock ticks: 1 s is 18.2 ticks and 3 s is 54.6, so the nearest
// counts are 18 and 55, about 0.989 s and 3.021 s.
const Ticks threeSecondWait = Ticks(static_cast<long long>(55 * 1e9 / 18.2065));

struct Keyboard : ::testing::Test {
    ScriptedPlatform platform;
    // Declared after the platform because members are initialised in that order and the screen is
    // built from it.
    Screen screen{platform};
    void SetUp() override { setGraphicsMode(screen); }
};
}  // namespace

TEST_F(Keyboard, PollWithNothingQueuedGivesEmptyTextAtOnce) {
    EXPECT_EQ("", pollKey(screen));
    // Polling must not move the clock, or an animation that polls in every frame would slow down.
    EXPECT_EQ(Ticks{0}, platform.now());
}

TEST_F(Keyboard, QueueKeepsTheFifteenOldestKeys) {
    // Twenty keys, a to t, are due at once. The first fifteen, a to o, come out again and p to t
    // are dropped.
    for (int i = 0; i < 20; ++i) platform.keyAt(seconds(0), std::string(1, static_cast<char>('a' + i)));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(std::string(1, static_cast<char>('a' + i)), pollKey(screen));
    EXPECT_EQ("", pollKey(screen));
}

TEST_F(Keyboard, WaitRunsItsFullTimeWhenNoKeyIsPressed) {
    struct Case {
        int seconds;
        Ticks length;
    };
    for (const Case& c : {Case{1, oneSecondWait}, Case{3, threeSecondWait}}) {
        // The clock runs on from the case before, so the length is taken as a difference.
        const Ticks start = platform.now();
        waitSecondsOrKey(screen, c.seconds);
        EXPECT_EQ(c.length, platform.now() - start) << c.seconds;
    }
}

TEST_F(Keyboard, KeyQueuedBeforeTheWaitNeitherEndsItNorLeavesTheQueue) {
    platform.keyAt(seconds(0), "q");
    // The key is already due when the wait begins, so it counts as typed ahead: the wait still
    // runs its 55 ticks and pollKey finds the key afterwards.
    waitSecondsOrKey(screen, 3);
    EXPECT_EQ(threeSecondWait, platform.now());
    EXPECT_EQ("q", pollKey(screen));
}

TEST_F(Keyboard, KeyTypedDuringFramesIsPolledAfterAWaitThatAnotherKeyEnded) {
    platform.keyAt(seconds(0.5), "a");
    platform.keyAt(seconds(2), "b");
    // The frames have to last beyond 0.5 s, so that "a" is queued by then, and end before 2 s, so
    // that "b" arrives during the wait.
    for (int frame = 0; frame < 60; ++frame) holdFrame(screen);
    // Zero seconds means no time limit: without a key the wait would go on.
    waitSecondsOrKey(screen, 0);
    EXPECT_EQ(seconds(2), platform.now());
    EXPECT_EQ("a", pollKey(screen));
    EXPECT_EQ("b", pollKey(screen));
}

TEST_F(Keyboard, FramesAreHeldForOnePeriodEach) {
    std::vector<Ticks> presented;
    platform.onPresent = [&](const Raster&, Ticks at) { presented.push_back(at); };
    for (int frame = 0; frame < 5; ++frame) {
        screen.raster.set(frame, 0, 1);
        holdFrame(screen);
    }
    ASSERT_EQ(5u, presented.size());
    // Five frames have just four gaps between them, so the clock check below is needed to cover
    // the fifth period.
    for (std::size_t i = 1; i < presented.size(); ++i) EXPECT_EQ(framePeriod, presented[i] - presented[i - 1]);
    EXPECT_EQ(5 * framePeriod, platform.now());
}

TEST_F(Keyboard, LateFrameMovesThePaceOnInsteadOfRushing) {
    std::vector<Ticks> presented;
    platform.onPresent = [&](const Raster&, Ticks at) { presented.push_back(at); };
    for (int frame = 0; frame < 4; ++frame) {
        screen.raster.set(frame, 0, 1);
        // The third frame comes three periods late on top of its normal one, hence the gap of
        // four. The frame after it is again a full period later, not hurried to catch up with the
        // old schedule.
        if (frame == 2) platform.advance(3 * framePeriod);
        holdFrame(screen);
    }
    ASSERT_EQ(4u, presented.size());
    EXPECT_EQ(framePeriod, presented[1] - presented[0]);
    EXPECT_EQ(4 * framePeriod, presented[2] - presented[1]);
    EXPECT_EQ(framePeriod, presented[3] - presented[2]);
}

TEST_F(Keyboard, KeyPressEndsTheWaitAndStaysQueued) {
    platform.keyAt(seconds(1.5), " ");
    waitSecondsOrKey(screen, 0);
    EXPECT_EQ(seconds(1.5), platform.now());
    // Ending the wait does not take the key out of the queue, so the caller can still find out
    // which one it was.
    EXPECT_EQ(" ", pollKey(screen));
}

TEST_F(Keyboard, ModifierAloneEndsTheWaitButQueuesNothing) {
    // A modifier has no key text: the wait sees the press, but nothing is there to queue.
    platform.modifierAt(seconds(0.25));
    waitSecondsOrKey(screen, 3);
    EXPECT_EQ(seconds(0.25), platform.now());
    EXPECT_EQ("", pollKey(screen));
}

TEST_F(Keyboard, EnterPollsAsCharacterThirteen) {
    platform.keyAt(seconds(1), "\r");
    waitSecondsOrKey(screen, 0);
    EXPECT_EQ(std::string(1, '\x0d'), pollKey(screen));
}

TEST_F(Keyboard, WaitShowsTheScreenBeforeItSleeps) {
    printLine(screen, "shown");
    waitSecondsOrKey(screen, 1);
    // lastPresented is the picture the platform received, not the screen's own raster. No frame
    // was held before, so the wait itself has to present the text.
    EXPECT_TRUE(textShows(platform.lastPresented, 1, 1, "shown", 15));
}

namespace {
// The prompt is 68 characters long. Printed from column 1, it puts the typed text at column 69 and
// leaves it 12 columns in that row.
const std::string speedPrompt = "           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : ";

struct NumberInput : Keyboard {
    const std::string prompt = speedPrompt;
    // The typed text must contain a line that converts, with its "\r", because readNumber asks
    // again after a bad line instead of returning.
    float readTyped(std::string_view typed) {
        platform.typeAt(seconds(1), typed);
        setTextCursor(screen, 8, 1);
        return readNumber(screen, prompt);
    }
};
}  // namespace

TEST_F(NumberInput, TypedLinesBecomeNumbers) {
    struct Case {
        const char* typed;
        float value;
    };
    // Blanks around the number are ignored, digits may be missing on one side of the point, and
    // Enter alone gives 0.
    const Case cases[] = {
        {" 0.5 \r", 0.5f}, {".5\r", 0.5f}, {"\r", 0}, {"0.9999\r", 0.9999f}, {"+.1\r", 0.1f}, {"5.\r", 5},
    };
    for (const Case& c : cases) {
        clearScreen(screen);
        EXPECT_EQ(c.value, readTyped(c.typed)) << '"' << c.typed << '"';
    }
}

TEST_F(NumberInput, DecimalCommaCountsAsThePointOnlyInALanguageThatWritesIt) {
    // The message key is a context, the character 4 and the text ".", which this catalogue
    // translates as ",".
    const std::array<Message, 1> comma{{{"decimal separator\4.", ","}}};
    const Catalogue writesComma{"xx", comma};
    EXPECT_EQ(0.8f, readTyped("0.8\r"));
    clearScreen(screen);
    // In English a comma is no number, as before: the line is asked for again.
    EXPECT_EQ(0.5f, readTyped("0,8\r0.5\r"));
    EXPECT_TRUE(textShows(screen.raster, 10, 1, "Redo from start", 15));
    // From here on both the comma and the point are accepted, as the typed lines below show.
    useCatalogue(&writesComma);
    for (const char* typed : {"0,8\r", "0.8\r", " ,8\r"}) {
        clearScreen(screen);
        EXPECT_EQ(0.8f, readTyped(typed)) << '"' << typed << '"';
        // The line stays on the screen as it was typed.
        EXPECT_TRUE(textShows(screen.raster, 8, 69, std::string_view(typed).substr(0, 3), 15)) << typed;
    }
    // The catalogue was handed over by pointer and is a local, so it must be taken out before the
    // test returns; it would otherwise also bring the comma into later tests.
    useCatalogue(nullptr);
}

TEST_F(NumberInput, PromptAndTypedLineAppearFromColumnSixtyNine) {
    // Colour 11 differs from the 15 seen in tests that set none, so a prompt or typed text that
    // ignored the current colour would be caught.
    setTextColour(screen, 11);
    platform.typeAt(seconds(1), "0.25");
    platform.keyAt(seconds(2), "\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(0.25f, readNumber(screen, prompt));
    EXPECT_TRUE(textShows(screen.raster, 8, 1, prompt, 11));
    EXPECT_TRUE(textShows(screen.raster, 8, 69, "0.25", 11));
    EXPECT_EQ(9, screen.text.row);
    EXPECT_EQ(1, screen.text.column);
}

TEST_F(NumberInput, BadLineGivesRedoFromStartAndAsksAgain) {
    setTextColour(screen, 11);
    platform.typeAt(seconds(1), "abc\r");
    platform.typeAt(seconds(2), "0.5\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(0.5f, readNumber(screen, prompt));
    EXPECT_TRUE(textShows(screen.raster, 8, 69, "abc", 11));
    // Enter moves the cursor to row 9 and the message starts one row further down, which leaves
    // this row empty.
    EXPECT_TRUE(rowBlank(screen.raster, 9));
    EXPECT_TRUE(textShows(screen.raster, 10, 1, "Redo from start", 11));
    EXPECT_TRUE(textShows(screen.raster, 11, 1, prompt, 11));
    EXPECT_TRUE(textShows(screen.raster, 11, 69, "0.5", 11));
}

TEST_F(NumberInput, TooLargeNumberGivesOverflowThenRedo) {
    // 1E39 is above the largest float, about 3.4E38. "Overflow" takes a row of its own, so "Redo
    // from start" and the new prompt each land one row lower than after an ordinary bad line.
    platform.typeAt(seconds(1), "1E39\r");
    platform.typeAt(seconds(2), "2\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(2, readNumber(screen, prompt));
    EXPECT_TRUE(textShows(screen.raster, 10, 1, "Overflow", 15));
    EXPECT_TRUE(textShows(screen.raster, 11, 1, "Redo from start", 15));
    EXPECT_TRUE(textShows(screen.raster, 12, 69, "2", 15));
}

TEST_F(NumberInput, RepeatedBadLinesScrollTheScreen) {
    for (int i = 0; i < 8; ++i) platform.typeAt(seconds(1 + i), "x\r");
    platform.typeAt(seconds(20), "1\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(1, readNumber(screen, prompt));
    // Each bad line takes three rows; the ninth prompt would be on row 32 without scrolling.
    EXPECT_EQ(29, screen.text.row);
    EXPECT_TRUE(textShows(screen.raster, 28, 69, "1", 15));
    EXPECT_TRUE(textShows(screen.raster, 27, 1, "Redo from start", 15));
}

TEST(NumberInputEditing, EditingKeysChangeTheLineOnTheScreenLeavingNoTraceOfRemovedCharacters) {
    struct Case {
        const char* name;
        const char* typed;
        const char* editingKey;
        const char* typedAfter;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        {"backspace", "0.77", "\b", "5\r", 0.75f, "0.75"},
        {"escape clears the line", "0.123", "\x1b", "1\r", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own platform and screen, so the clock starts again and no text is
        // left from the case before.
        ScriptedPlatform platform;
        Screen screen(platform);
        setGraphicsMode(screen);
        platform.typeAt(seconds(1), c.typed);
        platform.keyAt(seconds(2), c.editingKey);
        platform.typeAt(seconds(3), c.typedAfter);
        setTextCursor(screen, 8, 1);
        EXPECT_EQ(c.value, readNumber(screen, speedPrompt));
        EXPECT_TRUE(textShows(screen.raster, 8, 69, c.shown, 15));
        // For "1" this looks at columns 70 to 80, where the rest of the erased "0.123" stood.
        EXPECT_TRUE(rowBlank(screen.raster, 8, 69 + static_cast<int>(std::string_view(c.shown).size()), 80));
    }
}

TEST_F(NumberInput, LongLineRunsOnIntoTheNextRowsAndTheOverlongKeyRings) {
    // Typed one at a time: the queue holds only 15 keys.
    for (int i = 0; i < 255; ++i) platform.keyAt(seconds(1 + 0.01 * i), "0");
    // The line is full at 255 characters, so this key rings the bell and is dropped; had it been
    // added, the value would be 2.
    platform.typeAt(seconds(4), "2");
    platform.keyAt(seconds(5), "\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(0, readNumber(screen, prompt));
    EXPECT_EQ(1, platform.bellCount);
    // The 255 zeros fill 12 columns here, three rows of 80 and 3 columns of row 12: 12 + 240 + 3.
    EXPECT_TRUE(textShows(screen.raster, 8, 69, std::string(12, '0'), 15));
    EXPECT_TRUE(textShows(screen.raster, 9, 1, std::string(80, '0'), 15));
    EXPECT_TRUE(textShows(screen.raster, 11, 1, std::string(83, '0').substr(0, 80), 15));
    EXPECT_TRUE(textShows(screen.raster, 12, 1, std::string(3, '0'), 15));
    EXPECT_TRUE(rowBlank(screen.raster, 12, 4, 80));
    EXPECT_EQ(13, screen.text.row);
}

TEST_F(NumberInput, CtrlCStopsTheProgramWithTheBreakMessageOnTheNextRow) {
    platform.typeAt(seconds(1), "0.");
    platform.keyAt(seconds(2), "\x03");
    setTextCursor(screen, 8, 1);
    // Caught by hand, since EXPECT_THROW would not give access to the message and the exit status.
    try {
        readNumber(screen, prompt);
        FAIL() << "Ctrl+C did not stop the program";
    } catch (const StopWithMessage& stop) {
        EXPECT_STREQ("*Break*", stop.message);
        EXPECT_EQ(0, stop.exitStatus);
    }
    EXPECT_TRUE(textShows(screen.raster, 8, 1, prompt + "0.", 15));
    // The message travels in the exception; the cursor waits at the start of the row below the
    // prompt.
    EXPECT_EQ(9, screen.text.row);
    EXPECT_EQ(1, screen.text.column);
    EXPECT_EQ(seconds(2), platform.now());
}

namespace {
const Modifiers altHeld{.alt = true};

// Alt+Enter as the desktop hands it in, starting at `at`.
void altEnterAt(ScriptedPlatform& platform, Ticks at) {
    platform.eventAt(at, {KeyEvent::Kind::Down, Key::Alt, altHeld, 0});
    platform.eventAt(at + seconds(0.05), {KeyEvent::Kind::Down, Key::Enter, altHeld, 0});
    platform.eventAt(at + seconds(0.1), {KeyEvent::Kind::Up, Key::Enter, altHeld, 0});
    // The modifiers describe the state after the event: Alt's own press has alt set, its release
    // no longer does.
    platform.eventAt(at + seconds(0.15), {KeyEvent::Kind::Up, Key::Alt, {}, 0});
}
}  // namespace

TEST_F(Keyboard, AltChordNeitherEndsTheWaitNorQueuesAKey) {
    altEnterAt(platform, seconds(1));
    // All four events fall within the wait. Enter came between Alt's press and release, so the
    // release does not count as a tap.
    waitSecondsOrKey(screen, 3);
    EXPECT_EQ(threeSecondWait, platform.now());
    EXPECT_EQ("", pollKey(screen));
}

TEST_F(Keyboard, AltTappedAloneEndsTheWaitAtItsRelease) {
    platform.eventAt(seconds(1), {KeyEvent::Kind::Down, Key::Alt, altHeld, 0});
    platform.eventAt(seconds(1.25), {KeyEvent::Kind::Up, Key::Alt, {}, 0});
    // The press at 1 s is not enough, as a chord could still follow; the release at 1.25 s settles
    // it.
    waitSecondsOrKey(screen, 0);
    EXPECT_EQ(seconds(1.25), platform.now());
    EXPECT_EQ("", pollKey(screen));
}

TEST_F(NumberInput, FortyLettersTypedAtOnceAllReachTheLine) {
    // Far more than the queue holds, all at one instant: the editor takes them one at a time.
    const std::string typed = "0." + std::string(38, '1');
    platform.typeAt(seconds(1), typed);
    platform.keyAt(seconds(2), "\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(0.11111111f, readNumber(screen, prompt));
    EXPECT_EQ(0, platform.bellCount);
    EXPECT_TRUE(textShows(screen.raster, 8, 69, typed.substr(0, 12), 15));
    // Of the 40 characters, 12 fit in row 8 and 28 go to row 9, so that row is blank from column
    // 29.
    EXPECT_TRUE(textShows(screen.raster, 9, 1, typed.substr(12), 15));
    EXPECT_TRUE(rowBlank(screen.raster, 9, 29, 80));
}

TEST_F(NumberInput, KeysQueuedBeforeThePromptComeBeforeTheBurstAfterIt) {
    platform.typeAt(seconds(0), "0.");
    for (int i = 0; i < 20; ++i) holdFrame(screen);  // typed during the animation, queued
    // These 23 keys exceed the queue's 15. They must follow the queued "0." to give 0.25, and the
    // blanks behind the digits do not change the value.
    platform.typeAt(seconds(1), "25" + std::string(20, ' ') + "\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(0.25f, readNumber(screen, prompt));
}

TEST_F(NumberInput, RefusedCharactersRingTheBellAndLeaveTheLine) {
    platform.typeAt(seconds(1), "0.5");
    for (const char* refused : {"\xc3\xa9", "\xc3\x9f", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xe6\x97\xa5"})
        platform.keyAt(seconds(2), refused);
    platform.keyAt(seconds(3), "\r");
    setTextCursor(screen, 8, 1);
    EXPECT_EQ(0.5f, readNumber(screen, prompt));
    // The bell rings once per character, not once per byte: the five texts hold 14 bytes.
    EXPECT_EQ(5, platform.bellCount);
    EXPECT_TRUE(textShows(screen.raster, 8, 69, "0.5", 15));
    EXPECT_TRUE(rowBlank(screen.raster, 8, 72, 80));
}
