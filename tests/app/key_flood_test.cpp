#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "screen/key_queue.h"
#include "screen/key_table.h"
#include "support/reference_run.h"

namespace {
constexpr int floodSize = 1000;

// The i-th key of the flood. The oldest is SPACE, so that the first poll ends
// the program; the next fourteen are distinct letters; the rest, which the
// queue must drop, are other keys, ENTER and SPACE among them.
std::string floodKey(int i) {
    if (i == 0) return " ";
    if (i < 15) return std::string(1, static_cast<char>('a' + i - 1));
    const std::string later[] = {"\r", " ", "z", "9", keys::up, keys::function(5), "\x1b"};
    return later[static_cast<std::size_t>(i) % std::size(later)];
}

struct FloodCase {
    const char* name;
    // The flood starts and ends this many frames into the observation (equal: all keys at one instant).
    std::size_t firstFrame, lastFrame;
    bool duringObservationTwo;
};
}  // namespace

TEST(KeyFlood, ThousandKeysKeepTheFifteenOldestThePaceAndTheOldestIsTheAnswer) {
    const std::vector<Ticks> reference = frameTimesOfOneRepeat("0.5\r");
    const std::vector<std::size_t> waits = longWaitsAfter(reference);
    ASSERT_EQ(5u, waits.size());
    const std::size_t observationTwoStart = waits[1] + 1;
    const std::size_t observationTwoOutLast = waits[2];

    // Each flood lies within the frames of an out-trip, so no wait is cut short.
    const FloodCase cases[] = {
        {"observation 1, over eight seconds", 100, 600, false},
        {"observation 1, all at once", 300, 300, false},
        {"observation 2, over eight seconds", 100, 600, true},
        {"observation 2, all at once", 300, 300, true},
    };
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t offset = c.duringObservationTwo ? observationTwoStart : 0;
        const Ticks from = reference[offset + c.firstFrame] + framePeriod / 2;
        const Ticks to = reference[offset + c.lastFrame] + framePeriod / 2;
        ASSERT_LT(offset + c.lastFrame, c.duringObservationTwo ? observationTwoOutLast : waits[0]);

        ScriptedRun run("0.5\r");
        for (int i = 0; i < floodSize; ++i) run.platform.keyAt(from + (to - from) * i / (floodSize - 1), floodKey(i));
        // A key press that only ends the final prompt's wait: the answer is what the queue holds.
        run.platform.modifierAt(reference.back() + seconds(5));

        std::vector<Ticks> frameTimes;
        std::vector<std::size_t> queued;
        run.screen.onFramePause = [&] {
            frameTimes.push_back(run.platform.now());
            queued.push_back(run.screen.keys.size());
        };
        const int exitStatus = run.play([](Screen& screen) { runProgram(screen); }).value_or(-1);

        // SPACE, the oldest key, ended the program at the first poll: the pause, or the final prompt.
        EXPECT_EQ(0, exitStatus);
        const std::size_t framesShown = c.duringObservationTwo ? reference.size() : observationTwoStart;
        ASSERT_EQ(framesShown, frameTimes.size());
        EXPECT_TRUE(std::equal(frameTimes.begin(), frameTimes.end(), reference.begin()))
            << "the flood changed the frame times";
        EXPECT_EQ(KeyQueue::capacity, queued.back());
        for (int i = 1; i < 15; ++i) EXPECT_EQ(floodKey(i), run.screen.keys.poll()) << "queued key " << i;
        EXPECT_EQ("", run.screen.keys.poll());
    }
}
