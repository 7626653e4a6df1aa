#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/scripted/scripted_run.h"
#include "support/reference_run.h"

// A stall stands for anything that holds the program up between two frames:
// a window being dragged or resized, a switch to full screen, a busy machine.
TEST(FramePace, AfterAStallEveryFrameIsStillShownAndThePaceResumesWithoutCatchingUp) {
    const std::vector<Ticks> reference = frameTimesOfOneRepeat("0.5\r");
    const std::vector<std::size_t> waits = longWaitsAfter(reference);
    ASSERT_EQ(5u, waits.size());

    struct Case {
        const char* name;
        std::size_t frame;  // the stall comes right after this frame is shown
        Ticks stall;
    };
    const Case cases[] = {
        {"half a period in observation 1", 200, framePeriod / 2},
        {"exactly a period in observation 1", 200, framePeriod},
        {"two periods in observation 1", 200, 2 * framePeriod},
        {"two seconds in observation 1", 700, seconds(2)},
        {"ten seconds in observation 2's turn-around", waits[2] + 20, seconds(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run("0.5\r");
        std::vector<Ticks> times;
        run.screen.onFramePause = [&] {
            times.push_back(run.platform.now());
            if (times.size() == c.frame + 1) run.platform.advance(c.stall);
        };
        run.play([](Screen& screen) { runProgram(screen); });

        ASSERT_EQ(reference.size(), times.size()) << "frames were skipped or added";
        // A stall within the frame's own period is absorbed; a longer one moves
        // every later frame on by exactly its length, one period apart as before.
        const Ticks shift = c.stall > framePeriod ? c.stall : Ticks{0};
        for (std::size_t i = 0; i < times.size(); ++i) {
            const Ticks expected = reference[i] + (i > c.frame ? shift : Ticks{0});
            ASSERT_EQ(expected.count(), times[i].count()) << "frame " << i;
        }
    }
}
